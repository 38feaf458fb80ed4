// A small program on the terminal console for the end-to-end tests and the benchmarks: a
// test card of colours, glyphs and attributes, the last key and the mouse state; or, with
// --menu, a column of boxes whose highlight moves with Up and Down.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/terminal_console.h"
#include "ui/box_menu.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/window_manager.h"

namespace {

using brackivo::make_cell;
using brackivo::pc;

// Row and column are 1-based. Text that would run past kColumns is cut, not wrapped, and each byte
// of the string takes one cell, so non-ASCII text must already be in code page bytes.
void put_text(int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + int(i) <= brackivo::kColumns; ++i)
    pc().video.at(row, col + int(i)) = make_cell(uint8_t(text[i]), attr);
}

// Padding to the full width makes a short line wipe out a longer one drawn earlier on the same
// row; show_state relies on this when its numbers shrink. A longer text is cut to the width.
void put_line(int row, const std::string& text, uint8_t attr = 7) {
  std::string padded = text;
  padded.resize(brackivo::kColumns, ' ');
  put_text(row, 1, padded, attr);
}

void frame(int top, int left, int bottom, int right, uint8_t attr, bool dbl) {
  // Code page 437 line-drawing bytes, double or single.
  uint8_t h = dbl ? 0xCD : 0xC4, v = dbl ? 0xBA : 0xB3;
  auto& video = pc().video;
  for (int c = left + 1; c < right; ++c) {
    video.at(top, c) = make_cell(h, attr);
    video.at(bottom, c) = make_cell(h, attr);
  }
  // The inside is blanked as well, so a frame has to be drawn before the text that goes into it.
  for (int r = top + 1; r < bottom; ++r) {
    video.at(r, left) = make_cell(v, attr);
    video.at(r, right) = make_cell(v, attr);
    for (int c = left + 1; c < right; ++c)
      video.at(r, c) = make_cell(' ', attr);
  }
  video.at(top, left) = make_cell(dbl ? 0xC9 : 0xDA, attr);
  video.at(top, right) = make_cell(dbl ? 0xBB : 0xBF, attr);
  video.at(bottom, left) = make_cell(dbl ? 0xC8 : 0xC0, attr);
  video.at(bottom, right) = make_cell(dbl ? 0xBC : 0xD9, attr);
}

void draw_card() {
  put_line(1, "Terminal console demo", 0x1F);
  // The attribute holds the foreground in its low four bits and the background above them: bg 3
  // with fg 14 gives 0x3E, a letter O at row 6, column 29. Keeping bg below 8 leaves bit 7, the
  // blink bit, clear.
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg)
      put_text(3 + bg, 1 + 2 * fg, std::string(1, char('A' + fg)), uint8_t(fg | bg << 4));
  put_text(11, 1, "Blink", 0x8E);
  // Control codes are written as cells, so they appear as glyphs and are not acted on.
  for (int b = 0; b < 32; ++b)
    pc().video.at(12, 1 + b) = make_cell(uint8_t(b), 7);
  pc().video.at(12, 33) = make_cell(0x7F, 7);
  // The upper 128 codes fill two rows of 64: 0xC5 is number 69 of them and lands on row 14, column
  // 6.
  for (int b = 0x80; b < 0x100; ++b)
    pc().video.at(13 + (b - 0x80) / 64, 1 + (b - 0x80) % 64) = make_cell(uint8_t(b), 7);
  frame(16, 1, 20, 20, 0x1E, true);
  put_text(18, 3, "Frame", 0x1E);
  put_text(24, 1, "REV", 0x70);
  put_text(24, 10, "BOLD", 0x0F);
  put_text(24, 20, "ULINE", 0x01);
  put_text(24, 30, "NORM", 0x07);
  put_line(50, "q quits, x throws, k aborts, h hides the cursor, i/o cursor shapes, b rings");
}

void show_state(int keys, int code) {
  put_line(22, "Key " + std::to_string(keys) + ": " + std::to_string(code));
  auto& m = pc().mouse;
  // The mouse position is in pixels, 8 to a cell in both directions: 632 becomes cell 80.
  auto cell = [](int px) { return std::to_string(px / 8 + 1); };
  put_line(23, "Mouse " + cell(m.y) + "," + cell(m.x) + " buttons " + std::to_string(m.buttons) +
                   " presses " + std::to_string(m.log[0].presses) + " releases " +
                   std::to_string(m.log[0].releases) + " press " + cell(m.log[0].press_y) + "," +
                   cell(m.log[0].press_x) + " release " + cell(m.log[0].release_y) + "," +
                   cell(m.log[0].release_x) + " right " + std::to_string(m.log[1].presses));
}

int card() {
  draw_card();
  int keys = 0, code = 0;
  auto& video = pc().video;
  video.cursor_row[0] = 21;
  video.cursor_col[0] = 40;
  for (;;) {
    // Redrawn on every turn, also after a wait that brought no key, so that mouse changes show up.
    show_state(keys, code);
    auto k = pc().keyboard.pop();
    if (!k) {
      pc().wait_for_input();
      continue;
    }
    ++keys;
    code = k->code();
    if (code == 'q') return 0;
    // The two failing exits differ: the exception unwinds the stack on its way out, while abort
    // ends the process without running destructors.
    if (code == 'x') throw std::runtime_error("demo failure");
    if (code == 'k') std::abort();
    if (code == 'b') pc().console().bell();
    // Bit 5 of the start line hides the cursor, so the key toggles it. The i and o keys replace
    // the whole shape, which also brings a hidden cursor back.
    if (code == 'h') video.cursor_shape.start ^= 0x20;
    if (code == 'i') video.cursor_shape = {3, 7};  // the insert-mode block
    if (code == 'o') video.cursor_shape = {6, 7};
  }
}

// Five boxes as a box menu; choosing one opens a window that Esc (or any key) closes, and
// the fifth quits.
int menu() {
  // 0x38 and 0x3F: the same background, with only the foreground brightened.
  constexpr int kNormal = 56, kHighlight = 63;
  // Boxes are three rows high with one free row between them: the first covers rows 5 to 7, the
  // last 21 to 23.
  auto box_top = [](int i) { return 5 + 4 * i; };
  for (int r = 1; r <= 50; ++r)
    put_line(r, "", 0x30);
  put_line(1, "Box menu", 0x1F);
  std::vector<brackivo::BoxItem> items;
  for (int i = 0; i < 5; ++i) {
    frame(box_top(i), 25, box_top(i) + 2, 54, kNormal, false);
    put_text(box_top(i) + 1, 27, i == 4 ? "Quit" : "Item " + std::to_string(i + 1), kNormal);
    brackivo::Rect box{box_top(i), 25, box_top(i) + 2, 54};
    items.push_back({box, box, kNormal, kHighlight});
  }
  // Set, not toggled, so the cursor ends up hidden whatever its shape was.
  pc().video.cursor_shape.start |= 0x20;
  brackivo::BoxMenu menu(items);
  menu.open(1);
  for (;;) {
    if (!menu.pass()) continue;
    int chosen = menu.current();
    // The menu counts from 1, so the box built with i == 4 is number 5.
    if (chosen == 5) return 0;
    // Declared outside the block because it is reported after the window's scope has ended.
    int16_t key = 0;
    {
      brackivo::ScopedWindow window(30, 20, 34, 60, 79);
      put_text(32, 23, "Item " + std::to_string(chosen) + " chosen; Esc closes", 78);
      key = brackivo::wait_key();
    }
    put_line(45, "Closed with " + std::to_string(key), 0x30);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Only the first argument is looked at; anything else there, or nothing, shows the card.
  bool with_menu = argc > 1 && std::strcmp(argv[1], "--menu") == 0;
  return brackivo::run_on_terminal([&] {
    // Must come before any drawing: the card puts its help on row 50 and the menu clears rows 1 to
    // 50.
    pc().video.set_rows(50);
    brackivo::mouse_reset();
    return with_menu ? menu() : card();
  });
}
