#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "setup/dialog_fixture.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::after_title;
using testing::write_file_bytes;

const Rect kMainBox[6] = {
    {}, {10, 29, 14, 52}, {18, 29, 22, 52}, {26, 29, 30, 52}, {34, 29, 38, 52}, {42, 29, 46, 52}};
const Rect kSetupBox1{15, 48, 19, 71};

class MainMenuTest : public testing::DialogTest {
 protected:
  // Runs the main menu until it returns (true) or the script runs out (false).
  bool run() {
    bool returned = false;
    bool exhausted = run_until_exhausted([&] { returned = run_main_menu(pool, screens); });
    EXPECT_NE(exhausted, returned);
    return returned;
  }
  int highlighted_item() const {
    int found = 0;
    for (int i = 1; i <= 5; ++i)
      if (painted(kMainBox[i], 63)) {
        EXPECT_EQ(found, 0) << "two boxes highlighted";
        found = i;
      }
    return found;
  }
};

TEST_F(MainMenuTest, MovesWithWrapAndLeavesThroughTheFifthItem) {
  struct Case {
    std::vector<int16_t> keys;
    int highlighted;
  } cases[] = {
      {{}, 1},
      {{keys::kUp}, 5},
      {{keys::kUp, keys::kDown}, 1},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown}, 1},
      {{keys::kDown, 'x', keys::kF1, keys::kDown}, 3},  // other keys are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Script s = after_title();
    for (int16_t k : c.keys)
      s.key(k);
    feed(s);
    clear_screen();
    EXPECT_FALSE(run());
    EXPECT_EQ(highlighted_item(), c.highlighted);
  }
  feed(after_title().key(keys::kUp).key(keys::kEnter));
  EXPECT_TRUE(run());
}

TEST_F(MainMenuTest, KeyDuringTheTitleEndsItEarlyAndIsDiscarded) {
  // Down during the title: the title ends, the key is flushed, item 1 stays.
  feed(Script().key(keys::kDown));
  EXPECT_FALSE(run());
  EXPECT_EQ(highlighted_item(), 1);
}

TEST_F(MainMenuTest, PressOnAFrameSelectsNothingAndInsideCarriesTheItemOut) {
  // Presses on the frame of box 1 (its top and bottom rows, its left and right columns)
  // choose nothing: the following Down then highlights item 2.
  feed(after_title().click(10, 40).click(14, 40).click(12, 29).click(12, 52).click(5, 5).key(
      keys::kDown));
  EXPECT_FALSE(run());
  EXPECT_EQ(highlighted_item(), 2);
}

TEST_F(MainMenuTest, PressInsideAnotherBoxCarriesItOutWhateverWasHighlighted) {
  // Item 3 highlighted; a press inside box 1 opens set-up, whose item 1 is highlighted.
  feed(after_title().keys({keys::kDown, keys::kDown}).click(12, 40));
  EXPECT_FALSE(run());
  EXPECT_TRUE(painted(kSetupBox1, 63));
}

TEST_F(MainMenuTest, AfterSetUpReturnsItsBoxIsHighlightedAndKeysTypedMeanwhileAreDropped) {
  // Enter set-up; a Down typed while the click plays is dropped by set-up's loop; leave
  // set-up through its third item with a Down typed during that click, which the main
  // menu drops in turn.
  feed(after_title()
           .key(keys::kEnter)
           .type_ahead(keys::kDown)
           .keys({keys::kDown, keys::kDown, keys::kEnter})
           .type_ahead(keys::kDown));
  EXPECT_FALSE(run());
  EXPECT_EQ(highlighted_item(), 1);
}

TEST_F(MainMenuTest, PressInsideTheFifthBoxLeaves) {
  feed(after_title().click(44, 31));
  EXPECT_TRUE(run());
}

// A library of one screen, TITLE, whose image the display refuses; or with a MAINMENU that
// needs 50 rows.
std::string tiny_library(const char* name, int bottom) {
  std::string b(7, 'L');
  auto word = [&](int v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
  };
  word(1);
  word(26);
  b += std::string(10, '\0');
  word(14);  // the image right after the directory
  word(2);
  word(50 * 256);
  std::string n(name);
  n.resize(8, '\0');
  b += n;
  b += char(1);
  b += char(1);
  b += char(bottom);
  b += char(80);
  return b;
}

TEST_F(MainMenuTest, MainMenuMissingFromTheLibraryEndsTheProgramWithAMessage) {
  write_file_bytes("ONLY.QSL", tiny_library("TITLE", 1));
  library = "ONLY.QSL";
  locate(3, 1);
  std::string failure;
  EXPECT_FALSE(run_main_menu(pool, screens, &failure));
  EXPECT_TRUE(screen_contains("MAINMENU is not in the library."));
  // Handed on, to be said again once the terminal is restored.
  EXPECT_EQ(failure, "MAINMENU is not in the library.");
}

TEST_F(MainMenuTest, MainMenuTallerThanTheDisplayEndsTheProgramWithAMessage) {
  machine_->adapter_code = 1;  // a display of 25 rows; MAINMENU needs 50
  locate(3, 1);
  std::string failure;
  EXPECT_FALSE(run_main_menu(pool, screens, &failure));
  EXPECT_TRUE(screen_contains("MAINMENU cannot be displayed on this monitor."));
  EXPECT_EQ(failure, "MAINMENU cannot be displayed on this monitor.");
}

}  // namespace
}  // namespace brackivo
