/*
 * Checks how a 24-row window scrolls over a 50-row page and what it shows there. One Viewport is
 * carried through a walk of sights, so each expected top depends on the steps before it. The
 * second test then composes the window at the start, middle and end of the page.
 */
#include "platform/terminal_console_viewport.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

constexpr int kScreen = 50, kView = 24;

Video::Focus lit(int top, int bottom, int context_top, int context_bottom, uint32_t serial) {
  return {top, bottom, context_top, context_bottom, serial};
}

// Each step of a walk: what the window may follow, and where it then stands.
struct Step {
  const char* what;
  Viewport::Sight sight;
  int top;
};

TEST(Viewport, FollowsTheLitRowsTheCursorAndSmallChangesAsLittleAsItCan) {
  // Tops count the rows hidden above. Focus rows count from 1, so a box ending at 46 needs 46 - 24
  // = 22; cursor and change rows count from 0, so a change ending at 33 needs 34 - 24 = 10.
  const Step walk[] = {
      {"nothing yet", {}, 0},
      {"a box in view", {lit(10, 14, 10, 14, 1)}, 0},
      {"a box below", {lit(42, 46, 42, 46, 2)}, 22},
      {"a box above", {lit(18, 22, 18, 22, 3)}, 17},
      {"a small change in view", {lit(18, 22, 18, 22, 3), -1, 20, 21}, 17},
      {"a list that fits, shown whole", {lit(40, 40, 30, 46, 4)}, 22},
      {"its bar walking inside", {lit(44, 44, 30, 46, 5)}, 22},
      {"a list taller than the window: the bar", {lit(49, 49, 2, 50, 6)}, 25},
      {"the cursor", {lit(49, 49, 2, 50, 6), 3}, 3},
      {"a small change, the cursor hidden", {lit(49, 49, 2, 50, 6), -1, 30, 33}, 10},
      {"a change too large to follow", {lit(49, 49, 2, 50, 6), -1, 0, 49}, 10},
  };
  Viewport v;
  for (const Step& s : walk) {
    v.follow(s.sight, kScreen, kView);
    EXPECT_EQ(v.top(), s.top) << s.what;
  }
}

TEST(Viewport, MarksWhereMoreLiesAboveOrBelow) {
  std::vector<uint16_t> page(size_t(kScreen) * kColumns, make_cell('.', 7));
  std::vector<uint16_t> out;
  Viewport v;
  v.compose(page.data(), kScreen, kView, out);
  ASSERT_EQ(out.size(), size_t(kView) * kColumns);
  EXPECT_EQ(cell_char(out[kColumns - 1]), '.');
  EXPECT_EQ(cell_char(out.back()), 0x1F);
  v.follow({lit(30, 30, 30, 30, 1)}, kScreen, kView);
  v.compose(page.data(), kScreen, kView, out);
  EXPECT_EQ(cell_char(out[kColumns - 1]), 0x1E);
  EXPECT_EQ(cell_char(out.back()), 0x1F);
  // Row 50 gives top 50 - 24 = 26, the end of the page, so the corner cell keeps its dot.
  v.follow({lit(50, 50, 50, 50, 2)}, kScreen, kView);
  v.compose(page.data(), kScreen, kView, out);
  EXPECT_EQ(cell_char(out.back()), '.');
  // The page itself keeps its cells: the marks are the terminal's only.
  EXPECT_EQ(cell_char(page.back()), '.');
}

}  // namespace
}  // namespace brackivo
