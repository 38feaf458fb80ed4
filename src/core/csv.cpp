#include "core/csv.h"

#include <cstdio>
#include <utility>

#include "platform/cp437.h"

namespace brackivo {

CsvTable parse_csv(const std::string& text) {
  CsvTable table;
  size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  const size_t n = text.size();
  CsvRow row;
  std::string cell;
  bool row_started = false;
  auto end_row = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    table.rows.push_back(std::move(row));
    row.clear();
    row_started = false;
  };
  while (i < n) {
    char c = text[i];
    if (c == '"' && cell.empty()) {
      // A quoted field: up to the quote that is not doubled; what follows it up to the next
      // separator is kept as it stands, as spreadsheets do.
      const int opened_on = int(table.rows.size()) + 1;
      const int opened_in = int(row.size());
      ++i;
      for (;;) {
        if (i >= n) {
          table.error = "a quoted cell is never closed";
          table.error_row = opened_on;
          table.error_column = opened_in;
          return table;
        }
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += text[i++];
      }
      row_started = true;
      continue;
    }
    if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      row_started = true;
      ++i;
    } else if (c == '\r' || c == '\n') {
      end_row();
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    } else {
      cell += c;
      row_started = true;
      ++i;
    }
  }
  if (row_started || !cell.empty() || !row.empty()) end_row();
  return table;
}

std::string csv_field(const std::string& cell) {
  const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

void append_csv_row(std::string& out, const CsvRow& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    out += csv_field(cells[i]);
  }
  out += "\r\n";
}

namespace {

// The code point at text[i] and its length in bytes; 0 bytes for a malformed sequence.
std::pair<char32_t, size_t> decode_utf8(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return uint8_t(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF8 || length == 0 || i + length > text.size()) return {0, 0};
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {0, 0};
  return {cp, length};
}

std::string describe_code_point(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(cp));
  if (cp < 0x20 || cp == 0x7F) return buffer;
  return "\"" + utf8_encode(cp) + "\" (" + buffer + ")";
}

}  // namespace

Cp437Text utf8_to_cp437(const std::string& text) {
  Cp437Text result;
  for (size_t i = 0; i < text.size();) {
    auto [cp, length] = decode_utf8(text, i);
    if (length == 0) {
      result.error = "not UTF-8 text (a byte sequence no character has)";
      return result;
    }
    std::optional<uint8_t> byte = unicode_to_cp437(cp);
    if (!byte) {
      result.error = "the character " + describe_code_point(cp) + " is not in code page 437";
      return result;
    }
    if (*byte == '\r' || *byte == '\n') {
      result.error =
          "the character " + describe_code_point(cp) + " would end a line in the data files";
      return result;
    }
    result.bytes += char(*byte);
    i += length;
  }
  return result;
}

}  // namespace brackivo
