#include "ui/window_manager.h"

#include <exception>

#include "platform/machine.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {
constexpr int kLevels = 10;
constexpr int kFillAttr = 49;  // blue on cyan
constexpr int kShadowAttr = 8;
constexpr int kFrameStyle = 2;
}  // namespace

void manage_window(int /*number*/, int action, int top, int left, int bottom, int right,
                   int frame_attr) {
  ProgramMemory& mem = pc().memory;
  if (action == 1) {
    // Levels past ten are counted, so that closes stay paired, but nothing is drawn.
    if (++mem.window_depth > kLevels) return;
    ProgramMemory::WindowLevel& level = mem.windows[size_t(mem.window_depth - 1)];
    level.top = top;
    level.left = left;
    level.bottom = bottom;
    level.right = right;
    level.saved.assign(size_t(bottom - top + 2 > 0 ? bottom - top + 2 : 0) *
                           size_t(right - left + 3 > 0 ? right - left + 3 : 0),
                       make_cell(' ', 7));
    // The window and its shadow; the drawing primitives keep all of it on the screen.
    save_rect_page(top, left, bottom + 1, right + 2, level.saved, 255);
    clear_rect(top, left, bottom, right, kFillAttr, 255);
    if (frame_attr != 0) draw_frame(top, left, bottom, right, kFrameStyle, frame_attr, -1);
    paint_rect_page(top + 1, right + 1, bottom + 1, right + 2, kShadowAttr, 255);
    paint_rect_page(bottom + 1, left + 2, bottom + 1, right, kShadowAttr, 255);
    return;
  }
  if (action != 0 || mem.window_depth == 0) return;
  if (mem.window_depth <= kLevels) {
    // The area saved at opening goes back where it came from, whatever rectangle the
    // caller passes now.
    ProgramMemory::WindowLevel& level = mem.windows[size_t(mem.window_depth - 1)];
    restore_rect_page(level.top, level.left, level.bottom + 1, level.right + 2, level.saved, -1);
    level.saved.clear();
    level.saved.shrink_to_fit();
  }
  --mem.window_depth;
}

ScopedWindow::ScopedWindow(int top, int left, int bottom, int right, int frame_attr)
    : exceptions_at_opening_(std::uncaught_exceptions()) {
  manage_window(0, 1, top, left, bottom, right, frame_attr);
}

ScopedWindow::~ScopedWindow() {
  if (std::uncaught_exceptions() == exceptions_at_opening_) close();
}

void ScopedWindow::close() {
  if (!open_) return;
  open_ = false;
  // Closing restores the area saved at opening, so no rectangle is needed.
  manage_window(0, 0, 0, 0, 0, 0, 0);
}

}  // namespace brackivo
