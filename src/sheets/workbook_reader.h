#pragma once
// The part of the sheets that needs libzip and expat, built into a module of its own so that
// only what reads a workbook loads them: read_workbook_sheet (sheets/workbook_sheet.h) loads
// the module the first time it reads one.

#include <string>

#include "sheets/workbook_sheet.h"

namespace brackivo {
inline constexpr char kWorkbookModule[] = "brackivo-workbooks.so";
}  // namespace brackivo

// The sheet of a zip file's bytes, as read_workbook_sheet gives it.
extern "C" void brackivo_read_workbook_sheet(const std::string* zip_bytes,
                                             brackivo::WorkbookSheet* sheet);
