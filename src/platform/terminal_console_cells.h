#pragma once
// How a PC attribute byte looks on a terminal, for each way a terminal can show it. Pure,
// so that every rendering can be checked from a table.

#include <cstdint>

namespace brackivo {

enum class Rendering {
  kSixteenColours,  // 16 foregrounds, 8 backgrounds
  kEightColours,    // bright foregrounds become bold
  kMonochrome,      // no colour: reverse, bold, dim and underline carry the attribute
};

struct CellLook {
  int fg = -1;  // ANSI colour number, -1 for none (monochrome)
  int bg = -1;
  bool bold = false, dim = false, underline = false, reverse = false, blink = false;
  bool blank = false;  // the text would be invisible: the cell shows as a space
  bool operator==(const CellLook&) const = default;
};

// has_dim: whether the terminal can show half-bright text (monochrome only).
CellLook cell_look(uint8_t attr, Rendering rendering, bool has_dim);

// The characters that show as nothing at all (NUL, blank, the no-break blank).
constexpr bool is_blank_glyph(uint8_t ch) {
  return ch == 0 || ch == ' ' || ch == 0xFF;
}

// The look of a cell holding the character ch: the attribute's look, without a mark's
// underline under a blank (where it would draw a rule, not mark a text).
CellLook cell_look(uint8_t attr, uint8_t ch, Rendering rendering, bool has_dim);

}  // namespace brackivo
