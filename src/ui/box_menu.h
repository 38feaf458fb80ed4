#pragma once
// The box menu: a column of framed boxes on a library screen, the current one painted with
// a highlight attribute, moved with Up and Down, chosen with Enter or a mouse press inside
// a box. Every fixed menu of the program runs this one loop over its own item table.

#include <vector>

#include "ui/attribute.h"
#include "ui/rect.h"

namespace brackivo {

struct BoxItem {
  Rect box;
  Rect mouse_area;
  Attribute normal_attr = on(Colour::kDarkGrey, Colour::kCyan);
  Attribute highlight_attr = on(Colour::kWhite, Colour::kCyan);
};

enum class PressOutside { kEndsPoll, kIgnored };

struct BoxMenuOptions {
  PressOutside press_outside = PressOutside::kEndsPoll;
  bool drain_presses = false;
};

class BoxMenu {
 public:
  BoxMenu(std::vector<BoxItem> items, BoxMenuOptions options = {});

  // Opening: paints the current item's box with its highlight; the un-highlight in force
  // becomes 56.
  void open(int current = 1);
  // Paints the current item's box with its highlight (after the owner redrew the screen).
  void repaint_current();
  // Passes until an item is chosen; returns it (1-based).
  int run();
  // One pass: step() then dispatch(); returns whether the current item was chosen.
  bool pass();
  // Steps 1..4: flush keys (and drain presses), then wait without spinning until a key has
  // moved the item, Enter or a press inside an area has chosen it, or (press outside ends
  // the poll) a press fell outside every area. Returns whether chosen. Paints nothing.
  bool step();
  // Step 5: repaint the highlight rectangle with the un-highlight in force; the current
  // item's box becomes the highlight rectangle, painted with its highlight attribute.
  void dispatch();

  int current() const { return current_; }
  void set_current(int item) { current_ = item; }
  const Rect& highlight() const { return highlight_; }
  int unhighlight_attr() const { return unhighlight_attr_; }
  void set_unhighlight_attr(int attr) { unhighlight_attr_ = attr; }
  const std::vector<BoxItem>& items() const { return items_; }

 private:
  std::vector<BoxItem> items_;
  BoxMenuOptions options_;
  int current_ = 1;
  Rect highlight_{};
  int unhighlight_attr_ = 56;
};

}  // namespace brackivo
