#pragma once
// The text screen and its drawing primitives. Rows and columns are 1-based; rectangles are
// top, left, bottom, right, inclusive. Attribute 255 means "characters only" except for
// paint_rect and paint_rect_page. Page arguments: -1 or 255 mean the active page.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/attribute.h"
#include "ui/rect.h"

namespace brackivo {

// A cell buffer: 16-bit cells (character byte, attribute byte), rows one after another.
using CellBuffer = std::vector<uint16_t>;

// Decoding selectors for packed screens.
enum ColourMode : int16_t {
  kColourStored = 0,   // cells as stored
  kColourGrey = 1,     // (a & 0x8F) | 0x07
  kColourInverse = 2,  // (a | 0x70) & 0xF8
  kColourMonoA = 3,
  kColourMonoB = 4,
};
uint8_t apply_colour_mode(uint8_t attr, int mode);

struct VideoState {
  int mode, page, page_bytes, rows, columns;
};
VideoState get_video_state();

// Cursor of the active page (the text screen's ordinary positioning statement).
void locate(int row, int col);
int cursor_row();
int cursor_col();
void set_cursor_shape(int start, int end);
void get_cursor_shape(int& start, int& end);
// Switches the text screen to this many rows (columns unchanged).
void set_screen_rows(int rows);
// Blanks the whole active page with attribute 7 and homes the cursor.
void clear_screen();

// The dialogs' and painters' forms of the rectangle primitives below: an area and a named
// attribute.
void paint_rect(const Rect& area, Attribute attr);
void paint_rect_page(const Rect& area, Attribute attr, int page);
void fill_rect(const Rect& area, Attribute attr, char ch, int page);
void draw_frame(const Rect& area, int style, Attribute attr, int page);

void paint_rect(int top, int left, int bottom, int right, int attr);
void paint_rect_page(int top, int left, int bottom, int right, int attr, int page);
void fill_rect(int top, int left, int bottom, int right, int attr, int ch, int page);
void clear_rect(int top, int left, int bottom, int right, int attr, int page);
// Styles 1..4 (single, double, double-horizontal, double-vertical); any other value v draws
// character v on every border cell.
void draw_frame(int top, int left, int bottom, int right, int style, int attr, int page);

void print_at_cursor(const std::string& text, int attr);
void print_at_cursor_page(const std::string& text, int attr, int page);
void print_at(const std::string& text, int row, int col, int attr);  // page 0
// items[first] .. items[first + lines - 1], one per row from the cursor of the page down;
// characters start .. start + width - 1 of each (1-based), blank-filled to width.
void print_lines(const std::vector<std::string>& items, int first, int lines, int start, int width,
                 int attr, int page);

int rect_cells(int top, int left, int bottom, int right);
void save_rect(int top, int left, int bottom, int right, CellBuffer& buffer);
void restore_rect(int top, int left, int bottom, int right, const CellBuffer& buffer);
void save_rect_page(int top, int left, int bottom, int right, CellBuffer& buffer, int page);
void restore_rect_page(int top, int left, int bottom, int right, const CellBuffer& buffer,
                       int page);
// The cells of an area of the active page, in a buffer of its size, and back.
CellBuffer save_area(const Rect& area);
void restore_area(const Rect& area, const CellBuffer& buffer);
// Copies into the rectangle from buffer[source ...]; each screen row takes the cells
// `stride` further on.
void restore_rect_stride(int top, int left, int bottom, int right, int stride,
                         const CellBuffer& buffer, size_t source);

void scroll_rect_up(int top, int left, int bottom, int right, int n, int page);
void scroll_rect_down(int top, int left, int bottom, int right, int n, int page);
void scroll_rect_left(int top, int left, int bottom, int right, int n, int page);
void scroll_rect_right(int top, int left, int bottom, int right, int n, int page);

// A packed screen: 4 header bytes (top, left, bottom, right) and run-length coded cells.
// Both decoders refuse an image whose rectangle is outside the screen or reversed, or
// whose cells run short or overflow: they then draw nothing and return false.
bool show_packed_screen(const std::vector<uint8_t>& packed, int colour_mode);
// Decodes into a buffer laid out as page 0 (80 cells a row, as many rows as it holds).
bool unpack_screen(const std::vector<uint8_t>& packed, CellBuffer& target, int colour_mode);

// The console bell (character 7 written to the screen).
void ring_bell();

}  // namespace brackivo
