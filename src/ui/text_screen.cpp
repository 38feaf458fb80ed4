#include "ui/text_screen.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/screen_format.h"
#include "ui/system_services.h"

namespace brackivo {

namespace {

// A rectangle cut to the rows and columns that exist on the screen now. Cells outside it
// are never touched; buffers keep the layout of the whole rectangle as given.
struct Clip {
  int top, left, bottom, right;  // the rectangle as given
  int r0, c0, r1, c1;            // its part on the screen
  bool empty() const { return r0 > r1 || c0 > c1; }
  int width() const { return right - left + 1; }
  // Index of (row, col) in a buffer holding the whole rectangle.
  size_t index(int row, int col) const { return size_t(row - top) * width() + (col - left); }
  size_t cells() const { return size_t(bottom - top + 1) * width(); }
};

Clip clip(int top, int left, int bottom, int right) {
  Clip c{top,
         left,
         bottom,
         right,
         std::max(top, 1),
         std::max(left, 1),
         std::min(bottom, pc().video.rows),
         std::min(right, kColumns)};
  if (top > bottom || left > right) c.r0 = c.r1 + 1;
  return c;
}

Video& video() {
  detect_adapter();
  return pc().video;
}

// Hides the pointer for the life of the object.
struct MouseHidden {
  MouseHidden() { mouse_hide(); }
  ~MouseHidden() { mouse_show(); }
  MouseHidden(const MouseHidden&) = delete;
  MouseHidden& operator=(const MouseHidden&) = delete;
};

void put(uint16_t& cell, uint8_t ch, int attr) {
  cell = attr == 255 ? make_cell(ch, cell_attr(cell)) : make_cell(ch, uint8_t(attr));
}

bool on_screen(int row, int col) {
  return row >= 1 && row <= pc().video.rows && col >= 1 && col <= kColumns;
}

void write_text(const std::string& text, int page, int row, int col, int attr) {
  Video& v = video();
  if (row < 1 || row > v.rows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    long c = long(col) + long(i);
    if (c > kColumns) break;
    if (c < 1) continue;
    put(v.at(page, row, int(c)), uint8_t(text[i]), attr);
  }
}

void paint(int top, int left, int bottom, int right, int attr, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty()) return;
  Video& v = video();
  for (int r = k.r0; r <= k.r1; ++r)
    for (int c = k.c0; c <= k.c1; ++c) {
      uint16_t& cell = v.at(page, r, c);
      cell = make_cell(cell_char(cell), uint8_t(attr));
    }
}

void save(int top, int left, int bottom, int right, CellBuffer& buffer, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty()) return;
  if (buffer.size() < k.cells()) buffer.resize(k.cells(), make_cell(' ', 7));
  Video& v = video();
  for (int r = k.r0; r <= k.r1; ++r)
    for (int c = k.c0; c <= k.c1; ++c)
      buffer[k.index(r, c)] = v.at(page, r, c);
}

void restore(int top, int left, int bottom, int right, const CellBuffer& buffer, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty()) return;
  Video& v = video();
  for (int r = k.r0; r <= k.r1; ++r)
    for (int c = k.c0; c <= k.c1; ++c) {
      size_t i = k.index(r, c);
      if (i < buffer.size()) v.at(page, r, c) = buffer[i];
    }
}

// The n rows or columns left empty by a scroll keep their attributes and get blanks.
void blank_chars(Video& v, int page, int r0, int c0, int r1, int c1) {
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      uint16_t& cell = v.at(page, r, c);
      cell = make_cell(' ', cell_attr(cell));
    }
}

// Decodes a packed image into its own rectangle, row by row, with the colour mode applied.
// Returns false, with `cells` unspecified, when the image does not fit the limits or its
// data are inconsistent.
bool decode_packed(const std::vector<uint8_t>& packed, int max_rows, int colour_mode, int& top,
                   int& left, int& bottom, int& right, std::vector<uint16_t>& cells) {
  if (qsl::decode_image(packed.data(), packed.size(), max_rows, top, left, bottom, right, cells) !=
      qsl::ImageFault::kNone)
    return false;
  for (uint16_t& cell : cells)
    cell = make_cell(uint8_t(cell & 0xFF), apply_colour_mode(uint8_t(cell >> 8), colour_mode));
  return true;
}

}  // namespace

uint8_t apply_colour_mode(uint8_t a, int mode) {
  auto grey = [](uint8_t x) { return uint8_t((x & 0x8F) | 0x07); };
  auto inverse = [](uint8_t x) { return uint8_t((x | 0x70) & 0xF8); };
  switch (mode) {
    case kColourGrey:
      return grey(a);
    case kColourInverse:
      return inverse(a);
    case kColourMonoA:
      return (a & 0x07) != 0 ? grey(a) : uint8_t(a | 0x70);
    case kColourMonoB:
      return (a & 0x07) == 7 ? uint8_t(a & 0x8F) : inverse(a);
    default:
      return a;
  }
}

VideoState get_video_state() {
  Video& v = video();
  return {v.mode, v.active_page, v.page_bytes(), v.rows, kColumns};
}

void locate(int row, int col) {
  Video& v = video();
  v.cursor_row[v.active_page] = std::clamp(row, 1, v.rows) - 1;
  v.cursor_col[v.active_page] = std::clamp(col, 1, kColumns) - 1;
}

int cursor_row() {
  Video& v = video();
  return v.cursor_row[v.active_page] + 1;
}

int cursor_col() {
  Video& v = video();
  return v.cursor_col[v.active_page] + 1;
}

void set_cursor_shape(int start, int end) {
  video().cursor_shape = CursorShape{uint8_t(start), uint8_t(end)};
}

void get_cursor_shape(int& start, int& end) {
  const CursorShape& s = video().cursor_shape;
  start = s.start;
  end = s.end;
}

void set_screen_rows(int rows) {
  Machine& m = pc();
  Video& v = video();
  v.set_rows(rows);
  for (int p = 0; p < kPages; ++p)
    v.cursor_row[p] = std::min(v.cursor_row[p], v.rows - 1);
  // A mode switch lets the pointer reach every row of the new screen, as the driver
  // follows the video mode on a PC.
  if (mouse_available()) {
    MouseDriver& d = m.mouse;
    d.set_limits(d.min_x, 0, d.max_x, (v.rows - 1) * MouseDriver::kCellPixels);
  }
}

void clear_screen() {
  Video& v = video();
  clear_rect(1, 1, v.rows, kColumns, 7, 255);
  locate(1, 1);
}

void paint_rect(int top, int left, int bottom, int right, int attr) {
  MouseHidden hidden;
  paint(top, left, bottom, right, attr, -1);
}

void paint_rect_page(int top, int left, int bottom, int right, int attr, int page) {
  paint(top, left, bottom, right, attr, page);
}

void fill_rect(int top, int left, int bottom, int right, int attr, int ch, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty()) return;
  Video& v = video();
  for (int r = k.r0; r <= k.r1; ++r)
    for (int c = k.c0; c <= k.c1; ++c)
      put(v.at(page, r, c), uint8_t(ch), attr);
}

void clear_rect(int top, int left, int bottom, int right, int attr, int page) {
  fill_rect(top, left, bottom, right, attr, ' ', page);
}

void draw_frame(int top, int left, int bottom, int right, int style, int attr, int page) {
  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
  static constexpr uint8_t kStyles[4][6] = {
      {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
      {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
      {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
      {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
  };
  uint8_t g[6];
  if (style >= 1 && style <= 4)
    std::copy(std::begin(kStyles[style - 1]), std::end(kStyles[style - 1]), g);
  else
    std::fill(std::begin(g), std::end(g), uint8_t(style));
  if (top > bottom || left > right) return;
  Video& v = video();
  auto set = [&](int r, int c, uint8_t ch) {
    if (on_screen(r, c)) put(v.at(page, r, c), ch, attr);
  };
  set(top, left, g[2]);
  for (int c = left + 1; c < right; ++c)
    set(top, c, g[0]);
  set(top, right, g[3]);
  for (int r = top + 1; r < bottom; ++r) {
    set(r, left, g[1]);
    set(r, right, g[1]);
  }
  set(bottom, left, g[4]);
  for (int c = left + 1; c < right; ++c)
    set(bottom, c, g[0]);
  set(bottom, right, g[5]);
}

void print_at_cursor(const std::string& text, int attr) {
  if (text.empty()) return;
  MouseHidden hidden;
  print_at_cursor_page(text, attr, -1);
}

void print_at_cursor_page(const std::string& text, int attr, int page) {
  Video& v = video();
  int p = v.resolve(page);
  write_text(text, p, v.cursor_row[p] + 1, v.cursor_col[p] + 1, attr);
}

void print_at(const std::string& text, int row, int col, int attr) {
  write_text(text, 0, row, col, attr);
}

void print_lines(const std::vector<std::string>& items, int first, int lines, int start, int width,
                 int attr, int page) {
  Video& v = video();
  int p = v.resolve(page);
  int row = v.cursor_row[p] + 1;
  int col = v.cursor_col[p] + 1;
  if (start < 1) start = 1;
  for (int i = 0; i < lines; ++i, ++row) {
    long index = long(first) + i;
    const std::string* item =
        index >= 0 && index < long(items.size()) ? &items[size_t(index)] : nullptr;
    for (int w = 0; w < width; ++w) {
      size_t pos = size_t(start - 1) + size_t(w);
      uint8_t ch = item && pos < item->size() ? uint8_t((*item)[pos]) : uint8_t(' ');
      if (on_screen(row, col + w)) put(v.at(p, row, col + w), ch, attr);
    }
  }
}

int rect_cells(int top, int left, int bottom, int right) {
  return int(uint8_t(bottom - top + 1)) * int(uint8_t(right - left + 1));
}

void save_rect(int top, int left, int bottom, int right, CellBuffer& buffer) {
  MouseHidden hidden;
  save(top, left, bottom, right, buffer, -1);
}

void restore_rect(int top, int left, int bottom, int right, const CellBuffer& buffer) {
  MouseHidden hidden;
  restore(top, left, bottom, right, buffer, -1);
}

void paint_rect(const Rect& area, Attribute attr) {
  paint_rect(area.top, area.left, area.bottom, area.right, attr);
}

void paint_rect_page(const Rect& area, Attribute attr, int page) {
  paint_rect_page(area.top, area.left, area.bottom, area.right, attr, page);
}

void fill_rect(const Rect& area, Attribute attr, char ch, int page) {
  fill_rect(area.top, area.left, area.bottom, area.right, attr, uint8_t(ch), page);
}

void draw_frame(const Rect& area, int style, Attribute attr, int page) {
  draw_frame(area.top, area.left, area.bottom, area.right, style, attr, page);
}

CellBuffer save_area(const Rect& area) {
  CellBuffer buffer(size_t(rect_cells(area.top, area.left, area.bottom, area.right)), 0);
  save_rect(area.top, area.left, area.bottom, area.right, buffer);
  return buffer;
}

void restore_area(const Rect& area, const CellBuffer& buffer) {
  restore_rect(area.top, area.left, area.bottom, area.right, buffer);
}

void save_rect_page(int top, int left, int bottom, int right, CellBuffer& buffer, int page) {
  save(top, left, bottom, right, buffer, page);
}

void restore_rect_page(int top, int left, int bottom, int right, const CellBuffer& buffer,
                       int page) {
  restore(top, left, bottom, right, buffer, page);
}

void restore_rect_stride(int top, int left, int bottom, int right, int stride,
                         const CellBuffer& buffer, size_t source) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty()) return;
  MouseHidden hidden;
  Video& v = video();
  const long long size = (long long)buffer.size();
  for (int r = k.r0; r <= k.r1; ++r) {
    // The row's cells that the buffer holds, copied in one go.
    const long long first = (long long)source + (long long)(r - top) * stride + (k.c0 - left);
    const int c0 = first < 0 ? k.c0 + int(std::min<long long>(-first, kColumns)) : k.c0;
    const long long from = first + (c0 - k.c0);
    const int c1 = int(std::min<long long>(k.c1, c0 + (size - from) - 1));
    if (c0 > c1 || from >= size) continue;
    std::copy(buffer.begin() + from, buffer.begin() + from + (c1 - c0 + 1), &v.at(r, c0));
  }
}

void scroll_rect_up(int top, int left, int bottom, int right, int n, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty() || n <= 0) return;
  Video& v = video();
  n = std::min(n, k.r1 - k.r0 + 1);
  for (int r = k.r0; r + n <= k.r1; ++r)
    for (int c = k.c0; c <= k.c1; ++c)
      v.at(page, r, c) = v.at(page, r + n, c);
  blank_chars(v, page, k.r1 - n + 1, k.c0, k.r1, k.c1);
}

void scroll_rect_down(int top, int left, int bottom, int right, int n, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty() || n <= 0) return;
  Video& v = video();
  n = std::min(n, k.r1 - k.r0 + 1);
  for (int r = k.r1; r - n >= k.r0; --r)
    for (int c = k.c0; c <= k.c1; ++c)
      v.at(page, r, c) = v.at(page, r - n, c);
  blank_chars(v, page, k.r0, k.c0, k.r0 + n - 1, k.c1);
}

void scroll_rect_left(int top, int left, int bottom, int right, int n, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty() || n <= 0) return;
  Video& v = video();
  n = std::min(n, k.c1 - k.c0 + 1);
  for (int r = k.r0; r <= k.r1; ++r)
    for (int c = k.c0; c + n <= k.c1; ++c)
      v.at(page, r, c) = v.at(page, r, c + n);
  blank_chars(v, page, k.r0, k.c1 - n + 1, k.r1, k.c1);
}

void scroll_rect_right(int top, int left, int bottom, int right, int n, int page) {
  Clip k = clip(top, left, bottom, right);
  if (k.empty() || n <= 0) return;
  Video& v = video();
  n = std::min(n, k.c1 - k.c0 + 1);
  for (int r = k.r0; r <= k.r1; ++r)
    for (int c = k.c1; c - n >= k.c0; --c)
      v.at(page, r, c) = v.at(page, r, c - n);
  blank_chars(v, page, k.r0, k.c0, k.r1, k.c0 + n - 1);
}

bool show_packed_screen(const std::vector<uint8_t>& packed, int colour_mode) {
  int top, left, bottom, right;
  std::vector<uint16_t> cells;
  Video& v = video();
  if (!decode_packed(packed, v.rows, colour_mode, top, left, bottom, right, cells)) return false;
  MouseHidden hidden;
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      v.at(r, c) = cells[i++];
  return true;
}

bool unpack_screen(const std::vector<uint8_t>& packed, CellBuffer& target, int colour_mode) {
  int top, left, bottom, right;
  std::vector<uint16_t> cells;
  int buffer_rows = int(std::min<size_t>(target.size() / kColumns, kMaxRows));
  if (!decode_packed(packed, buffer_rows, colour_mode, top, left, bottom, right, cells))
    return false;
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      target[size_t(r - 1) * kColumns + size_t(c - 1)] = cells[i++];
  return true;
}

void ring_bell() {
  pc().console().bell();
}

}  // namespace brackivo
