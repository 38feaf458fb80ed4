#include "platform/terminal_console_cells.h"

namespace brackivo {

namespace {

// PC colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How bright each of the 16 PC colours looks, darkest 0. Dark grey sits with the dark
// colours: it is the "dimmed" text of the palette, not a bright one.
constexpr int kBrightness[16] = {0, 2, 6, 8, 3, 5, 7, 10, 4, 9, 12, 13, 9, 11, 14, 15};

}  // namespace

CellLook cell_look(uint8_t attr, Rendering rendering, bool has_dim) {
  CellLook look;
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  look.blink = (attr & 0x80) != 0;
  switch (rendering) {
    case Rendering::kSixteenColours:
      look.fg = kAnsiColour[fg & 7] + (fg & 8);
      look.bg = kAnsiColour[bg];
      return look;
    case Rendering::kEightColours:
      look.fg = kAnsiColour[fg & 7];
      look.bg = kAnsiColour[bg];
      look.bold = (fg & 8) != 0;
      return look;
    case Rendering::kMonochrome:
      break;
  }
  // Text darker than its background is dark on light: reverse video. So a bar of bright
  // text stands out of a row of dark-on-light items, and a box of dark grey on cyan looks
  // unlike one of white on cyan. Bright text is bold; dark grey is dim where the terminal
  // has it; the PC's underline attribute (blue on black) stays an underline.
  if (fg == bg) {
    look.blank = true;
    look.reverse = kBrightness[bg] >= kBrightness[7];
    return look;
  }
  look.reverse = kBrightness[bg] > kBrightness[fg];
  look.bold = fg >= 9;
  look.dim = has_dim && fg == 8 && !look.reverse;
  look.underline = (fg & 7) == 1 && bg == 0;
  return look;
}

}  // namespace brackivo
