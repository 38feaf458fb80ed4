#include "sheets/workbook_sheet.h"

#include "platform/loadable_module.h"
#include "sheets/workbook_reader.h"

// A program that links the reader in (a benchmark, a fuzzer) uses it; the program itself
// loads it from its module.
#pragma weak brackivo_read_workbook_sheet

namespace brackivo {

FileKind file_kind(const std::string& bytes) {
  if (bytes.compare(0, 4, "PK\x03\x04") == 0 || bytes.compare(0, 4, "PK\x05\x06") == 0)
    return FileKind::zip;
  if (bytes.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") == 0) return FileKind::legacy_office;
  return FileKind::text;
}

WorkbookSheet read_workbook_sheet(const std::string& zip_bytes) {
  using Reader = void(const std::string*, WorkbookSheet*);
  static const ModuleFunction loaded =
      &brackivo_read_workbook_sheet
          ? ModuleFunction{}
          : module_function(kWorkbookModule, "brackivo_read_workbook_sheet");
  Reader* reader = &brackivo_read_workbook_sheet ? &brackivo_read_workbook_sheet
                                                 : reinterpret_cast<Reader*>(loaded.address);
  if (!reader) return {"a zip file", {}, "workbooks cannot be read here: " + loaded.error};
  WorkbookSheet sheet;
  reader(&zip_bytes, &sheet);
  return sheet;
}

}  // namespace brackivo
