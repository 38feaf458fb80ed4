#pragma once
// The emulated text-mode video adapter: pages of 16-bit cells (character byte, attribute
// byte), a cursor per page, one cursor shape, the row count and the mode number.

#include <array>
#include <cstdint>

namespace brackivo {

constexpr int kColumns = 80;
constexpr int kMaxRows = 50;
constexpr int kPages = 4;

// Cell layout as in video memory: low byte character (code page 437), high byte attribute.
constexpr uint16_t make_cell(uint8_t ch, uint8_t attr) {
  return uint16_t(ch | (attr << 8));
}
constexpr uint8_t cell_char(uint16_t cell) {
  return uint8_t(cell & 0xFF);
}
constexpr uint8_t cell_attr(uint16_t cell) {
  return uint8_t(cell >> 8);
}

struct CursorShape {
  uint8_t start = 6;  // scan lines; bit 5 of start set hides the cursor
  uint8_t end = 7;
  bool hidden() const { return (start & 0x20) != 0; }
  bool operator==(const CursorShape&) const = default;
};

struct Video {
  using Page = std::array<uint16_t, kColumns * kMaxRows>;

  int mode = 3;  // 80x25 colour text
  int rows = 25;
  int active_page = 0;
  std::array<Page, kPages> pages{};
  std::array<int, kPages> cursor_row{};  // 0-based
  std::array<int, kPages> cursor_col{};
  CursorShape cursor_shape;
  // Where the user's eye is: the rows the toolkit last lit (a menu's box, a list's bar) and
  // the rows around them worth showing with them (the whole list), 1-based. A terminal
  // shorter than the screen keeps them in view. `serial` counts the changes.
  struct Focus {
    int top = 0, bottom = 0;
    int context_top = 0, context_bottom = 0;
    uint32_t serial = 0;
  } focus;
  void set_focus(int top, int bottom, int context_top, int context_bottom) {
    focus = {top, bottom, context_top, context_bottom, focus.serial + 1};
  }

  Video() {
    for (auto& p : pages)
      p.fill(make_cell(' ', 7));
  }

  // 1-based row and column; page -1 or 255 means the active page.
  uint16_t& at(int page, int row, int col) {
    return pages[resolve(page)][(row - 1) * kColumns + (col - 1)];
  }
  uint16_t& at(int row, int col) { return at(-1, row, col); }
  int resolve(int page) const {
    return (page < 0 || page == 255 || page >= kPages) ? active_page : page;
  }
  // Regeneration-buffer length of one page in bytes, as the BIOS reports it.
  int page_bytes() const { return rows > 25 ? 8192 : 4096; }
  // Changing the row count keeps the columns and the cell contents.
  void set_rows(int r) { rows = r < 1 ? 1 : (r > kMaxRows ? kMaxRows : r); }
};

}  // namespace brackivo
