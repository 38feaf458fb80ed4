#pragma once
// Comma-separated values as spreadsheets write and read them (RFC 4180): fields separated
// by commas, records by CR LF or LF, a field in double quotes may hold commas, quotes (as
// "") and line ends. The cells stay bytes; the reader only drops a leading UTF-8 byte order
// mark.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brackivo {

using CsvRow = std::vector<std::string>;

struct CsvTable {
  std::vector<CsvRow> rows;  // rows[0] is the file's row 1
  // Set when the text cannot be read as CSV (a quote never closed), with the row it is on.
  std::optional<std::string> error;
  int error_row = 0;
  int error_column = 0;  // 0-based
};

CsvTable parse_csv(const std::string& text);

// One field, quoted when it holds a comma, a quote, a line end or outer blanks.
std::string csv_field(const std::string& cell);
// The fields joined by commas, then CR LF.
void append_csv_row(std::string& out, const CsvRow& cells);

// The CSV side speaks UTF-8, the data files code page 437 (cp437_to_utf8 of
// platform/cp437.h one way).
// The code page 437 bytes of UTF-8 text, or why there are none: the first character that is
// not valid UTF-8, has no glyph in the code page, or would end a line in a data file.
struct Cp437Text {
  std::string bytes;
  std::string error;  // empty when bytes holds the whole text
};
Cp437Text utf8_to_cp437(const std::string& text);

}  // namespace brackivo
