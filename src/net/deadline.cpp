#include "net/deadline.h"

#include <cstdio>

#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "store/data_files.h"

namespace brackivo {

std::optional<std::time_t> parse_deadline(const std::string& text) {
  if (text.size() != 16) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit = c >= '0' && c <= '9';
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 ? ':' : '0';
    if (expected == '0' ? !digit : c != expected) return std::nullopt;
  }
  std::tm when{};
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d", &when.tm_year, &when.tm_mon, &when.tm_mday,
                  &when.tm_hour, &when.tm_min) != 5)
    return std::nullopt;
  const std::tm asked = when;
  when.tm_year -= 1900;
  when.tm_mon -= 1;
  when.tm_isdst = -1;
  const std::time_t at = std::mktime(&when);
  if (at == std::time_t(-1)) return std::nullopt;
  // mktime moves a day or an hour that does not exist; such a text names no time.
  if (when.tm_year + 1900 != asked.tm_year || when.tm_mon + 1 != asked.tm_mon ||
      when.tm_mday != asked.tm_mday || when.tm_hour != asked.tm_hour || when.tm_min != asked.tm_min)
    return std::nullopt;
  return at;
}

std::string read_deadline() {
  auto lines = read_values(kDeadlineFile, 1);
  if (!lines || lines->empty()) return "";
  return (*lines)[0];
}

SaveStatus write_deadline(const std::string& text) {
  std::string bytes;
  append_value(bytes, text);
  return write_file_atomically(pool_path(kDeadlineFile), bytes, kDeadlineTempFile);
}

}  // namespace brackivo
