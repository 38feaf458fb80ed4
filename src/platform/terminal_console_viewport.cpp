#include "platform/terminal_console_viewport.h"

#include <algorithm>

namespace brackivo {

namespace {

constexpr uint8_t kMoreAbove = 0x1E;  // ▲
constexpr uint8_t kMoreBelow = 0x1F;  // ▼
constexpr uint8_t kMarkAttr = 0x70;   // black on light grey: reverse without colour

}  // namespace

void Viewport::bring_into_view(int first, int last, int view_rows) {
  if (last - first + 1 > view_rows || first < top_)
    top_ = first;
  else if (last >= top_ + view_rows)
    top_ = last - view_rows + 1;
}

void Viewport::follow(const Sight& sight, int screen_rows, int view_rows) {
  bool moved = false;
  const Video::Focus& f = sight.focus;
  if (f.serial != focus_serial_) {
    focus_serial_ = f.serial;
    if (f.top >= 1 && f.bottom >= f.top) {
      if (f.context_bottom - f.context_top + 1 <= view_rows && f.context_top >= 1)
        bring_into_view(f.context_top - 1, f.context_bottom - 1, view_rows);
      bring_into_view(f.top - 1, f.bottom - 1, view_rows);
      moved = true;
    }
  }
  if (sight.cursor_row >= 0 && (sight.cursor_row != cursor_row_ || !moved)) {
    bring_into_view(sight.cursor_row, sight.cursor_row, view_rows);
  } else if (!moved && sight.cursor_row < 0 && sight.changed_top >= 0 &&
             sight.changed_bottom - sight.changed_top + 1 <= view_rows) {
    bring_into_view(sight.changed_top, sight.changed_bottom, view_rows);
  }
  cursor_row_ = sight.cursor_row;
  top_ = std::clamp(top_, 0, std::max(0, screen_rows - view_rows));
}

void Viewport::compose(const uint16_t* page, int screen_rows, int view_rows,
                       std::vector<uint16_t>& out) const {
  const int top = std::clamp(top_, 0, std::max(0, screen_rows - view_rows));
  out.assign(page + size_t(top) * kColumns, page + size_t(top + view_rows) * kColumns);
  if (top > 0) out[kColumns - 1] = make_cell(kMoreAbove, kMarkAttr);
  if (top + view_rows < screen_rows)
    out[size_t(view_rows) * kColumns - 1] = make_cell(kMoreBelow, kMarkAttr);
}

}  // namespace brackivo
