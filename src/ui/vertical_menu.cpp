#include "ui/vertical_menu.h"

#include <algorithm>
#include <cstdint>

#include "platform/keys.h"
#include "platform/machine.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

constexpr char kSeparatorChar = '\xC4';  // ─
constexpr char kBarFill = '\xB2';        // ▓
constexpr char kThumb = '\x08';          // ◘
constexpr char kArrowUp = '\x18';
constexpr char kArrowDown = '\x19';

// Our mouse driver always reports 8 virtual pixels per text row, also at 50 rows, so the
// 7-pixel rows of some old drivers in 43/50-line modes never apply.
constexpr int kMouseRowPixels = 8;
constexpr int kMouseColPixels = 8;

// Two releases over items less than this many ticks apart make a double click.
constexpr uint32_t kDoubleClickTicks = 10;
// Arrow auto-repeat: the second Up/Down after this many ticks, then one every other tick.
constexpr uint32_t kRepeatDelayTicks = 5;
constexpr uint32_t kRepeatRateTicks = 1;

bool is_separator(const std::string& item) {
  return !item.empty() && item[0] == kSeparatorChar;
}

// The places where holding the left button scrolls the list.
enum class Zone { kNone, kUpArrow, kDownArrow, kTopRow, kBottomRow };

class PopupList {
 public:
  PopupList(std::vector<std::string>& items, int16_t& choice, int width, int16_t& max_row,
            const ColourScheme& colours)
      : items_(items), choice_(choice), colours_(colours) {
    open(width, max_row);
  }

  // Runs until Enter or Esc; returns the key.
  int16_t run();

 private:
  void open(int width, int16_t& max_row);
  void close();
  void draw_frame_and_items();
  void highlight();
  void redraw_items();
  // Keeps the choice within the visible rows; redraws when the offset moved.
  void scroll_into_view();
  int thumb_row() const;
  int highlighted_item_row() const { return top_item_row_ + choice_ - offset_ - 1; }

  // One key, typed or made by the mouse; false when it closes the menu.
  bool handle_key(int16_t key);
  void key_up();
  void key_down();
  void first_letter_search(int16_t ch);

  // One pass over the mouse; sets mouse_key to a key to act on, returns whether anything
  // changed since the previous pass.
  bool poll_mouse(int16_t& mouse_key);
  bool inside_frame(int row, int col) const;
  void confine_to_frame();
  void free_pointer();
  void auto_repeat(Zone zone, int16_t& mouse_key);
  // With the button held over an item row: that item becomes the choice (not a separator).
  void follow_pointer(int row, int col);
  void release(int row, int col, int16_t& mouse_key);

  std::vector<std::string>& items_;
  int16_t& choice_;
  const ColourScheme& colours_;

  int screen_rows_ = 25;
  int width_ = 1;
  int n_ = 0;
  int frame_top_ = 1;        // r0
  int top_item_row_ = 2;     // T
  int bottom_item_row_ = 1;  // B
  int left_ = 1;             // L
  int right_ = 5;            // R
  int visible_ = 0;          // V
  bool scrolls_ = false;
  bool has_thumb_ = false;
  int reverse_attr_ = 0;
  int offset_ = 0;
  int lit_row_ = 0;   // the row painted with the bar, 0 before the first highlight
  int thumb_at_ = 0;  // the row of the thumb cell, 0 while none is drawn
  CellBuffer saved_;

  // Mouse.
  bool mouse_ = false;
  int last_row_ = -1, last_col_ = -1, last_buttons_ = -1;
  bool right_armed_ = true;  // the right button has been up since the menu opened
  bool captured_ = false;    // a left press inside the frame, not yet released
  bool bar_press_ = false;   // ... on the scroll bar between the arrows
  bool dragging_ = false;    // ... on the thumb
  int drag_row_ = 0;
  Zone repeat_zone_ = Zone::kNone;
  bool repeat_first_ = true;
  uint32_t repeat_tick_ = 0;
};

void PopupList::open(int width, int16_t& max_row) {
  screen_rows_ = get_video_state().rows;
  mouse_ = mouse_state_size() > 0;
  mouse_limit(1, 1, screen_rows_, 80);
  if (mouse_) {
    // A right press from before the menu opened, or a right button still held from the
    // menu that closed before it, is not meant for this one.
    int16_t status, count, x, y;
    mouse_presses(2, status, count, x, y);
    right_armed_ = (status & 2) == 0;
  }

  if (max_row == 0 || max_row > screen_rows_ - 1) max_row = int16_t(screen_rows_ - 1);
  // A limit that leaves no room for a frame at all is taken as no limit.
  if (max_row < 3) max_row = int16_t(screen_rows_ - 1);
  int limit = max_row;

  const int a = colours_.menu_box_attr & 0xFF;
  reverse_attr_ = (a / 16) + ((a % 16) % 8) * 16;

  // The frame and its shadow take width + 6 columns; keep them on the screen.
  width_ = std::clamp(width, 1, 80 - 6);
  n_ = items_.size() > 1 ? last_filled_item(items_, 1, int(items_.size()) - 1) : 0;

  frame_top_ = std::clamp(cursor_row(), 1, screen_rows_);
  // The frame needs at least one item row above the limit.
  if (frame_top_ > limit - 2) frame_top_ = std::max(1, limit - 2);
  left_ = std::clamp(cursor_col(), 1, 80 - (width_ + 5));
  top_item_row_ = frame_top_ + 1;
  right_ = left_ + width_ + 3;
  bottom_item_row_ = top_item_row_ + n_ - 1;
  if (bottom_item_row_ >= limit) {
    bottom_item_row_ = limit - 1;
    visible_ = bottom_item_row_ - top_item_row_ + 1;
    scrolls_ = true;
  } else {
    visible_ = n_;
    scrolls_ = false;
  }
  // Fewer than four rows leave no room for a thumb that means anything.
  has_thumb_ = scrolls_ && visible_ >= 4 && n_ > 1;

  // Separators become lines in the caller's list, also those not yet in view.
  for (int i = 1; i <= n_; ++i)
    if (items_[i] == "-") items_[i] = std::string(width_, kSeparatorChar);

  saved_.assign(size_t(rect_cells(frame_top_, left_, bottom_item_row_ + 2, right_ + 2)),
                uint16_t(0));
  save_rect(frame_top_, left_, bottom_item_row_ + 2, right_ + 2, saved_);

  if (choice_ <= 0 || choice_ > n_) choice_ = 1;
  offset_ = 0;
  if (choice_ > visible_) offset_ = std::max(0, std::min(choice_ - visible_, n_ - visible_));

  draw_frame_and_items();
  highlight();
}

void PopupList::draw_frame_and_items() {
  const int box = colours_.menu_box_attr;
  const int item = colours_.menu_item_attr;
  const std::string line(width_ + 2, '\xCD');
  mouse_hide();
  print_at("\xC9" + line + "\xBB", frame_top_, left_, box);
  for (int i = 0; i < visible_; ++i) {
    const int row = top_item_row_ + i;
    std::string text = items_[offset_ + i + 1];
    text.resize(size_t(width_ + 1), ' ');
    print_at("\xBA ", row, left_, box);
    print_at(text, row, left_ + 2, item);
    if (!scrolls_)
      print_at("\xBA", row, right_, box);
    else if (row == top_item_row_)
      print_at(std::string(1, kArrowUp), row, right_, reverse_attr_);
    else if (row == bottom_item_row_)
      print_at(std::string(1, kArrowDown), row, right_, reverse_attr_);
    else
      print_at(std::string(1, kBarFill), row, right_, reverse_attr_);
  }
  print_at("\xC8" + line + "\xBC", bottom_item_row_ + 1, left_, box);
  paint_rect(top_item_row_, right_ + 1, bottom_item_row_ + 1, right_ + 2, 8);
  paint_rect(bottom_item_row_ + 2, left_ + 2, bottom_item_row_ + 2, right_ + 2, 8);
  mouse_show();
}

int PopupList::thumb_row() const {
  const int span = visible_ - 3;
  const int64_t step = int64_t(choice_) * span / (n_ - 1);
  return std::clamp(top_item_row_ + 1 + int(step), top_item_row_ + 1, bottom_item_row_ - 1);
}

void PopupList::highlight() {
  const int row = highlighted_item_row();
  if (lit_row_ != 0 && lit_row_ != row)
    paint_rect(lit_row_, left_ + 1, lit_row_, left_ + width_ + 2, colours_.menu_item_attr);
  paint_rect(row, left_ + 1, row, left_ + width_ + 2, colours_.menu_bar_attr);
  // The bar, with the list's frame and shadow around it.
  pc().video.set_focus(row, row, top_item_row_ - 1, bottom_item_row_ + 2);
  lit_row_ = row;
  if (has_thumb_) {
    const int thumb = thumb_row();
    if (thumb != thumb_at_) {
      mouse_hide();
      if (thumb_at_ != 0) print_at(std::string(1, kBarFill), thumb_at_, right_, reverse_attr_);
      print_at(std::string(1, kThumb), thumb, right_, colours_.menu_box_attr);
      mouse_show();
      thumb_at_ = thumb;
    }
  }
  locate(row, left_ + 2);
}

void PopupList::redraw_items() {
  if (visible_ <= 0) return;
  mouse_hide();
  locate(top_item_row_, left_ + 2);
  print_lines(items_, offset_ + 1, visible_, 1, width_, 255, -1);
  // The margin cell after the text would otherwise keep a character of a long item that
  // was on that row before the scroll.
  for (int i = 0; i < visible_; ++i)
    print_at(" ", top_item_row_ + i, left_ + width_ + 2, 255);
  mouse_show();
}

void PopupList::scroll_into_view() {
  const int before = offset_;
  if (choice_ < offset_ + 1) offset_ = choice_ - 1;
  if (choice_ > offset_ + visible_) offset_ = choice_ - visible_;
  offset_ = std::clamp(offset_, 0, std::max(0, n_ - visible_));
  if (offset_ != before) redraw_items();
}

void PopupList::key_up() {
  if (choice_ > 1) {
    int i = choice_ - 1;
    while (i >= 1 && is_separator(items_[i]))
      --i;
    if (i >= 1) choice_ = int16_t(i);
  } else if (!scrolls_) {
    int i = n_;
    while (i > 1 && is_separator(items_[i]))
      --i;
    choice_ = int16_t(i);
  }
  scroll_into_view();
}

void PopupList::key_down() {
  if (choice_ < n_) {
    int i = choice_ + 1;
    while (i <= n_ && is_separator(items_[i]))
      ++i;
    if (i <= n_) choice_ = int16_t(i);
  } else if (!scrolls_) {
    choice_ = 1;
  }
  scroll_into_view();
}

void PopupList::first_letter_search(int16_t ch) {
  const char lower = char(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  const char upper = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  auto matches = [&](int i) {
    const std::string& s = items_[i];
    return !s.empty() && (s[0] == lower || s[0] == upper);
  };
  int found = 0;
  int start = choice_ + 1 > n_ ? 1 : std::max(1, choice_ + 1);
  for (int i = start; i <= n_ && !found; ++i)
    if (matches(i)) found = i;
  if (!found && choice_ > 1)
    for (int i = 1; i <= n_ && !found; ++i)
      if (matches(i)) found = i;
  if (!found) return;
  choice_ = int16_t(found);
  scroll_into_view();
}

bool PopupList::handle_key(int16_t key) {
  if (key == keys::kEnter || key == keys::kEsc) return false;
  const int row_index = choice_ - offset_ - 1;  // the highlighted row, counted from T
  switch (key) {
    case keys::kUp:
      key_up();
      break;
    case keys::kDown:
      key_down();
      break;
    case keys::kPgUp:
      if (offset_ > 0) {
        offset_ = std::max(offset_ - visible_, 0);
        choice_ = int16_t(offset_ + row_index + 1);
        redraw_items();
      }
      break;
    case keys::kPgDn: {
      const int before = offset_;
      offset_ = offset_ + 2 * visible_ < n_ ? offset_ + visible_ : n_ - visible_;
      offset_ = std::max(offset_, 0);
      choice_ = int16_t(offset_ + row_index + 1);
      if (offset_ != before) redraw_items();
      break;
    }
    case keys::kHome:
      choice_ = 1;
      if (offset_ != 0) {
        offset_ = 0;
        redraw_items();
      }
      break;
    case keys::kEnd: {
      choice_ = int16_t(n_);
      const int end_offset = std::max(n_ - visible_, 0);
      if (offset_ != end_offset) {
        offset_ = end_offset;
        redraw_items();
      }
      break;
    }
    default:
      if (key >= 33 && key <= 122) first_letter_search(key);
      break;
  }
  highlight();
  return true;
}

bool PopupList::inside_frame(int row, int col) const {
  return row >= frame_top_ && row <= bottom_item_row_ + 1 && col >= left_ + 1 &&
         col <= (scrolls_ ? right_ : right_ - 1);
}

void PopupList::confine_to_frame() {
  mouse_limit(frame_top_, left_ + 1, bottom_item_row_ + 1, scrolls_ ? right_ : right_ - 1);
}

void PopupList::free_pointer() {
  mouse_limit(1, 1, screen_rows_, 80);
}

void PopupList::auto_repeat(Zone zone, int16_t& mouse_key) {
  const uint32_t now = read_ticks();
  bool fire = false;
  if (zone != repeat_zone_) {
    fire = true;
    repeat_first_ = true;
  } else if (repeat_first_) {
    fire = now - repeat_tick_ > kRepeatDelayTicks;
    if (fire) repeat_first_ = false;
  } else {
    fire = now - repeat_tick_ > kRepeatRateTicks;
  }
  repeat_zone_ = zone;
  if (!fire) return;
  repeat_tick_ = now;
  const bool up = zone == Zone::kUpArrow || zone == Zone::kTopRow;
  // On the arrows the list scrolls at once instead of the bar walking to the edge first.
  if (zone == Zone::kUpArrow && choice_ > offset_ + 2) choice_ = int16_t(offset_ + 2);
  if (zone == Zone::kDownArrow && choice_ < offset_ + visible_ - 1)
    choice_ = int16_t(offset_ + visible_ - 1);
  mouse_key = up ? keys::kUp : keys::kDown;
}

void PopupList::follow_pointer(int row, int col) {
  if (row < top_item_row_ || row > bottom_item_row_ || col >= right_) return;
  const int item = offset_ + (row - top_item_row_) + 1;
  if (item >= 1 && item <= n_ && !is_separator(items_[item])) {
    choice_ = int16_t(item);
    highlight();
  }
}

void PopupList::release(int row, int col, int16_t& mouse_key) {
  ProgramMemory& memory = pc().memory;
  if (bar_press_) {
    if (thumb_at_ != 0 && row > thumb_at_) mouse_key = keys::kPgDn;
    if (thumb_at_ != 0 && row < thumb_at_) mouse_key = keys::kPgUp;
  } else if (row >= top_item_row_ && row <= bottom_item_row_ && col > left_ && col < right_) {
    const uint32_t now = read_ticks();
    const int first = memory.list_last_release_item;
    if (memory.list_has_release && now - memory.list_last_release_tick < kDoubleClickTicks) {
      // The pair is used up, so a third quick click does not make a second double click.
      memory.list_has_release = false;
      if (first >= 1 && first <= n_ && !is_separator(items_[first])) {
        choice_ = int16_t(first);
        mouse_key = keys::kEnter;
      }
    } else {
      memory.list_has_release = true;
      memory.list_last_release_tick = now;
      memory.list_last_release_item = choice_;
    }
  }
  captured_ = bar_press_ = dragging_ = false;
  repeat_zone_ = Zone::kNone;
  free_pointer();
}

bool PopupList::poll_mouse(int16_t& mouse_key) {
  int16_t status, count, press_x, press_y;
  mouse_presses(1, status, count, press_x, press_y);
  int16_t x, y, buttons;
  mouse_state(x, y, buttons);
  int16_t right_status, right_count, rx, ry;
  mouse_presses(2, right_status, right_count, rx, ry);

  const int row = y / kMouseRowPixels + 1;
  const int col = x / kMouseColPixels + 1;
  const bool moved = row != last_row_ || col != last_col_;
  const bool changed = moved || buttons != last_buttons_ || count > 0 || right_count > 0;
  last_row_ = row;
  last_col_ = col;
  last_buttons_ = buttons;
  const bool left_down = (buttons & 1) != 0;

  bool at_press = false;
  int prow = row, pcol = col;
  if (count > 0) {
    prow = press_y / kMouseRowPixels + 1;
    pcol = press_x / kMouseColPixels + 1;
    // A press outside the frame is not for the menu and is dropped.
    if (inside_frame(prow, pcol)) {
      at_press = true;
      captured_ = true;
      bar_press_ = dragging_ = false;
      repeat_zone_ = Zone::kNone;
      confine_to_frame();
    }
  }

  if ((buttons & 2) == 0) right_armed_ = true;
  if ((right_armed_ && (buttons & 2) != 0) || right_count > 0) {
    mouse_key = keys::kEsc;
    return true;
  }
  if (!captured_) return changed;

  const int r = at_press ? prow : row;
  const int c = at_press ? pcol : col;
  const int T = top_item_row_, B = bottom_item_row_;

  if (at_press && scrolls_ && c == right_ && r > T && r < B) {
    bar_press_ = true;
    if (has_thumb_ && r == thumb_at_) {
      dragging_ = true;
      drag_row_ = r;
      mouse_limit(T + 1, right_, B - 1, right_);
    }
  }

  // The last movement of the held button may come in one report with the release; it
  // still moves the thumb or the bar, so that the release acts where the pointer let go.
  // Only the repeating zones need the button down now.
  if (dragging_) {
    const int p = std::clamp(row, T + 1, B - 1);
    if (p != drag_row_) {
      drag_row_ = p;
      choice_ = int16_t(int64_t(p - T - 1) * (n_ - 1) / (visible_ - 3) + 1);
      choice_ = int16_t(std::clamp(int(choice_), 1, n_));
      const int before = offset_;
      offset_ = std::min(choice_ - 1, n_ - visible_);
      if (offset_ != before) redraw_items();
      highlight();
    }
  } else if (bar_press_) {
    // A press on the bar beside the thumb acts on release.
  } else if (left_down || at_press) {
    Zone zone = Zone::kNone;
    if (scrolls_ && c == right_ && r == T)
      zone = Zone::kUpArrow;
    else if (scrolls_ && c == right_ && r == B)
      zone = Zone::kDownArrow;
    else if (scrolls_ && r == frame_top_)
      zone = Zone::kTopRow;
    else if (scrolls_ && r == B + 1)
      zone = Zone::kBottomRow;
    else if (at_press || moved)
      follow_pointer(r, c);
    if (zone != Zone::kNone)
      auto_repeat(zone, mouse_key);
    else
      repeat_zone_ = Zone::kNone;
  } else if (moved) {
    follow_pointer(r, c);
  }

  if (!left_down) release(row, col, mouse_key);
  return changed || mouse_key != 0;
}

void PopupList::close() {
  restore_rect(frame_top_, left_, bottom_item_row_ + 2, right_ + 2, saved_);
  if (mouse_) free_pointer();
  locate(lit_row_, 1);
}

int16_t PopupList::run() {
  for (;;) {
    int16_t key = 0;
    if (poll_key() != 0) key = wait_key();
    int16_t mouse_key = 0;
    bool mouse_changed = mouse_ && poll_mouse(mouse_key);

    if (key != 0 && !handle_key(key)) {
      close();
      return key;
    }
    if (mouse_key != 0 && !handle_key(mouse_key)) {
      close();
      return mouse_key;
    }
    // A held button on the arrows repeats by the clock; otherwise only input wakes the list.
    if (key == 0 && !mouse_changed) {
      if (repeat_zone_ != Zone::kNone)
        pc().idle_until_tick(read_ticks() + 1);
      else
        pc().wait_for_input();
    }
  }
}

int16_t run_list(std::vector<std::string>& items, int16_t& choice, int width, int16_t& max_row,
                 const ColourScheme& colours) {
  PopupList list(items, choice, width, max_row, colours);
  return list.run();
}

}  // namespace

void vertical_menu(std::vector<std::string>& items, int16_t& choice, int width, int16_t& max_row,
                   std::string& key, const ColourScheme& colours) {
  key = std::string(1, char(run_list(items, choice, width, max_row, colours)));
}

PopUpResult pop_up_list(std::span<std::string> lines, int start_line, int width, int lowest_row,
                        const ColourScheme& colours) {
  std::vector<std::string> items(lines.size() + 1);
  // Copied, so that a wait that never returns (a test's script running out) leaves the
  // caller's lines as they were.
  std::copy(lines.begin(), lines.end(), items.begin() + 1);
  int16_t choice =
      start_line >= 0 && size_t(start_line) < lines.size() ? int16_t(start_line + 1) : 0;
  int16_t max_row = int16_t(lowest_row);
  const int16_t key = run_list(items, choice, width, max_row, colours);
  std::move(items.begin() + 1, items.end(), lines.begin());
  return {choice - 1, key == keys::kEsc, key};
}

}  // namespace brackivo
