#pragma once
// The first sheet of a spreadsheet workbook, an Office Open XML workbook (.xlsx) or an
// OpenDocument spreadsheet (.ods), as rows of UTF-8 cells: what the sheet shows as text
// (shared and inline strings, numbers as they are stored, a formula's last value), each
// cell in the column its reference or its place in the row gives it, empty cells empty.

#include <string>
#include <vector>

namespace brackivo {

// What a file's first bytes say it is.
enum class FileKind { text, zip, legacy_office };
FileKind file_kind(const std::string& bytes);

struct WorkbookSheet {
  std::string kind;  // "an .xlsx workbook", "an .ods spreadsheet", or what else the zip is
  std::vector<std::vector<std::string>> rows;  // rows[0] is the sheet's row 1
  std::string error;                           // set when the sheet cannot be read
};

// The sheet of a zip file's bytes. It reads at most so much as a sheet of about
// kSheetCells cells can take, however the zip packs it.
WorkbookSheet read_workbook_sheet(const std::string& zip_bytes);

// The cells a sheet read for a form may hold, each row counted up to its last filled cell
// (a form of 100 players has about 6,600).
inline constexpr size_t kSheetCells = 200'000;

}  // namespace brackivo
