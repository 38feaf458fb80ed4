#include "ui/box_menu.h"

#include "platform/keys.h"
#include "platform/machine.h"
#include "ui/keyboard_mouse.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {
constexpr int kOpeningUnhighlight = 56;  // dark grey on cyan

void paint(const Rect& r, int attr) {
  paint_rect(r.top, r.left, r.bottom, r.right, attr);
}

void light(const Rect& r, int attr) {
  paint(r, attr);
  pc().video.set_focus(r.top, r.bottom, r.top, r.bottom);
}
}  // namespace

BoxMenu::BoxMenu(std::vector<BoxItem> items, BoxMenuOptions options)
    : items_(std::move(items)), options_(options) {}

void BoxMenu::open(int current) {
  if (items_.empty()) return;
  current_ = current >= 1 && current <= int(items_.size()) ? current : 1;
  highlight_ = items_[size_t(current_ - 1)].box;
  unhighlight_attr_ = kOpeningUnhighlight;
  light(highlight_, items_[size_t(current_ - 1)].highlight_attr);
}

void BoxMenu::repaint_current() {
  if (items_.empty()) return;
  if (current_ < 1 || current_ > int(items_.size())) current_ = 1;
  highlight_ = items_[size_t(current_ - 1)].box;
  light(highlight_, items_[size_t(current_ - 1)].highlight_attr);
}

int BoxMenu::run() {
  if (items_.empty()) return 0;
  while (!pass()) {
  }
  return current_;
}

bool BoxMenu::pass() {
  bool chosen = step();
  dispatch();
  return chosen;
}

bool BoxMenu::step() {
  const int n = int(items_.size());
  if (n == 0) return false;
  if (current_ < 1 || current_ > n) current_ = 1;
  int16_t status, count, x, y;

  // Keys typed and presses made during the last action are dropped: the press counts
  // start afresh, whatever the menu's drain setting.
  flush_keys();
  do
    mouse_presses(1, status, count, x, y);
  while (options_.drain_presses && count != 0);
  for (int button = 2; button <= 3; ++button)
    mouse_presses(button, status, count, x, y);

  for (;;) {
    int16_t key = poll_key();
    // A press of any button since the last poll: right and middle first, so that the
    // left query gives the position of the last left press.
    int16_t other_count, middle_count;
    mouse_presses(2, status, other_count, x, y);
    mouse_presses(3, status, middle_count, x, y);
    mouse_presses(1, status, count, x, y);
    if (key != 0) {
      flush_keys();
      if (key == keys::kEnter) return true;
      if (key == keys::kDown) {
        current_ = current_ == n ? 1 : current_ + 1;
        return false;
      }
      if (key == keys::kUp) {
        current_ = current_ == 1 ? n : current_ - 1;
        return false;
      }
    }
    // A new press, not merely a button still held: a driver polled by a terminal may
    // report a press and its release together, and a held button must not carry the item
    // out again after every action.
    bool pressed = count != 0 || other_count != 0 || middle_count != 0;
    if (pressed) {
      int row = press_cell(y), col = press_cell(x);
      for (int i = 1; i <= n; ++i) {
        if (items_[size_t(i - 1)].mouse_area.contains(row, col)) {
          current_ = i;
          return true;
        }
      }
      if (options_.press_outside == PressOutside::kEndsPoll) {
        return false;
      }
    }
    if (key == 0) pc().wait_for_input();
  }
}

void BoxMenu::dispatch() {
  if (items_.empty()) return;
  const BoxItem& item = items_[size_t(current_ - 1)];
  paint(highlight_, unhighlight_attr_);
  highlight_ = item.box;
  unhighlight_attr_ = item.normal_attr;
  light(highlight_, item.highlight_attr);
}

}  // namespace brackivo
