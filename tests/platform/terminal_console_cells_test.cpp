#include "platform/terminal_console_cells.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

struct Case {
  uint8_t attr;
  Rendering rendering;
  bool has_dim;
  CellLook expected;
};

std::string show(const CellLook& l) {
  return "fg " + std::to_string(l.fg) + " bg " + std::to_string(l.bg) + (l.bold ? " bold" : "") +
         (l.dim ? " dim" : "") + (l.underline ? " underline" : "") + (l.reverse ? " reverse" : "") +
         (l.blink ? " blink" : "") + (l.blank ? " blank" : "");
}

CellLook colours(int fg, int bg, bool bold = false, bool blink = false) {
  CellLook l;
  l.fg = fg;
  l.bg = bg;
  l.bold = bold;
  l.blink = blink;
  return l;
}

struct Mono {
  bool bold = false, dim = false, underline = false, reverse = false, blink = false, blank = false;
  operator CellLook() const {
    CellLook l;
    l.bold = bold;
    l.dim = dim;
    l.underline = underline;
    l.reverse = reverse;
    l.blink = blink;
    l.blank = blank;
    return l;
  }
};

TEST(CellLook, EachRenderingFromATable) {
  constexpr auto k16 = Rendering::kSixteenColours;
  constexpr auto k8 = Rendering::kEightColours;
  constexpr auto kMono = Rendering::kMonochrome;
  const Case cases[] = {
      // PC order (blue 1, red 4, brown 6) becomes the ANSI numbers; bright keeps its 8.
      {0x07, k16, false, colours(7, 0)},
      {0x1F, k16, false, colours(15, 4)},
      {0x4E, k16, false, colours(11, 1)},
      {0x36, k16, false, colours(3, 6)},
      {0x9E, k16, false, colours(11, 4, false, true)},
      // Eight colours: intensity as bold.
      {0x1F, k8, false, colours(7, 4, true)},
      {0x38, k8, false, colours(0, 6, true)},
      {0x3F, k8, false, colours(7, 6, true)},
      {0x70, k8, false, colours(0, 7)},
      // Monochrome: a light background reversed, bright text bold, dark grey dim (where there
      // is dim) and never reversed, blue on black underlined, text in its background's
      // colour blank.
      {0x07, kMono, true, Mono{}},
      {0x70, kMono, true, Mono{.reverse = true}},
      {0x0F, kMono, true, Mono{.bold = true}},
      {0x1F, kMono, true, Mono{.bold = true}},
      {0x30, kMono, true, Mono{.reverse = true}},
      {0x38, kMono, true, Mono{.dim = true}},
      {0x38, kMono, false, Mono{}},
      {0x7F, kMono, true, Mono{.bold = true, .reverse = true}},
      {0x5F, kMono, true, Mono{.bold = true, .reverse = true}},
      {0x1B, kMono, true, Mono{.bold = true}},
      {0x40, kMono, true, Mono{}},
      {0x3F, kMono, true, Mono{.bold = true, .reverse = true}},
      {0x08, kMono, true, Mono{.dim = true}},
      {0x08, kMono, false, Mono{}},
      {0x01, kMono, true, Mono{.underline = true}},
      {0x09, kMono, true, Mono{.bold = true, .underline = true}},
      {0x4F, kMono, true, Mono{.bold = true}},
      {0x6F, kMono, true, Mono{.bold = true, .reverse = true}},
      {0x74, kMono, true, Mono{.reverse = true}},
      {0x00, kMono, true, Mono{.blank = true}},
      {0x77, kMono, true, Mono{.reverse = true, .blank = true}},
      {0x87, kMono, true, Mono{.blink = true}},
      // Yellow, the mark, is underlined beside white on every background.
      {0x3E, kMono, true, Mono{.bold = true, .underline = true, .reverse = true}},
      {0x1E, kMono, false, Mono{.bold = true, .underline = true}},
      {0x4E, kMono, true, Mono{.bold = true, .underline = true}},
      {0x0E, kMono, true, Mono{.bold = true, .underline = true}},
  };
  for (const Case& c : cases) {
    CellLook got = cell_look(c.attr, c.rendering, c.has_dim);
    EXPECT_EQ(got, c.expected) << "attribute 0x" << std::hex << int(c.attr) << " rendering "
                               << int(c.rendering) << (c.has_dim ? " with dim" : "") << ": got "
                               << show(got) << ", expected " << show(c.expected);
  }
}

// A blank carries no mark's underline (it would draw a rule); blue on black, the PC's own
// underline, keeps it.
TEST(CellLook, BlanksCarryNoMarkUnderline) {
  for (uint8_t blank : {uint8_t(' '), uint8_t(0), uint8_t(0xFF)}) {
    EXPECT_FALSE(cell_look(0x6E, blank, Rendering::kMonochrome, true).underline) << int(blank);
    EXPECT_TRUE(cell_look(0x01, blank, Rendering::kMonochrome, true).underline) << int(blank);
  }
  EXPECT_TRUE(cell_look(0x6E, 'A', Rendering::kMonochrome, true).underline);
  EXPECT_FALSE(cell_look(0x6E, 'A', Rendering::kSixteenColours, true).underline);
}

// Two attributes that differ only in intensity must look different in every rendering (a
// monochrome terminal with half-bright text), or a highlight made of intensity vanishes.
TEST(CellLook, IntensityAloneIsAlwaysVisible) {
  for (Rendering r : {Rendering::kSixteenColours, Rendering::kEightColours, Rendering::kMonochrome})
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg) {
        if (fg == bg) continue;
        uint8_t dark = uint8_t(bg << 4 | fg), bright = uint8_t(dark | 8);
        EXPECT_NE(cell_look(dark, r, true), cell_look(bright, r, true))
            << std::hex << int(dark) << " rendering " << int(r);
      }
}

}  // namespace
}  // namespace brackivo
