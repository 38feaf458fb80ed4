#pragma once
// The rows of a filled form however a spreadsheet saved it: CSV with commas, semicolons or
// tabs, in UTF-8, UTF-16 or Windows-1252, or the first sheet of an .xlsx or .ods workbook.

#include <cstddef>
#include <string>
#include <vector>

#include "sheets/csv.h"

namespace brackivo {

// The most a file of a form may hold. The widest form there can be (100 players, every name
// 21 characters and every team 10, each character taking the most bytes UTF-8 or UTF-16 give
// it, each cell quoted) takes under 1 MiB; the rest is room for columns of the user's own.
inline constexpr size_t kFormFileLimit = size_t(4) << 20;
inline constexpr const char* kFormFileLimitText = "a form's file has at most 4 MiB";

struct FormSheet {
  // The rows as UTF-8 cells; table.error is set for a CSV quote never closed.
  CsvTable table;
  // Set when the file cannot be read as a form at all: what it is and what to do, one line.
  std::string refusal;
  // How the file was read, where the user may want to know (its encoding guessed).
  std::vector<std::string> notes;
};

FormSheet read_form_sheet(const std::string& bytes);

}  // namespace brackivo
