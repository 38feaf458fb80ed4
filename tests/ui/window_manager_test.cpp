/*
 * Runs the window and message box code on a simulated PC screen and compares the video cells it
 * leaves with expected ones. The fixture fills the 50 by 80 page with a pattern and keeps a
 * snapshot of it in before_; tests open windows, look at single cells, close them and compare the
 * whole screen with a snapshot. Opening and closing go through the same call, with 1 or 0 as
 * second argument, and must pair up, last opened first closed, because each window holds the cells
 * it covered.
 */
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/machine.h"
#include "support/test_pc.h"
#include "ui/message_box.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::PcTest;

// How many windows the window manager has open on the machine.
int open_window_count() {
  // Counts windows past the tenth too, although those are never drawn.
  return pc().memory.window_depth;
}

class WindowTest : public PcTest {
 protected:
  WindowTest() {
    // Neighbouring cells differ in both letter and attribute, so a restore that is off by one row
    // or column shows up. Cell (19, 55) gets 'a' + 188 % 26 = 'g' and attribute 74.
    for (int r = 1; r <= 50; ++r)
      for (int c = 1; c <= 80; ++c)
        pc().video.at(r, c) = make_cell(uint8_t('a' + (r * 7 + c) % 26), uint8_t(r + c));
    before_ = screen();
  }
  std::string screen() const { return screen_text() + screen_attrs(); }
  std::string before_;
};

TEST_F(WindowTest, OpeningDrawsFillFrameAndShadowAndClosingPutsAllBack) {
  manage_window(0, 1, 19, 26, 27, 54, 79);
  EXPECT_EQ(open_window_count(), 1);
  EXPECT_EQ(text_at(19, 26, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(char_at(19, 54), '\xBB');
  EXPECT_EQ(char_at(23, 26), '\xBA');
  EXPECT_EQ(char_at(27, 54), '\xBC');
  EXPECT_EQ(attr_at(19, 26), 79);
  EXPECT_EQ(text_at(23, 27, 27), std::string(27, ' '));
  // The 79 passed in colours only the frame; the inside gets 49.
  EXPECT_EQ(attr_at(23, 40), 49);

  // The shadow: attributes only, right of the window from its second row, and below it
  // from its third column.
  for (int r = 20; r <= 28; ++r)
    for (int c : {55, 56}) {
      EXPECT_EQ(attr_at(r, c), 8) << r << "," << c;
      // The low byte of a cell is its character, which must still be the fixture's letter.
      EXPECT_EQ(pc().video.at(r, c) & 0xFF, uint8_t('a' + (r * 7 + c) % 26));
    }
  for (int c = 28; c <= 54; ++c)
    EXPECT_EQ(attr_at(28, c), 8) << c;
  // Three cells just outside the shadow still hold row + column, the fixture's attribute.
  EXPECT_EQ(attr_at(19, 55), 19 + 55);
  EXPECT_EQ(attr_at(28, 27), 28 + 27);
  EXPECT_EQ(attr_at(29, 55), 29 + 55);

  manage_window(0, 0, 19, 26, 27, 54, 0);
  EXPECT_EQ(open_window_count(), 0);
  EXPECT_EQ(screen(), before_);
}

TEST_F(WindowTest, ScopedWindowClosesAtTheEndOfItsScopeOrWhenClosedEarly) {
  manage_window(0, 1, 19, 26, 27, 54, 79);
  const std::string with_underneath = screen();
  manage_window(0, 0, 19, 26, 27, 54, 0);
  {
    ScopedWindow window(19, 26, 27, 54, 79);
    EXPECT_EQ(screen(), with_underneath);
    EXPECT_EQ(open_window_count(), 1);
  }
  EXPECT_EQ(open_window_count(), 0);
  EXPECT_EQ(screen(), before_);

  {
    ScopedWindow window(19, 26, 27, 54, 79);
    window.close();
    EXPECT_EQ(screen(), before_);
    window.close();  // once only: an outer window stays open
  }
  EXPECT_EQ(open_window_count(), 0);

  // An exception passing through leaves the window as the program left it.
  try {
    ScopedWindow window(19, 26, 27, 54, 79);
    // The destructor runs during unwinding as well, so the count of 1 below shows that it tells
    // this exit from a normal end of scope.
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(open_window_count(), 1);
  EXPECT_EQ(screen(), with_underneath);
}

TEST_F(WindowTest, NestedWindowsCloseInReverseOrder) {
  manage_window(0, 1, 19, 26, 27, 54, 79);
  // Repaints the inside, so the second window, which overlaps columns 40 to 54, has to save what
  // is on screen now and not a freshly drawn window.
  paint_rect(19, 26, 27, 54, 79);
  std::string with_first = screen();
  manage_window(0, 1, 19, 40, 26, 68, 121);
  EXPECT_EQ(open_window_count(), 2);
  EXPECT_EQ(attr_at(20, 40), 121);
  manage_window(0, 0, 19, 40, 26, 68, 0);
  EXPECT_EQ(screen(), with_first);
  manage_window(0, 0, 19, 26, 27, 54, 0);
  EXPECT_EQ(screen(), before_);

  manage_window(0, 0, 19, 26, 27, 54, 0);  // none open: nothing happens
  EXPECT_EQ(open_window_count(), 0);
  EXPECT_EQ(screen(), before_);
}

TEST_F(WindowTest, WithoutAFrameTheBorderIsBlankInTheFill) {
  // A frame colour of 0 means no frame.
  manage_window(0, 1, 1, 25, 3, 55, 0);
  for (int c = 25; c <= 55; ++c) {
    EXPECT_EQ(char_at(1, c), ' ');
    EXPECT_EQ(attr_at(1, c), 49);
    EXPECT_EQ(attr_at(3, c), 49);
  }
  EXPECT_EQ(attr_at(2, 25), 49);
  manage_window(0, 0, 1, 25, 3, 55, 0);
  EXPECT_EQ(screen(), before_);
}

TEST_F(WindowTest, AnEleventhWindowIsCountedButNotDrawn) {
  for (int i = 0; i < 10; ++i)
    manage_window(0, 1, 1 + i, 1 + i, 5 + i, 20 + i, 79);
  std::string ten = screen();
  // Both calls raise the count to 12, so their two closings bring it back to 10 without taking a
  // drawn window off the screen.
  manage_window(0, 1, 30, 30, 40, 60, 79);
  manage_window(0, 1, 30, 30, 40, 60, 79);
  EXPECT_EQ(open_window_count(), 12);
  EXPECT_EQ(screen(), ten);
  manage_window(0, 0, 30, 30, 40, 60, 0);
  manage_window(0, 0, 30, 30, 40, 60, 0);
  EXPECT_EQ(open_window_count(), 10);
  EXPECT_EQ(screen(), ten);
  for (int i = 9; i >= 0; --i)
    manage_window(0, 0, 1 + i, 1 + i, 5 + i, 20 + i, 0);
  EXPECT_EQ(screen(), before_);
}

TEST_F(WindowTest, WindowsAtTheScreenEdgeAreClippedAndStillRestored) {
  manage_window(0, 1, 45, 70, 50, 80, 63);
  EXPECT_EQ(char_at(50, 80), '\xBC');
  EXPECT_EQ(attr_at(46, 70), 63);
  EXPECT_EQ(attr_at(46, 71), 49);
  manage_window(0, 0, 45, 70, 50, 80, 0);
  EXPECT_EQ(screen(), before_);

  set_screen_rows(25);
  before_ = screen();
  // With the right edge at column 79 only one shadow column fits, and the shadow row would be row
  // 26, below the screen.
  manage_window(0, 1, 20, 60, 25, 79, 63);
  manage_window(0, 0, 20, 60, 25, 79, 0);
  EXPECT_EQ(screen(), before_);
}

TEST_F(WindowTest, ClosingPutsBackTheAreaSavedAtOpening) {
  manage_window(0, 1, 19, 26, 27, 54, 79);
  manage_window(0, 0, 1, 1, 2, 2, 0);  // a caller's slip: the wrong rectangle
  EXPECT_EQ(screen(), before_);
}

class MessageBoxTest : public WindowTest {};

TEST_F(MessageBoxTest, ShowsTheBoxRingsAndPausesThreeSeconds) {
  // 20 ticks run out well before the 55 of the full pause.
  console_.set_patience_ticks(20);  // stop inside the pause to look at the box
  EXPECT_TRUE(
      run_until_exhausted([] { message_box3("    No Player's Found", "second", "third"); }));
  EXPECT_EQ(console_.bells(), 1);
  EXPECT_EQ(text_at(21, 27, 21), "    No Player's Found");
  EXPECT_EQ(attr_at(21, 31), 78);
  EXPECT_EQ(text_at(23, 27, 6), "second");
  EXPECT_EQ(attr_at(22, 40), 79);  // the whole rectangle painted 79
  EXPECT_EQ(char_at(19, 26), '\xC9');
  EXPECT_EQ(attr_at(19, 26), 79);
  EXPECT_EQ(attr_at(28, 40), 8);

  // The abandoned box is still open; close it and run one to its end.
  manage_window(0, 0, 19, 26, 27, 54, 0);
  ASSERT_EQ(screen(), before_);
  console_.set_patience_ticks(600);
  uint32_t t0 = pc().ticks();
  message_box3("a", "b", "c", 30);
  // The PC timer ticks about 18.2 times a second, so three seconds are 54.6 ticks, rounded up to
  // 55.
  EXPECT_EQ(pc().ticks() - t0, 55u);
  EXPECT_EQ(screen(), before_);
  EXPECT_EQ(open_window_count(), 0);
}

TEST_F(MessageBoxTest, AKeyEndsThePauseAndStaysInTheBuffer) {
  feed(Script().pause(5).key('k'));
  uint32_t t0 = pc().ticks();
  message_box({19, 40, 26, 68}, {{21, 42, "Player Added"}});
  // The key arrives after 5 ticks; a pause that ignored it would last far beyond 10.
  EXPECT_LT(pc().ticks() - t0, 10u);
  EXPECT_EQ(screen(), before_);
  ASSERT_EQ(pc().keyboard.size(), 1);
  EXPECT_EQ(pc().keyboard.peek()->code(), 'k');
}

}  // namespace
}  // namespace brackivo
