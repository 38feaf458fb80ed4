#pragma once
// WINDOMGR: framed pop-up windows on a stack of ten, each restoring exactly what lay under
// it (the window and its shadow) when it closes.

#include "ui/attribute.h"
#include "ui/rect.h"

namespace brackivo {

// A framed pop-up window, open while the object lives: it puts back what lay under it when
// it goes out of scope or is closed early. frame_attr 0: no frame. When an exception passes
// through (a test's script running out) the window stays on the screen, so that the screen
// still shows where the program stopped.
class ScopedWindow {
 public:
  ScopedWindow(int top, int left, int bottom, int right, int frame_attr);
  ScopedWindow(const Rect& area, Attribute frame_attr)
      : ScopedWindow(area.top, area.left, area.bottom, area.right, frame_attr) {}
  ~ScopedWindow();
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;
  void close();

 private:
  bool open_ = true;
  int exceptions_at_opening_;
};

// The form underneath: number 0: the newest level. action 1 open, 0 close. frame_attr 0: no frame.
void manage_window(int number, int action, int top, int left, int bottom, int right,
                   int frame_attr);

}  // namespace brackivo
