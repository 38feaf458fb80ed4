#include "sheets/csv.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "sheets/text_encoding.h"

namespace brackivo {

CsvTable parse_csv(const std::string& text, char separator, size_t most_cells) {
  CsvTable table;
  size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  const size_t n = text.size();
  CsvRow row;
  std::string cell;
  bool row_started = false;
  size_t cells = 0;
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
    // Every cell counts, an empty one and one that ends a row too.
    if ((c == separator || c == '\r' || c == '\n') && ++cells > most_cells) {
      table.error = "the file has more than " + std::to_string(most_cells) +
                    " cells, more than a form can have";
      table.error_row = int(table.rows.size()) + 1;
      table.error_column = int(row.size());
      return table;
    }
    if (c == separator) {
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

char detect_separator(const std::string& text) {
  static constexpr char kSeparators[] = {',', ';', '\t'};
  size_t counts[3] = {};
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;  // a doubled quote turns it off and on again
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    for (size_t k = 0; k < 3; ++k)
      if (c == kSeparators[k]) ++counts[k];
  }
  size_t best = 0;
  for (size_t k = 1; k < 3; ++k)
    if (counts[k] > counts[best]) best = k;
  return kSeparators[best];
}

std::string csv_field(const std::string& cell) {
  std::string out;
  append_csv_field(out, cell);
  return out;
}

void append_csv_field(std::string& out, std::string_view cell) {
  const bool quote = cell.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!quote) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_csv_row(std::string& out, const CsvRow& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    append_csv_field(out, cells[i]);
  }
  out += "\r\n";
}

namespace {

bool starts_formula(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Whether the cell is apostrophes, at least `least` of them, then a character that starts a
// formula.
bool marked_formula(const std::string& cell, size_t least) {
  const size_t quotes = cell.find_first_not_of('\'');
  return quotes != std::string::npos && quotes >= least && starts_formula(cell[quotes]);
}

}  // namespace

std::string defused(const std::string& cell) {
  return marked_formula(cell, 0) ? "'" + cell : cell;
}

std::string undefused(const std::string& cell) {
  return marked_formula(cell, 1) ? cell.substr(1) : cell;
}

namespace {

// The plain character a typographic one stands for; 0 for one that stands for nothing (a
// zero-width space); the code point itself for any other.
char32_t plain_look_alike(char32_t cp) {
  switch (cp) {
    case 0x00A0:  // no-break space
    case 0x1680:
    case 0x202F:  // narrow no-break space
    case 0x205F:
    case 0x3000:
      return ' ';
    case 0x200B:  // zero-width space
    case 0x2060:  // word joiner
    case 0xFEFF:  // zero-width no-break space
      return 0;
    case 0x2018:  // single quotes and the typographic apostrophe
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:  // prime
      return '\'';
    case 0x201C:  // double quotes
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:  // double prime
      return '"';
    case 0x2212:  // minus sign
    case 0xFE63:
    case 0xFF0D:
      return '-';
    default:
      if (cp >= 0x2000 && cp <= 0x200A) return ' ';  // en quad to hair space
      if (cp >= 0x2010 && cp <= 0x2015) return '-';  // hyphen to horizontal bar
      return cp;
  }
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
    i += length;
    cp = plain_look_alike(cp);
    if (cp == 0) continue;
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
  }
  return result;
}

}  // namespace brackivo
