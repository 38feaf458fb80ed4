#pragma once
// A terminal shorter than the screen shows it through a window of the terminal's height
// that follows what the user looks at: the rows the toolkit lit last (a menu's box, a list's
// bar and the list around it), else the cursor where it shows, else a small change made
// while the program waited for a key. A mark in the last column of the first row says that
// more lies above, one in the last row that more lies below; they are the terminal's only,
// never in video memory.

#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace brackivo {

class Viewport {
 public:
  // What the window may follow this time. Rows are 0-based; -1 for none.
  struct Sight {
    Video::Focus focus;
    int cursor_row = -1;  // the cursor's row where it shows
    int changed_top = -1, changed_bottom = -1;
  };
  // Moves the window (as little as it can) for a screen of screen_rows on a terminal of
  // view_rows (fewer).
  void follow(const Sight& sight, int screen_rows, int view_rows);
  // The first screen row in the window.
  int top() const { return top_; }
  // The terminal's view_rows x 80 cells: the window's rows of the page and the marks.
  void compose(const uint16_t* page, int screen_rows, int view_rows,
               std::vector<uint16_t>& out) const;

 private:
  void bring_into_view(int first, int last, int view_rows);

  int top_ = 0;
  uint32_t focus_serial_ = 0;
  int cursor_row_ = -1;
};

}  // namespace brackivo
