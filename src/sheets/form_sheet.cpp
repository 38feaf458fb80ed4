#include "sheets/form_sheet.h"

#include "sheets/text_encoding.h"
#include "sheets/workbook_sheet.h"

namespace brackivo {

namespace {

constexpr const char* kSaveAsCsv = "; save the form as CSV";

}  // namespace

FormSheet read_form_sheet(const std::string& bytes) {
  FormSheet form;
  switch (file_kind(bytes)) {
    case FileKind::legacy_office:
      form.refusal =
          "an Excel 97-2003 workbook (.xls) or a workbook with a password, which the import "
          "does not read; save the form as CSV or .xlsx (without a password)";
      return form;
    case FileKind::zip: {
      WorkbookSheet sheet = read_workbook_sheet(bytes);
      if (!sheet.error.empty()) {
        form.refusal = sheet.kind + ", but " + sheet.error + kSaveAsCsv;
        return form;
      }
      form.table.rows = std::move(sheet.rows);
      return form;
    }
    case FileKind::text:
      break;
  }
  DecodedText text = decode_text(bytes);
  if (!text.error.empty()) {
    form.refusal = "not a text file: " + text.error + kSaveAsCsv;
    return form;
  }
  if (text.encoding == "Windows-1252")
    form.notes.push_back(
        "not UTF-8: read as Windows-1252 (Western European), as a spreadsheet "
        "on Windows saves CSV");
  form.table = parse_csv(text.utf8, detect_separator(text.utf8), kSheetCells);
  return form;
}

}  // namespace brackivo
