#include "ui/keyboard_mouse.h"

#include <gtest/gtest.h>

#include "support/test_pc.h"
#include "ui/line_editor.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::PcTest;
namespace k = keys;

class KeyboardTest : public PcTest {
 protected:
  struct Edit {
    std::string text;
    int16_t len = -1;
    int16_t code = 0;
  };
  // A fresh edit at row 5, column 10 with attributes 0x1E after and 0x70 while editing.
  Edit edit(std::string text, const Script& script, int numeric = 0, int upper = 0,
            int16_t code = 0, int col = 10) {
    feed(script);
    Edit e{std::move(text), -1, code};
    edit_field(e.text, e.len, e.code, numeric, upper, 0x1E, 0x70, 5, col);
    return e;
  }
  void overwrite_mode() { set_cursor_shape(6, 7); }
  void insert_mode() { set_cursor_shape(3, 7); }
};

TEST_F(KeyboardTest, PollLeavesTheKeyUntilFlushed) {
  EXPECT_EQ(poll_key(), 0);
  pc().keyboard.push(KeyStroke::from_code(k::kUp));
  EXPECT_EQ(poll_key(), k::kUp);
  EXPECT_EQ(poll_key(), k::kUp);
  flush_keys();
  EXPECT_EQ(poll_key(), 0);

  feed(Script().pause(30).key('z'));
  uint64_t waits = console_.waits();
  EXPECT_EQ(wait_key(), 'z');
  // Nothing wakes a wait for a key: the pause passes in one wait, the key ends the next.
  EXPECT_EQ(console_.waits() - waits, 2u);
  EXPECT_TRUE(pc().keyboard.empty());
}

TEST_F(KeyboardTest, EditFieldExitsWithTheKeyThatEndedIt) {
  overwrite_mode();
  struct Case {
    const char* what;
    Script script;
    int16_t code;
    std::string text;
  } cases[] = {
      {"typing into the last cell", Script().keys({k::kEnd}).text("x"), 'x', "abcx"},
      {"backspace on the first cell", Script().key(k::kBackspace), 8, "abc "},
      {"left on the first cell", Script().key(k::kLeft), k::kLeft, "abc "},
      {"right on the last cell", Script().keys({k::kRight, k::kRight, k::kRight, k::kRight}),
       k::kRight, "abc "},
      {"up", Script().key(k::kUp), k::kUp, "abc "},
      {"function key", Script().key(k::kF1), k::kF1, "abc "},
      {"enter", Script().text("Q\r"), k::kEnter, "Qbc "},
      {"escape", Script().key(k::kEsc), 27, "abc "},
      {"tab", Script().key(k::kTab), 9, "abc "},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    flush_keys();
    Edit e = edit("abc ", c.script);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(text_at(5, 10, 4), c.text);
    EXPECT_EQ(attr_at(5, 10), 0x1E);
    EXPECT_EQ(attr_at(5, 13), 0x1E);
  }
}

TEST_F(KeyboardTest, EditingKeysOfTheField) {
  overwrite_mode();
  struct Case {
    const char* what;
    std::string text;
    Script script;
    std::string result;
    int16_t len;
  } cases[] = {
      {"trailing blanks kept, length to the last character", "AB  C     ", Script().key(k::kEnter),
       "AB  C     ", 5},
      {"blank field", "     ", Script().key(k::kEnter), "     ", 0},
      {"backspace deletes left of the cursor", "abcdef",
       Script().keys({k::kRight, k::kRight, k::kBackspace, k::kEnter}), "acdef ", 5},
      {"del pulls the rest in", "abcdef", Script().keys({k::kRight, k::kDel, k::kDel, k::kEnter}),
       "adef  ", 4},
      {"home and end", "ab    ", Script().keys({k::kEnd}).text("X").key(k::kHome).text("Y\r"),
       "YbX   ", 3},
      {"end on a full field goes to the last cell", "abcd", Script().key(k::kEnd).text("Z"), "abcZ",
       4},
      {"end on a blank field goes to the first cell", "    ", Script().key(k::kEnd).text("Z\r"),
       "Z   ", 1},
      {"alt+c blanks the field", "abcd", Script().keys({k::kRight, k::kAltC}).text("q\r"), "q   ",
       1},
      {"alt+r brings the text back and keeps the cursor", "abcd",
       Script().text("xy").keys({k::kAltR}).text("z\r"), "abzd", 4},
      {"ins toggles into insert mode", "abcd", Script().keys({k::kIns}).text("x\r"), "xabc", 4},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Edit e = edit(c.text, c.script);
    EXPECT_EQ(e.text, c.result);
    EXPECT_EQ(e.len, c.len);
  }
}

TEST_F(KeyboardTest, InsertModeComesFromATallCursorAndPushesTheLastCellOut) {
  insert_mode();
  Edit e = edit("ABCDE", Script().text("x").key(k::kEnter));
  EXPECT_EQ(e.text, "xABCD");
  int start, end;
  get_cursor_shape(start, end);  // restored on leaving
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);

  insert_mode();
  e = edit("ABCDE", Script().keys({k::kEnd}).text("x"));
  EXPECT_EQ(e.text, "ABCDx");  // on the last cell the typed character replaces it and ends
  EXPECT_EQ(e.code, 'x');
}

TEST_F(KeyboardTest, CursorShapesFollowTheModeAndTheAdapter) {
  struct Case {
    int adapter;
    bool insert;
    int start, end;
  } cases[] = {{7, true, 3, 7}, {7, false, 6, 7}, {2, true, 6, 13}, {1, false, 12, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter * 10 + c.insert);
    pc().adapter_code = c.adapter;
    c.insert ? insert_mode() : overwrite_mode();
    std::string text = "abc";
    int16_t len, code = 0;
    feed(Script().key(k::kRight));
    EXPECT_TRUE(run_until_exhausted([&] { edit_field(text, len, code, 0, 0, 7, 0x70, 5, 10); }));
    int start, end;
    get_cursor_shape(start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(cursor_row(), 5);
    EXPECT_EQ(cursor_col(), 11);
  }
}

TEST_F(KeyboardTest, NumericFieldsTakeNumbersAndExponentsOnly) {
  overwrite_mode();
  Edit e = edit("          ", Script().text("1x.5e+E-9\r"), 1);
  EXPECT_EQ(e.text, "1.5e+E-9  ");
  EXPECT_EQ(e.len, 8);
}

TEST_F(KeyboardTest, UpperCaseFlagAppliesToTextAndTyping) {
  overwrite_mode();
  Edit e = edit("ab  ", Script().key(k::kEnd).text("c\xe9\r"), 0, 1);
  EXPECT_EQ(e.text, "ABC\xe9");
  EXPECT_EQ(e.code, 0xe9);  // typed into the last cell
}

TEST_F(KeyboardTest, ResumeKeepsTheFieldAndItsCursor) {
  overwrite_mode();
  Edit e = edit("abcdef", Script().keys({k::kRight, k::kRight, k::kDown}));
  EXPECT_EQ(e.code, k::kDown);
  print_at("zz", 5, 15, 0x07);  // the screen changed meanwhile: the resume edits what is shown

  // Code 1: back where the last edit ended; row and column arguments are not used.
  feed(Script().text("X\r"));
  e.code = 1;
  std::string ignored = "??";
  edit_field(ignored, e.len, e.code, 0, 0, 0x1E, 0x70, 30, 30);
  EXPECT_EQ(text_at(5, 10, 6), "abXdez");
  EXPECT_EQ(ignored, "ab");  // only as many characters as the text holds
  EXPECT_EQ(attr_at(5, 15), 0x1E);

  // Code 2: at a column, clamped into the field.
  e = edit("abcdef", Script().text("Y"), 0, 0, 2, 99);
  EXPECT_EQ(e.text, "abXdeY");
  EXPECT_EQ(e.code, 'Y');
  e = edit("abcdef", Script().text("W\r"), 0, 0, 2, 1);
  EXPECT_EQ(e.text, "WbXdeY");
}

TEST_F(KeyboardTest, EmptyTextReturnsAtOnceAndResumeWithoutAFieldStartsFresh) {
  pc().keyboard.push(KeyStroke::from_code('a'));
  Edit e = edit("", Script(), 0, 0, 7);
  EXPECT_EQ(e.code, 7);  // left as it was
  EXPECT_EQ(e.len, -1);
  EXPECT_EQ(pc().keyboard.size(), 1);  // nothing was read
  flush_keys();

  e = edit("abc", Script().key(k::kEnter), 0, 0, 1);
  EXPECT_EQ(e.code, k::kEnter);
  EXPECT_EQ(text_at(5, 10, 3), "abc");
}

TEST_F(KeyboardTest, FieldsAreCutAtTheRowEnd) {
  overwrite_mode();
  Edit e = edit("abcdef", Script().key(k::kEnd).text("Z"), 0, 0, 0, 78);
  EXPECT_EQ(text_at(5, 78, 3), "abZ");
  EXPECT_EQ(e.text, "abZdef");
  EXPECT_EQ(e.code, 'Z');
  // Off the screen there is nothing to edit, but the next key still ends the field, so a
  // caller looping over a key reader never spins.
  e = edit("abc", Script().key(k::kEsc), 0, 0, 0, 81);
  EXPECT_EQ(e.code, k::kEsc);
  EXPECT_EQ(e.text, "abc");
}

TEST_F(KeyboardTest, YesNoPrompt) {
  struct Case {
    int16_t key;
    std::string answer_before, answer_after;
    int16_t code;
  } cases[] = {
      {'y', "N", "Y", 89},        {'n', "Yes", "Nes", 78},          {'x', "N", "N", 88},
      {k::kF1, "N", "N", k::kF1}, {k::kEnter, "Y", "Y", k::kEnter}, {'y', "", "", 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    set_cursor_shape(3, 7);
    feed(Script().key(c.key));
    std::string answer = c.answer_before;
    int16_t code = 0;
    ask_yes_no(answer, "Save? ", code, 0x1F, 0x9F, 20, 30);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(answer, c.answer_after);
    EXPECT_EQ(text_at(20, 30, 6), "Save? ");
    EXPECT_EQ(attr_at(20, 30), 0x1F);
    if (!answer.empty()) {
      EXPECT_EQ(char_at(20, 36), answer[0]);
      EXPECT_EQ(attr_at(20, 36), 0x1F);
    }
    EXPECT_EQ(cursor_row(), 20);
    EXPECT_EQ(cursor_col(), 36);
    int start, end;
    get_cursor_shape(start, end);
    EXPECT_EQ(start, 3);
  }

  // While it waits the answer shows in the waiting attribute and the cursor is small.
  std::string answer = "N";
  int16_t code = 0;
  EXPECT_TRUE(run_until_exhausted([&] { ask_yes_no(answer, "Q ", code, 0x1F, 0x9F, 2, 1); }));
  EXPECT_EQ(attr_at(2, 3), 0x9F);
  int start, end;
  get_cursor_shape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
}

class MouseTest : public PcTest {};

TEST_F(MouseTest, WithoutADriverEverythingIsZero) {
  pc().mouse.installed = false;
  mouse_reset();
  pc().mouse.button_event(0, true, 10, 10);
  int16_t status = 9, count = 9, x = 9, y = 9;
  mouse_presses(1, status, count, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  mouse_state(x, y, status);
  EXPECT_EQ(x | y | status, 0);
  EXPECT_EQ(mouse_state_size(), 0);
}

TEST_F(MouseTest, PressesAreCountedOncePerQuery) {
  mouse_reset();
  MouseDriver& d = pc().mouse;
  d.button_event(0, true, 10, 4);
  d.button_event(0, false, 10, 4);
  d.button_event(0, true, 20, 6);
  int16_t status, count, x, y;
  mouse_presses(1, status, count, x, y);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 48);
  mouse_presses(1, status, count, x, y);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, 160);  // still the last press

  d.button_event(1, true, 3, 3);
  mouse_presses(2, status, count, x, y);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(count, 1);
  mouse_state(x, y, status);
  EXPECT_EQ(x, 24);
  EXPECT_EQ(status, 3);
}

TEST_F(MouseTest, LimitsAreCellsAndStayOnTheScreen) {
  mouse_reset();
  mouse_limit(5, 10, 20, 30);
  MouseDriver& d = pc().mouse;
  EXPECT_EQ(d.min_x, 72);
  EXPECT_EQ(d.max_x, 232);
  EXPECT_EQ(d.min_y, 32);
  EXPECT_EQ(d.max_y, 152);
  d.move_to_cell(79, 49);
  EXPECT_EQ(d.x, 232);
  mouse_limit(-5, 0, 99, 200);
  EXPECT_EQ(d.min_x, 0);
  EXPECT_EQ(d.min_y, 0);
  EXPECT_EQ(d.max_x, 79 * 8);
  EXPECT_EQ(d.max_y, 49 * 8);
}

TEST_F(MouseTest, AMouseReportsTheDriversStateSize) {
  mouse_reset();
  EXPECT_EQ(mouse_state_size(), MouseDriver::kStateSize);
}

TEST(PressCell, RoundsHalvesToEven) {
  struct Case {
    int pixels, cell;
  } cases[] = {{0, 1}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {12, 3}, {20, 3}, {632, 80}, {-4, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(press_cell(c.pixels), c.cell) << c.pixels;
}

}  // namespace
}  // namespace brackivo
