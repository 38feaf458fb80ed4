#include "platform/terminal_console_cells.h"

namespace brackivo {

namespace {

// PC colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kYellow = 14;

// How bright each of the 16 PC colours looks, darkest 0.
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
  // A light background shows as reverse video, so that a bar or a box of bright text on a
  // dark colour stands out of a light row, and a light item out of a dark frame. Dark grey
  // text is the palette's greyed look: normal video, dim where the terminal has it, so that a
  // box of dark grey on cyan looks unlike the same box in white. Bright text is bold; the
  // PC's underline attribute (blue on black) stays an underline. Yellow is the program's
  // mark (a pick that equals the result, against white ones beside it; a message's text):
  // bold like white here, so it is underlined as well.
  const bool light_background = kBrightness[bg] >= kBrightness[5];
  if (fg == bg) {
    look.blank = true;
    look.reverse = light_background;
    return look;
  }
  look.reverse = light_background && fg != 8;
  look.bold = fg >= 9;
  look.dim = has_dim && fg == 8;
  look.underline = ((fg & 7) == 1 && bg == 0) || fg == kYellow;
  return look;
}

CellLook cell_look(uint8_t attr, uint8_t ch, Rendering rendering, bool has_dim) {
  CellLook look = cell_look(attr, rendering, has_dim);
  if (rendering == Rendering::kMonochrome && is_blank_glyph(ch) && (attr & 15) == kYellow)
    look.underline = false;
  return look;
}

}  // namespace brackivo
