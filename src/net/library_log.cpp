#include "net/library_log.h"

#include <cstdio>

namespace brackivo {

namespace {

constexpr const char* kPrefix = "brackivo serve: libmicrohttpd: ";
constexpr size_t kLongest = 200;
constexpr size_t kSecretDigits = 16;

bool hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string tidy_library_message(std::string_view message) {
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < message.size() && out.size() < kLongest;) {
    if (hex_digit(message[i])) {
      size_t end = i;
      while (end < message.size() && hex_digit(message[end]))
        ++end;
      if (blank) out += ' ';
      if (end - i >= kSecretDigits)
        out += "...";
      else
        out.append(message.substr(i, end - i));
      blank = false;
      i = end;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(message[i++]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c < 0x20 || c == 0x7f) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    if (c > 0x7e) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  if (out.size() > kLongest) out.resize(kLongest);
  return out;
}

LibraryLog::LibraryLog(int lines_per_window, int window_seconds)
    : lines_per_window_(lines_per_window), window_seconds_(window_seconds) {}

std::vector<std::string> LibraryLog::close_window(std::time_t now, bool over) {
  std::vector<std::string> lines;
  if (!over && now - window_start_ < window_seconds_) return lines;
  if (left_out_ > 0)
    lines.push_back(std::string(kPrefix) + std::to_string(left_out_) + " more message" +
                    (left_out_ == 1 ? "" : "s") + " in " + std::to_string(window_seconds_) +
                    " s left out");
  window_start_ = now;
  written_ = 0;
  left_out_ = 0;
  seen_.clear();
  return lines;
}

std::vector<std::string> LibraryLog::take(std::string_view message, std::time_t now) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::vector<std::string> lines = close_window(now, false);
  std::string tidy = tidy_library_message(message);
  if (tidy.empty()) return lines;
  if (written_ >= lines_per_window_ || !seen_.insert(tidy).second) {
    ++left_out_;
    return lines;
  }
  ++written_;
  lines.push_back(kPrefix + tidy);
  return lines;
}

std::vector<std::string> LibraryLog::flush(std::time_t now) {
  std::lock_guard<std::mutex> hold(mutex_);
  return close_window(now, false);
}

std::vector<std::string> LibraryLog::finish() {
  std::lock_guard<std::mutex> hold(mutex_);
  return close_window(window_start_, true);
}

}  // namespace brackivo
