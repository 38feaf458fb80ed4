#pragma once
// Comma-separated values as spreadsheets write and read them (RFC 4180): fields separated
// by commas (or by semicolons or tabs, as spreadsheets set up for a decimal comma or "text"
// saving write them), records by CR LF or LF, a field in double quotes may hold the
// separator, quotes (as "") and line ends. The cells stay bytes; the reader only drops a
// leading UTF-8 byte order mark.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// More than `most_cells` cells is an error on the row where the count passes it.
CsvTable parse_csv(const std::string& text, char separator = ',', size_t most_cells = SIZE_MAX);

// The separator of a file whose first row is a header: of comma, semicolon and tab the one
// that stands most often in that row outside quotes (a comma when none does).
char detect_separator(const std::string& text);

// What a UTF-8 file the program writes for a spreadsheet starts with, so that a spreadsheet
// that guesses the encoding reads it as UTF-8.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// One field, quoted when it holds a comma, a quote, a line end or outer blanks.
std::string csv_field(const std::string& cell);
// The same, appended to `out`.
void append_csv_field(std::string& out, std::string_view cell);
// The fields joined by commas, then CR LF.
void append_csv_row(std::string& out, const CsvRow& cells);

// A cell a spreadsheet would run as a formula (one starting with = + - @, a tab or a CR)
// with an apostrophe put before it, as spreadsheets mark text; a cell that only looks
// defused already (apostrophes, then one of those) gets one more, so that `undefused` gives
// back every cell exactly.
std::string defused(const std::string& cell);
// The cell without the apostrophe `defused` put before it.
std::string undefused(const std::string& cell);

// The CSV side speaks UTF-8, the data files code page 437 (cp437_to_utf8 of
// platform/cp437.h one way).
// The code page 437 bytes of UTF-8 text, or why there are none: the first character that is
// not valid UTF-8, has no glyph in the code page, or would end a line in a data file. What
// a word processor or a spreadsheet puts in for a plain character is read as that
// character: the no-break and other Unicode spaces as a blank (zero-width ones as
// nothing), typographic quotes and apostrophes as " and ', dashes and the minus sign as -.
struct Cp437Text {
  std::string bytes;
  std::string error;  // empty when bytes holds the whole text
};
Cp437Text utf8_to_cp437(const std::string& text);

}  // namespace brackivo
