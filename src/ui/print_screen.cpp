#include "ui/print_screen.h"

#include "platform/machine.h"
#include "ui/print_job.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

// A printer takes bytes below 32 as control codes (a ▼ of the region labels is 31, an
// arrow of the hints 24 to 27), and many take 127 for one too; the copy prints a look-alike
// of code page 437 instead, so that only the sheet's own line ends and form feeds steer it.
uint8_t printable_glyph(uint8_t ch) {
  static constexpr uint8_t kLowGlyphs[32] = {
      ' ', 'o', 'o', '*', '*', '*', '*',  0xF9, 0xDB, 'o', 0xDB, 'o', 'o',  '*', '*', '*',
      '>', '<', '|', '!', 'P', 'S', 0xDC, '|',  '^',  'v', '>',  '<', 0xC0, '-', '^', 'v'};
  if (ch < 32) return kLowGlyphs[ch];
  if (ch == 127) return '^';
  return ch;
}

}  // namespace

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
      char ch = char(printable_glyph(cell_char(pc().video.at(page, row, col))));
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
