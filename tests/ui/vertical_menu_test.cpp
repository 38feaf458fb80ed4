#include "ui/vertical_menu.h"

#include <gtest/gtest.h>

#include "support/test_pc.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::PcTest;

constexpr char kSep = '\xC4';
constexpr int kBox = 49, kItem = 48, kBar = 31, kReverse = 19;  // 19: box attr reversed

struct MenuRun {
  int16_t choice = 0;
  int16_t max_row = 0;
  int16_t key = 0;         // the closing key, from the one-character string
  bool exhausted = false;  // the script ran out while the menu was still open
};

class VerticalMenuTest : public PcTest {
 protected:
  VerticalMenuTest() { fill_screen(); }

  // Something to cover, so that restoring is visible.
  void fill_screen() {
    for (int r = 1; r <= 50; ++r)
      for (int c = 1; c <= 80; ++c)
        machine_->video.at(r, c) = make_cell(uint8_t('a' + (r + c) % 26), uint8_t(r % 16));
  }

  MenuRun run(std::vector<std::string>& items, int row, int col, int width, const Script& script,
              int16_t choice = 1, int16_t max_row = 0) {
    MenuRun out;
    out.choice = choice;
    out.max_row = max_row;
    feed(script);
    locate(row, col);
    std::string key;
    out.exhausted = run_until_exhausted(
        [&] { vertical_menu(items, out.choice, width, out.max_row, key, colours_); });
    if (key.size() == 1) out.key = int16_t(uint8_t(key[0]));
    return out;
  }

  static std::vector<std::string> list(std::initializer_list<std::string> texts) {
    std::vector<std::string> v{""};
    v.insert(v.end(), texts);
    return v;
  }
  static std::vector<std::string> numbered(int n) {
    std::vector<std::string> v{""};
    for (int i = 1; i <= n; ++i)
      v.push_back("Item " + std::to_string(i));
    return v;
  }

  ColourScheme colours_;
};

TEST_F(VerticalMenuTest, DrawsFrameSeparatorShadowAndBarAndRestoresExactly) {
  const std::string before_text = screen_text(), before_attrs = screen_attrs();
  auto items = list({"Alpha", "-", "Beta"});
  // Down skips the separator; the menu is still open when the script runs out.
  MenuRun open = run(items, 5, 10, 8, Script().key(keys::kDown));
  ASSERT_TRUE(open.exhausted);

  // L = 10, R = 21, T = 6, B = 8.
  EXPECT_EQ(text_at(5, 10, 12), "\xC9" + std::string(10, '\xCD') + "\xBB");
  EXPECT_EQ(text_at(6, 10, 12), "\xBA Alpha    \xBA");
  EXPECT_EQ(text_at(7, 10, 12), "\xBA " + std::string(8, kSep) + " \xBA");
  EXPECT_EQ(text_at(8, 10, 12), "\xBA Beta     \xBA");
  EXPECT_EQ(text_at(9, 10, 12), "\xC8" + std::string(10, '\xCD') + "\xBC");
  EXPECT_EQ(items[2], std::string(8, kSep));  // the caller's list holds the line now
  EXPECT_EQ(attr_at(5, 10), kBox);
  EXPECT_EQ(attr_at(6, 21), kBox);
  EXPECT_EQ(attr_at(6, 11), kItem);  // was highlighted, now repainted
  EXPECT_EQ(attr_at(6, 20), kItem);
  EXPECT_EQ(attr_at(7, 11), kBox);  // never highlighted: the blank keeps the frame colour
  EXPECT_EQ(attr_at(7, 12), kItem);
  EXPECT_EQ(attr_at(8, 10), kBox);
  for (int c = 11; c <= 20; ++c)
    EXPECT_EQ(attr_at(8, c), kBar) << c;
  EXPECT_EQ(cursor_row(), 8);
  EXPECT_EQ(cursor_col(), 12);
  // The shadow: attributes only, the characters beneath stay.
  for (int r = 6; r <= 9; ++r) {
    EXPECT_EQ(attr_at(r, 22), 8);
    EXPECT_EQ(attr_at(r, 23), 8);
    EXPECT_EQ(char_at(r, 22), before_text[size_t((r - 1) * 81 + 21)]);
  }
  for (int c = 12; c <= 23; ++c)
    EXPECT_EQ(attr_at(10, c), 8) << c;
  EXPECT_NE(attr_at(10, 11), 8);
  EXPECT_NE(attr_at(5, 22), 8);
  EXPECT_NE(attr_at(11, 12), 8);

  // Enter closes: the area comes back cell for cell, the cursor goes to column 1.
  fill_screen();
  MenuRun done = run(items, 5, 10, 8, Script().key(keys::kDown).key(keys::kEnter));
  EXPECT_FALSE(done.exhausted);
  EXPECT_EQ(done.choice, 3);
  EXPECT_EQ(done.key, keys::kEnter);
  EXPECT_EQ(done.max_row, 49);
  EXPECT_TRUE(screen_text() == before_text);
  EXPECT_TRUE(screen_attrs() == before_attrs);
  EXPECT_EQ(cursor_row(), 8);
  EXPECT_EQ(cursor_col(), 1);
}

TEST_F(VerticalMenuTest, LongListScrollsWithArrowsBarAndThumb) {
  auto items = numbered(30);
  // Frame from row 40: T = 41, B lowered to 48, so V = 8; R = 21.
  MenuRun open = run(items, 40, 10, 8, Script());
  ASSERT_TRUE(open.exhausted);
  EXPECT_EQ(open.max_row, 49);
  EXPECT_EQ(char_at(41, 21), '\x18');
  EXPECT_EQ(char_at(48, 21), '\x19');
  EXPECT_EQ(attr_at(41, 21), kReverse);
  EXPECT_EQ(attr_at(48, 21), kReverse);
  EXPECT_EQ(char_at(42, 21), '\x08');  // thumb for item 1
  EXPECT_EQ(attr_at(42, 21), kBox);
  for (int r = 43; r <= 47; ++r) {
    EXPECT_EQ(char_at(r, 21), '\xB2') << r;
    EXPECT_EQ(attr_at(r, 21), kReverse) << r;
  }
  EXPECT_EQ(text_at(48, 12, 8), "Item 8  ");
  EXPECT_EQ(text_at(49, 10, 1), "\xC8");

  // End: items 23..30 in view and the thumb at the bottom of the bar.
  MenuRun end = run(items, 40, 10, 8, Script().key(keys::kEnd));
  ASSERT_TRUE(end.exhausted);
  EXPECT_EQ(text_at(41, 12, 8), "Item 23 ");
  EXPECT_EQ(text_at(48, 12, 8), "Item 30 ");
  EXPECT_EQ(char_at(47, 21), '\x08');
  EXPECT_EQ(char_at(42, 21), '\xB2');
  EXPECT_EQ(attr_at(42, 21), kReverse);
}

struct KeyCase {
  const char* name;
  int items;                  // a list of "Item n" texts
  std::vector<int16_t> keys;  // Enter follows
  int16_t start;
  int16_t expected;
};

TEST_F(VerticalMenuTest, KeysMoveTheChoice) {
  const KeyCase cases[] = {
      {"short list: Up on item 1 wraps to the last", 5, {keys::kUp}, 1, 5},
      {"short list: Down on the last wraps to item 1", 5, {keys::kEnd, keys::kDown}, 1, 1},
      {"long list: Up on item 1 stays", 30, {keys::kUp}, 1, 1},
      {"long list: Down on the last stays", 30, {keys::kEnd, keys::kDown}, 1, 30},
      {"PgDn keeps the bar's row", 30, {keys::kDown, keys::kDown, keys::kDown, keys::kPgDn}, 1, 12},
      {"PgDn stops at the last page", 30, {keys::kPgDn, keys::kPgDn, keys::kPgDn}, 1, 23},
      {"PgUp after PgDn", 30, {keys::kPgDn, keys::kPgUp}, 1, 1},
      {"PgUp on the first page does nothing", 30, {keys::kDown, keys::kPgUp}, 1, 2},
      {"PgDn in a short list keeps the choice", 5, {keys::kDown, keys::kPgDn}, 1, 2},
      {"Home", 30, {keys::kEnd, keys::kHome}, 1, 1},
      {"choice 0 on entry means item 1", 5, {}, 0, 1},
      {"a choice beyond the list means item 1", 5, {}, 9, 1},
      {"a choice below the visible rows is shown", 30, {keys::kDown}, 20, 21},
      {"other keys are ignored", 5, {keys::kLeft, keys::kF1, 'z', ' '}, 2, 2},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.name);
    auto items = numbered(k.items);
    Script s;
    for (int16_t key : k.keys)
      s.key(key);
    MenuRun r = run(items, 40, 10, 8, s.key(keys::kEnter), k.start);
    ASSERT_FALSE(r.exhausted);
    EXPECT_EQ(r.choice, k.expected);
    EXPECT_EQ(r.key, keys::kEnter);
  }
}

TEST_F(VerticalMenuTest, DownScrollsByOneAndUpScrollsBack) {
  auto items = numbered(30);
  std::vector<int16_t> downs(8, keys::kDown);
  Script s;
  for (int16_t k : downs)
    s.key(k);
  MenuRun r = run(items, 40, 10, 8, s);
  ASSERT_TRUE(r.exhausted);
  EXPECT_EQ(text_at(41, 12, 8), "Item 2  ");
  EXPECT_EQ(text_at(48, 12, 8), "Item 9  ");
  EXPECT_EQ(attr_at(48, 12), kBar);
  EXPECT_EQ(attr_at(47, 12), kItem);

  Script back;
  for (int i = 0; i < 8; ++i)
    back.key(keys::kDown);
  for (int i = 0; i < 8; ++i)
    back.key(keys::kUp);
  r = run(items, 40, 10, 8, back);
  EXPECT_EQ(text_at(41, 12, 8), "Item 1  ");
  EXPECT_EQ(attr_at(41, 12), kBar);
}

TEST_F(VerticalMenuTest, FirstLetterSearchWrapsOnce) {
  struct Case {
    std::string typed;
    int16_t start, expected;
  } cases[] = {
      {"b", 1, 2},   {"B", 1, 2},    {"bb", 1, 4},
      {"bbb", 1, 5}, {"bbbb", 1, 2},  // wraps to the top once
      {"b", 5, 2},                    // after the last item the search starts at item 1
      {"c", 3, 3},                    // only the current item matches: found again from the top
      {"z", 3, 3},                    // no match: nothing changes
      {"A", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " from " + std::to_string(c.start));
    auto items = list({"apple", "Banana", "cherry", "blueberry", "Bongo"});
    MenuRun r = run(items, 5, 10, 10, Script().text(c.typed).key(keys::kEnter), c.start);
    ASSERT_FALSE(r.exhausted);
    EXPECT_EQ(r.choice, c.expected);
  }

  // A match below the visible rows is scrolled into view.
  auto long_items = numbered(30);
  long_items[25] = "Zebra";
  MenuRun r = run(long_items, 40, 10, 8, Script().text("z"));
  ASSERT_TRUE(r.exhausted);
  EXPECT_EQ(text_at(48, 12, 8), "Zebra   ");
  EXPECT_EQ(attr_at(48, 12), kBar);
}

TEST_F(VerticalMenuTest, LongItemShowsOneMoreCellUntilItsRowIsRewritten) {
  auto items = numbered(30);
  items[1] = "ABCDEFGHIJ";
  items[2] = "KLMNOPQRST";
  MenuRun open = run(items, 40, 10, 6, Script());
  ASSERT_TRUE(open.exhausted);
  EXPECT_EQ(text_at(41, 12, 7), "ABCDEFG");  // width + 1 cells on the first drawing
  EXPECT_EQ(char_at(41, 19), '\x18');        // R = L + width + 3

  Script s;
  for (int i = 0; i < 8; ++i)
    s.key(keys::kDown);
  MenuRun scrolled = run(items, 40, 10, 6, s);
  ASSERT_TRUE(scrolled.exhausted);
  EXPECT_EQ(text_at(41, 12, 7), "KLMNOP ");
}

TEST_F(VerticalMenuTest, AllItemsEmptyDrawsBareFrame) {
  std::vector<std::string> items(6);
  MenuRun open = run(items, 5, 10, 8, Script());
  ASSERT_TRUE(open.exhausted);
  EXPECT_EQ(text_at(5, 10, 12), "\xC9" + std::string(10, '\xCD') + "\xBB");
  EXPECT_EQ(text_at(6, 10, 12), "\xC8" + std::string(10, '\xCD') + "\xBC");
  EXPECT_EQ(attr_at(6, 11), kBar);  // the bar falls on the bottom frame line
  EXPECT_EQ(attr_at(7, 12), 8);

  MenuRun enter = run(items, 5, 10, 8, Script().key(keys::kEnter));
  EXPECT_EQ(enter.choice, 1);
  MenuRun up = run(items, 5, 10, 8, Script().key(keys::kUp).key(keys::kEnter));
  EXPECT_EQ(up.choice, 0);
}

TEST_F(VerticalMenuTest, EscEndsWithoutChangingTheChoiceAndMaxRowIsCorrected) {
  auto items = numbered(5);
  MenuRun r = run(items, 5, 10, 8, Script().key(keys::kEsc), 3, 70);
  EXPECT_EQ(r.key, keys::kEsc);
  EXPECT_EQ(r.choice, 3);
  EXPECT_EQ(r.max_row, 49);
}

TEST_F(VerticalMenuTest, TinyRoomNeverDrawsOutsideTheScreen) {
  // Cursor on the last row with the default limit, a frame wider than the screen, and
  // limits that leave one to three item rows: nothing is written outside the page, no
  // division by zero, and the keys still work.
  struct Case {
    int row, col, width;
    int16_t max_row;
  } cases[] = {{50, 75, 8, 0}, {46, 1, 90, 0}, {46, 1, 8, 49}, {45, 1, 8, 49}, {44, 1, 8, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.width));
    auto items = numbered(30);
    const std::string before = screen_text();
    MenuRun r =
        run(items, c.row, c.col, c.width,
            Script().keys({keys::kDown, keys::kDown, keys::kPgDn, keys::kEnd, keys::kEnter}), 1,
            c.max_row);
    ASSERT_FALSE(r.exhausted);
    EXPECT_EQ(r.choice, 30);
    EXPECT_TRUE(screen_text() == before);
  }
}

// Mouse tests: the driver is reset first, as start-up does.
class VerticalMenuMouseTest : public VerticalMenuTest {
 protected:
  VerticalMenuMouseTest() { mouse_reset(); }
};

TEST_F(VerticalMenuMouseTest, DoubleClickEndsWithTheFirstItemSingleClickOnlyMoves) {
  auto items = numbered(5);  // rows 6..10, columns 11..20 inside
  MenuRun dbl = run(items, 5, 10, 8, Script().click(7, 14).click(8, 14));
  ASSERT_FALSE(dbl.exhausted);
  EXPECT_EQ(dbl.key, keys::kEnter);
  EXPECT_EQ(dbl.choice, 2);
  EXPECT_FALSE(pc().memory.list_has_release);

  // Two clicks further apart than 10 ticks: the highlight follows, the menu stays open.
  MenuRun slow = run(items, 5, 10, 8, Script().click(7, 14).pause(12).click(9, 14));
  ASSERT_TRUE(slow.exhausted);
  EXPECT_EQ(attr_at(9, 12), kBar);
  EXPECT_EQ(attr_at(7, 12), kItem);
  EXPECT_EQ(pc().memory.list_last_release_item, 4);

  // A click on a separator leaves the bar where it is, so a double click there chooses the
  // highlighted item, never the separator.
  auto sep = list({"Alpha", "-", "Beta"});
  MenuRun on_sep = run(sep, 5, 10, 8, Script().pause(12).click(7, 14).click(7, 14), 3);
  ASSERT_FALSE(on_sep.exhausted);
  EXPECT_EQ(on_sep.key, keys::kEnter);
  EXPECT_EQ(on_sep.choice, 3);
}

TEST_F(VerticalMenuMouseTest, RightButtonIsEscAndPressesOutsideAreIgnored) {
  auto items = numbered(5);
  MenuRun right = run(items, 5, 10, 8, Script().press(30, 60, 2).release(30, 60, 2), 3);
  ASSERT_FALSE(right.exhausted);
  EXPECT_EQ(right.key, keys::kEsc);
  EXPECT_EQ(right.choice, 3);

  MenuRun outside =
      run(items, 5, 10, 8, Script().click(30, 60).click(7, 10).click(5, 14).key(keys::kEnter), 3);
  EXPECT_EQ(outside.key, keys::kEnter);
  EXPECT_EQ(outside.choice, 3);
  // The pointer is free again.
  int16_t x, y, b;
  feed(Script().move(40, 70));
  pc().idle();
  mouse_state(x, y, b);
  EXPECT_EQ(x, 69 * 8);
  EXPECT_EQ(y, 39 * 8);
}

TEST_F(VerticalMenuMouseTest, HoldingAnArrowRepeatsAfterFiveTicksThenEveryOther) {
  // Long list at row 40: T = 41, B = 48, R = 21. The first Down from the down arrow moves
  // the bar to the next-to-last row and then down one: item 8; each further one scrolls.
  struct Case {
    int held_ticks, downs;
  } cases[] = {{3, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 3}, {10, 4}, {14, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held_ticks);
    auto items = numbered(30);
    MenuRun r = run(items, 40, 10, 8,
                    Script().press(48, 21).pause(c.held_ticks).release(48, 21).key(keys::kEnter));
    ASSERT_FALSE(r.exhausted);
    EXPECT_EQ(r.choice, 7 + c.downs);
  }
  // The up arrow mirrors it: from item 20 (offset 12) the bar goes to item 14, then up.
  auto items = numbered(30);
  MenuRun up =
      run(items, 40, 10, 8, Script().press(41, 21).pause(1).release(41, 21).key(keys::kEnter), 20);
  EXPECT_EQ(up.choice, 13);
}

TEST_F(VerticalMenuMouseTest, DraggingTheThumbAndPagingOnTheBar) {
  auto items = numbered(30);
  // Thumb at row 42 for item 1; dragged to row 45: choice (45 - 42) * 29 / 5 + 1 = 18.
  MenuRun drag = run(items, 40, 10, 8, Script().press(42, 21).move(45, 21).release(45, 21));
  ASSERT_TRUE(drag.exhausted);
  EXPECT_EQ(text_at(41, 12, 8), "Item 18 ");
  EXPECT_EQ(attr_at(41, 12), kBar);
  EXPECT_EQ(char_at(45, 21), '\x08');
  EXPECT_EQ(char_at(42, 21), '\xB2');

  MenuRun drag_enter =
      run(items, 40, 10, 8, Script().press(42, 21).move(45, 21).release(45, 21).key(keys::kEnter));
  EXPECT_EQ(drag_enter.choice, 18);
  // A drag past the bar is held on it; the pointer cannot leave the bar's column.
  MenuRun far =
      run(items, 40, 10, 8, Script().press(42, 21).move(60, 5).release(60, 5).key(keys::kEnter));
  EXPECT_EQ(far.choice, 30);
  // The last movement can come in one report with the release: the thumb still ends where
  // the pointer let go, and the release on it pages nowhere.
  MenuRun quick = run(items, 40, 10, 8, Script().press(42, 21).release(45, 21).key(keys::kEnter));
  EXPECT_EQ(quick.choice, 18);

  // A click on the bar below the thumb pages down, above it pages up.
  MenuRun below = run(items, 40, 10, 8, Script().click(46, 21).key(keys::kEnter));
  EXPECT_EQ(below.choice, 9);
  MenuRun above = run(items, 40, 10, 8, Script().click(46, 21).click(42, 21).key(keys::kEnter));
  EXPECT_EQ(above.choice, 1);
}

TEST_F(VerticalMenuMouseTest, HoldingOverItemsFollowsThePointer) {
  auto items = numbered(5);
  MenuRun r = run(items, 5, 10, 8,
                  Script().press(6, 12).move(8, 12).move(9, 15).release(9, 15).key(keys::kEnter));
  EXPECT_EQ(r.choice, 4);
  // A movement that arrives with the release still moves the bar.
  MenuRun quick =
      run(items, 5, 10, 8, Script().pause(12).press(6, 12).release(8, 12).key(keys::kEnter));
  EXPECT_EQ(quick.choice, 3);
}

// The typed front end counts the caller's lines from 0, says how the list was closed and
// leaves the screen exactly as the form underneath does.
TEST_F(VerticalMenuTest, PopUpListCountsLinesFromZeroAndTellsHowItClosed) {
  struct {
    const char* what;
    Script script;
    int start_line;
    int line;
    bool cancelled;
  } cases[] = {
      {"down and enter", Script().key(keys::kDown).key(keys::kEnter), 0, 1, false},
      {"esc keeps the start", Script().key(keys::kEsc), 2, 2, true},
      {"past the last line opens on the first", Script().key(keys::kEnter), 7, 0, false},
      {"before the first line opens on the first", Script().key(keys::kEnter), -1, 0, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto items = list({"Alpha", "Beta", "Gamma"});
    const int16_t start = int16_t(c.start_line + 1);
    MenuRun form = run(items, 5, 10, 8, c.script, start, 20);

    std::vector<std::string> lines = {"Alpha", "Beta", "Gamma"};
    feed(c.script);
    locate(5, 10);
    PopUpResult r = pop_up_list(lines, c.start_line, 8, 20, colours_);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.line, form.choice - 1);
    EXPECT_EQ(r.cancelled, c.cancelled);
    EXPECT_EQ(r.key, c.cancelled ? keys::kEsc : keys::kEnter);
  }

  // While open, the two draw the same.
  auto items = list({"Alpha", "Beta", "Gamma"});
  ASSERT_TRUE(run(items, 5, 10, 8, Script().key(keys::kDown), 2, 20).exhausted);
  const std::string form_text = screen_text(), form_attrs = screen_attrs();
  fill_screen();
  std::vector<std::string> lines = {"Alpha", "Beta", "Gamma"};
  feed(Script().key(keys::kDown));
  locate(5, 10);
  ASSERT_TRUE(run_until_exhausted([&] { pop_up_list(lines, 1, 8, 20, colours_); }));
  EXPECT_EQ(screen_text(), form_text);
  EXPECT_EQ(screen_attrs(), form_attrs);
  EXPECT_EQ(lines[1], "Beta");  // a list left open leaves the caller's lines alone
}

TEST_F(VerticalMenuTest, PopUpListWritesItsSeparatorsBackToTheCallersLines) {
  std::vector<std::string> lines = {"Alpha", "-", "Beta", ""};
  feed(Script().key(keys::kDown).key(keys::kEnter));
  locate(5, 10);
  PopUpResult r = pop_up_list(lines, 0, 8, 0, colours_);
  EXPECT_EQ(r.line, 2);  // Down skips the separator
  EXPECT_EQ(lines[0], "Alpha");
  EXPECT_NE(lines[1], "-");
  EXPECT_EQ(lines[1][0], kSep);
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
}  // namespace brackivo
