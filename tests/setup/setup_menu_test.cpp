#include "setup/setup_menu.h"

#include <gtest/gtest.h>

#include "setup/dialog_fixture.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

const Rect kSetupBox[4] = {{}, {15, 48, 19, 71}, {22, 48, 26, 71}, {29, 48, 33, 71}};

class SetupMenuTest : public testing::DialogTest {
 protected:
  // Runs the set-up menu until it returns (true) or the script runs out (false).
  bool run() {
    bool returned = false;
    bool exhausted = run_until_exhausted([&] {
      setup_menu(pool, screens);
      returned = true;
    });
    EXPECT_NE(exhausted, returned);
    return returned;
  }
  int highlighted_item() const {
    int found = 0;
    for (int i = 1; i <= 3; ++i)
      if (painted(kSetupBox[i], 63)) found = found ? -1 : i;
    return found;
  }
};

TEST_F(SetupMenuTest, MovesWithWrap) {
  struct Case {
    std::vector<int16_t> keys;
    int highlighted;
  } cases[] = {
      {{}, 1},
      {{keys::kUp}, 3},
      {{keys::kUp, keys::kDown}, 1},
      {{keys::kDown, keys::kDown, keys::kDown}, 1},
      {{keys::kDown, keys::kTab, 'a'}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    clear_screen();
    Script s;
    for (int16_t k : c.keys)
      s.key(k);
    feed(s);
    EXPECT_FALSE(run());
    EXPECT_EQ(highlighted_item(), c.highlighted);
  }
}

TEST_F(SetupMenuTest, ThirdItemRestoresWhatLayUnderTheMenu) {
  // Marks in the corners of the saved rectangle, rows 13..44, columns 46..76.
  print_at("A", 13, 46, 30);
  print_at("B", 44, 76, 31);
  print_at("C", 12, 46, 7);  // outside: not saved, not restored
  feed(Script().key(keys::kUp).key(keys::kEnter));
  EXPECT_TRUE(run());
  EXPECT_EQ(text_at(13, 46, 1), "A");
  EXPECT_EQ(attr_at(13, 46), 30);
  EXPECT_EQ(text_at(44, 76, 1), "B");
  EXPECT_EQ(attr_at(44, 76), 31);
}

TEST_F(SetupMenuTest, LeavingTheFieldEntryBringsBackItemOneAndTheRosterItemTwo) {
  // Field entry, then its leave item with the mouse: set-up is drawn afresh, item 1 lit.
  feed(Script().key(keys::kEnter).click(39, 47));
  EXPECT_FALSE(run());
  EXPECT_EQ(highlighted_item(), 1);

  // Down to the roster and back with its fourth item: item 2 stays lit.
  clear_screen();
  feed(Script().key(keys::kDown).key(keys::kEnter).key(keys::kUp).key(keys::kEnter));
  EXPECT_FALSE(run());
  EXPECT_EQ(highlighted_item(), 2);
}

TEST_F(SetupMenuTest, PressOnTheFrameSelectsNothing) {
  // Frame cells of item 1, then a press inside item 3 (which leaves).
  feed(Script()
           .click(15, 60)
           .click(19, 60)
           .click(17, 48)
           .click(17, 71)
           .key(keys::kDown)
           .click(31, 60));
  EXPECT_TRUE(run());
}

}  // namespace
}  // namespace brackivo
