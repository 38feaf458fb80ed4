#include "ui/print_screen.h"

#include "platform/machine.h"
#include "ui/print_job.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

void print_screen(int& printer, int page) {
  // Only the first parallel printer exists; any other number is a printer that is not there.
  if (printer != 1) {
    printer = -1;
    return;
  }
  int rows = detect_adapter() < 4 ? 25 : pc().video.rows;
  PrintJob job;
  Printer& port = pc().printer();
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      char ch = char(cell_char(pc().video.at(page, row, col)));
      if (!port.write(std::string_view(&ch, 1))) {
        printer = -1;
        return;
      }
    }
    if (!port.write("\r\n")) {
      printer = -1;
      return;
    }
  }
  // The job of a copy made on its own is delivered here; a refusal at delivery is a
  // printer that was not ready as well.
  if (!job.finish()) printer = -1;
}

}  // namespace brackivo
