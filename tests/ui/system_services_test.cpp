/*
 * Checks adapter detection, the mouse calls, the timing calls and a list helper against a
 * simulated PC. The adapter code and the mouse state live in the shared machine behind pc(), so
 * the order of calls inside a test matters: a detected code stays until it is cleared, and the
 * pointer can be shown only after a reset. Time runs on a virtual clock, which lets the tests
 * compare exact tick counts.
 */
#include "ui/system_services.h"

#include <gtest/gtest.h>

#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::PcTest;

class SystemServicesTest : public PcTest {};

TEST_F(SystemServicesTest, AdapterCodeFollowsTheConsoleAndIsCached) {
  EXPECT_EQ(detect_adapter(), 7);
  EXPECT_EQ(pc().adapter_code, 7);
  console_.set_colour(false);  // a later change of the console is not probed again
  EXPECT_EQ(detect_adapter(), 7);

  // Zero means not probed yet, so the next call looks at the console again and now finds it
  // without colour.
  pc().adapter_code = 0;
  EXPECT_EQ(detect_adapter(), 6);
}

TEST_F(SystemServicesTest, MouseResetFindsTheDriverAndPointerNests) {
  mouse_show();  // before the reset: no effect
  EXPECT_EQ(pc().mouse.hide_level, 1);
  EXPECT_EQ(mouse_reset(), -1);
  EXPECT_TRUE(pc().mouse_present);
  // The pointer moves in steps of 8 per text row, so the last of 50 rows is 49 * 8 = 392.
  EXPECT_EQ(pc().mouse.max_y, 49 * 8);
  mouse_show();
  EXPECT_EQ(pc().mouse.hide_level, 0);
  mouse_show();  // cannot be shown "twice"
  EXPECT_EQ(pc().mouse.hide_level, 0);
  mouse_hide();
  mouse_hide();
  EXPECT_EQ(pc().mouse.hide_level, 2);
}

TEST_F(SystemServicesTest, WithoutADriverTheMouseCallsDoNothing) {
  pc().mouse.installed = false;
  EXPECT_EQ(mouse_reset(), 0);
  EXPECT_TRUE(pc().mouse_reset_done);
  EXPECT_FALSE(pc().mouse_present);
  mouse_hide();
  EXPECT_EQ(pc().mouse.hide_level, 1);
}

TEST_F(SystemServicesTest, WaitsTakeTheirTicksOnTheVirtualClock) {
  uint32_t t0 = read_ticks();
  wait_ticks(0);
  wait_ticks(-3);
  // A tone of 20 takes no time in spite of its 50 ticks, while 440 below lasts its full 3.
  play_tone(20, 50);
  delay_units(0, calibrate_delay());
  EXPECT_EQ(read_ticks(), t0 + 1);  // only the calibration waited, for one tick boundary

  uint32_t t1 = read_ticks();
  wait_ticks(5);
  EXPECT_EQ(read_ticks(), t1 + 5);
  play_tone(440, 3);
  EXPECT_EQ(read_ticks(), t1 + 8);

  uint64_t before = pc().now_ns();
  delay_units(44, calibrate_delay());
  uint64_t after = pc().now_ns();
  // 44 units are one tick (about 54.9 ms) after the wait for the boundary.
  EXPECT_GE(after - before, 54'900'000u);
  EXPECT_LE(after - before, 2 * 55'000'000u);
}

TEST_F(SystemServicesTest, PauseEndsAtItsTicksOrAtAKeyThatStaysInTheBuffer) {
  uint32_t t0 = read_ticks();
  pause_ticks_or_key(55);
  EXPECT_EQ(read_ticks() - t0, 55u);

  feed(Script().pause(10).key('q'));
  uint32_t t1 = read_ticks();
  pause_ticks_or_key(55);
  EXPECT_LT(read_ticks() - t1, 12u);
  ASSERT_EQ(pc().keyboard.size(), 1);
  EXPECT_EQ(pc().keyboard.peek()->code(), 'q');
}

// The result is a position counted from the first place asked for, not an index: from 1, "B" is
// third; from 2, it is second. Starting at -1, the place before the list counts as empty and "A"
// is again third.
TEST(LastFilledItem, CountsFromTheFirstAndTreatsPlacesBeyondTheListAsEmpty) {
  std::vector<std::string> items = {"x", "A", "", "B", "", ""};
  EXPECT_EQ(last_filled_item(items, 1, 5), 3);
  EXPECT_EQ(last_filled_item(items, 2, 4), 2);
  EXPECT_EQ(last_filled_item({"", "", "", "", ""}, 0, 5), 0);
  EXPECT_EQ(last_filled_item(items, 4, 10), 0);  // beyond the list counts as empty
  EXPECT_EQ(last_filled_item(items, -1, 3), 3);
  EXPECT_EQ(last_filled_item(items, 0, 0), 0);
}

}  // namespace
}  // namespace brackivo
