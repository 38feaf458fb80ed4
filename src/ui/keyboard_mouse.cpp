#include "ui/keyboard_mouse.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/machine.h"
#include "ui/line_editor.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

uint8_t upper(uint8_t ch, bool flag) {
  return flag && ch >= 'a' && ch <= 'z' ? uint8_t(ch - 'a' + 'A') : ch;
}

bool numeric_char(uint8_t ch) {
  return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == 'E' || ch == 'e';
}

// The cells of the field being edited.
struct Field {
  ProgramMemory::LineField& s;
  int right() const { return s.left + s.length - 1; }
  uint16_t& cell(int col) { return pc().video.at(s.page, s.row, col); }
  void set_char(int col, uint8_t ch) { cell(col) = make_cell(ch, cell_attr(cell(col))); }
  void paint(int attr) {
    for (int c = s.left; c <= right(); ++c)
      cell(c) = make_cell(cell_char(cell(c)), uint8_t(attr));
  }
  void write(const std::string& text, int attr) {
    for (int i = 0; i < s.length; ++i) {
      uint8_t ch = i < int(text.size()) ? upper(uint8_t(text[size_t(i)]), s.upper_case) : ' ';
      cell(s.left + i) = make_cell(ch, uint8_t(attr));
    }
  }
  // Cells right of col move one left; the last cell's character becomes a blank.
  void delete_at(int col) {
    for (int c = col; c < right(); ++c)
      cell(c) = cell(c + 1);
    set_char(right(), ' ');
  }
  // Cells from col to the next-to-last move one right; the last cell's content is lost.
  void open_at(int col) {
    for (int c = right(); c > col; --c)
      cell(c) = cell(c - 1);
  }
  // The column of the last non-blank character, or 0 when the field is blank.
  int last_filled() {
    for (int c = right(); c >= s.left; --c)
      if (cell_char(cell(c)) != ' ') return c;
    return 0;
  }
  void show_cursor(int col) {
    Video& v = pc().video;
    v.cursor_row[s.page] = s.row - 1;
    v.cursor_col[s.page] = col - 1;
    bool small_adapter = detect_adapter() <= 2;
    if (s.insert)
      set_cursor_shape(small_adapter ? 6 : 3, small_adapter ? 13 : 7);
    else
      set_cursor_shape(small_adapter ? 12 : 6, small_adapter ? 13 : 7);
  }
};

}  // namespace

int16_t poll_key() {
  auto k = pc().keyboard.peek();
  return k ? k->code() : int16_t(0);
}

void flush_keys() {
  pc().keyboard.flush();
}

int16_t wait_key() {
  Machine& m = pc();
  while (m.keyboard.empty())
    m.wait_for_input();
  return m.keyboard.pop()->code();
}

void edit_field(std::string& text, int16_t& text_len, int16_t& code, int numeric_only,
                int upper_case, int attr_after, int attr_edit, int row, int col) {
  Machine& m = pc();
  Video& v = m.video;
  detect_adapter();
  ProgramMemory::LineField& s = m.memory.line_field;
  Field f{s};
  int cursor;
  // A field left below the screen by a change of rows cannot be resumed either.
  bool resume = (code == 1 || code == 2) && s.set_up && s.row <= v.rows;
  if (resume) {
    f.paint(attr_edit);
    cursor =
        code == 1 ? std::clamp(s.exit_col, s.left, f.right()) : std::clamp(col, s.left, f.right());
  } else {
    s.set_up = false;
    s.page = v.active_page;
    s.shape_start = v.cursor_shape.start;
    s.shape_end = v.cursor_shape.end;
    s.insert = v.cursor_shape.end - v.cursor_shape.start >= 4;
    if (text.empty()) return;
    // The field is cut at the row's end. A field off the screen has nothing to edit, but its
    // caller still waits for a key: the next keystroke ends it, as one typed into a last cell.
    int length = col >= 1 ? std::min<int>(int(text.size()), kColumns - col + 1) : 0;
    if (length <= 0 || row < 1 || row > v.rows) {
      code = wait_key();
      return;
    }
    s.row = row;
    s.left = col;
    s.length = length;
    s.upper_case = upper_case == 1;
    s.exit_col = col;
    s.set_up = true;
    f.write(text, attr_edit);
    cursor = s.left;
  }

  f.show_cursor(cursor);
  int16_t exit = 0;
  while (exit == 0) {
    int16_t key = wait_key();
    if (key == keys::kBackspace) {
      if (cursor == s.left) {
        exit = keys::kBackspace;
      } else {
        --cursor;
        f.delete_at(cursor);
      }
    } else if (key > 0 && key < 32) {
      exit = key;
    } else if (key >= 32) {
      uint8_t ch = upper(uint8_t(key), s.upper_case);
      if (numeric_only == 1 && !numeric_char(uint8_t(key))) continue;
      if (s.insert) f.open_at(cursor);
      f.set_char(cursor, ch);
      if (cursor == f.right())
        exit = ch;
      else
        ++cursor;
    } else {
      switch (key) {
        case keys::kLeft:
          if (cursor == s.left)
            exit = key;
          else
            --cursor;
          break;
        case keys::kRight:
          if (cursor == f.right())
            exit = key;
          else
            ++cursor;
          break;
        case keys::kHome:
          cursor = s.left;
          break;
        case keys::kEnd: {
          int last = f.last_filled();
          cursor = last == 0 ? s.left : std::min(last + 1, f.right());
          break;
        }
        case keys::kDel:
          f.delete_at(cursor);
          break;
        case keys::kIns:
          s.insert = !s.insert;
          break;
        case keys::kAltC:
          f.write("", attr_edit);
          cursor = s.left;
          break;
        case keys::kAltR:
          f.write(text, attr_edit);
          break;
        case 0:
          break;  // a keystroke with neither character nor scan code
        default:
          exit = key;
      }
    }
    f.show_cursor(cursor);
  }

  s.exit_col = cursor;
  code = exit;
  int last = f.last_filled();
  text_len = int16_t(last == 0 ? 0 : last - s.left + 1);
  for (int i = 0; i < s.length && i < int(text.size()); ++i)
    text[size_t(i)] = char(cell_char(f.cell(s.left + i)));
  f.paint(attr_after);
  set_cursor_shape(s.shape_start, s.shape_end);
}

void ask_yes_no(std::string& answer, const std::string& prompt, int16_t& code, int attr_prompt,
                int attr_wait, int row, int col) {
  detect_adapter();
  Video& v = pc().video;
  int shape_start, shape_end;
  get_cursor_shape(shape_start, shape_end);
  int p = v.active_page;
  auto put = [&](int c, uint8_t ch, int attr) {
    if (row >= 1 && row <= v.rows && c >= 1 && c <= kColumns)
      v.at(p, row, c) = make_cell(ch, uint8_t(attr));
  };
  // Character by character with its attribute, as the BIOS service writes them.
  for (size_t i = 0; i < prompt.size(); ++i)
    put(col + int(i), uint8_t(prompt[i]), attr_prompt);
  int answer_col = col + int(prompt.size());
  if (v.mode == 7)
    set_cursor_shape(12, 13);
  else
    set_cursor_shape(6, 7);
  v.cursor_row[p] = std::clamp(row, 1, v.rows) - 1;
  v.cursor_col[p] = std::clamp(answer_col, 1, kColumns) - 1;
  if (!answer.empty()) put(answer_col, uint8_t(answer[0]), attr_wait);

  int16_t key = wait_key();
  if (key < 0) {
    code = key;
  } else {
    uint8_t ch = upper(uint8_t(key), true);
    code = ch;
    if ((ch == 'Y' || ch == 'N') && !answer.empty()) answer[0] = char(ch);
  }
  if (!answer.empty()) put(answer_col, uint8_t(answer[0]), attr_prompt);
  set_cursor_shape(shape_start, shape_end);
}

void mouse_state(int16_t& x, int16_t& y, int16_t& buttons) {
  x = y = buttons = 0;
  if (!mouse_available()) return;
  const MouseDriver& d = pc().mouse;
  x = int16_t(d.x);
  y = int16_t(d.y);
  buttons = int16_t(d.buttons);
}

void mouse_presses(int button, int16_t& status, int16_t& count, int16_t& x, int16_t& y) {
  status = count = x = y = 0;
  if (!mouse_available() || button < 1 || button > MouseDriver::kButtons) return;
  MouseDriver& d = pc().mouse;
  MouseButtonLog& b = d.log[size_t(button - 1)];
  status = int16_t(d.buttons);
  count = int16_t(std::min(b.presses, 32767));
  x = int16_t(b.press_x);
  y = int16_t(b.press_y);
  b.presses = 0;
}

void mouse_limit(int top, int left, int bottom, int right) {
  if (!mouse_available()) return;
  constexpr int kPixels = MouseDriver::kCellPixels;
  int max_x = (kColumns - 1) * kPixels;
  int max_y = (pc().video.rows - 1) * kPixels;
  pc().mouse.set_limits(
      std::clamp((left - 1) * kPixels, 0, max_x), std::clamp((top - 1) * kPixels, 0, max_y),
      std::clamp((right - 1) * kPixels, 0, max_x), std::clamp((bottom - 1) * kPixels, 0, max_y));
}

int16_t mouse_state_size() {
  return mouse_available() ? int16_t(MouseDriver::kStateSize) : int16_t(0);
}

int press_cell(int pixels) {
  // Round pixels / 8 to the nearest integer, halves to the even neighbour.
  int q = pixels >= 0 ? pixels / 8 : -((-pixels + 7) / 8);
  int r = pixels - q * 8;
  if (r > 4 || (r == 4 && (q & 1))) ++q;
  return q + 1;
}

}  // namespace brackivo
