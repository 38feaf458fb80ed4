// A terminal of 80 x 24 (where most terminals open) shows the 80 x 50 screen through a
// window of its height that follows the lit box, a list's bar and the cursor, with a mark
// where more lies above or below; the mouse acts on the screen row under the window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

using std::chrono::milliseconds;

constexpr char kMoreAbove[] = "\u25b2";
constexpr char kMoreBelow[] = "\u25bc";

LaunchOptions small(const std::filesystem::path& pool, int rows = 24) {
  LaunchOptions o = in_pool(pool);
  o.rows = rows;
  return o;
}

bool more_above(const PtyProcess& p) {
  return p.cell(1, 80).utf8 == kMoreAbove;
}
bool more_below(const PtyProcess& p) {
  return p.cell(p.rows(), 80).utf8 == kMoreBelow;
}

// Waits for the text and for the screen to rest.
bool rested(PtyProcess& p, const char* text) {
  if (!p.wait_for_text(text)) return false;
  p.settle(milliseconds(300), milliseconds(8000));
  return true;
}

// The terminal row (1-based) of a row that holds the text, 0 when none shows.
int row_of(const PtyProcess& p, const std::string& text) {
  for (int r = 1; r <= p.rows(); ++r)
    if (p.row_text(r).find(text) != std::string::npos) return r;
  return 0;
}

TEST(SmallTerminal, TheMainMenuWorksThroughAWindowThatFollowsTheLitBox) {
  PtyProcess p(small(stocked_pool("small-menu")));
  ASSERT_TRUE(rested(p, kMainMenuCaption)) << p.screen_dump();
  EXPECT_FALSE(p.screen_contains("Please make"));
  EXPECT_TRUE(more_below(p)) << p.screen_dump();
  EXPECT_FALSE(more_above(p));
  // Down to the last box, which lies below the first window.
  for (int i = 0; i < 4; ++i) {
    p.down();
    p.settle(milliseconds(300));
  }
  EXPECT_TRUE(more_above(p)) << p.screen_dump();
  EXPECT_FALSE(p.screen_contains(kMainMenuCaption)) << "the window left the caption above";
  // The lit box is in the window: its corner in bright white.
  bool lit = false;
  for (int r = 1; r <= p.rows(); ++r)
    lit = lit || p.cell(r, 29).fg == 15;
  EXPECT_TRUE(lit) << p.screen_dump();
  p.enter();  // the last box leaves the program
  auto status = p.wait_exit();
  ASSERT_TRUE(status) << p.screen_dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(terminal_left_unrestored(p), "");
}

TEST(SmallTerminal, APressActsOnTheScreenRowUnderTheWindow) {
  PtyProcess p(small(stocked_pool("small-mouse")));
  ASSERT_TRUE(rested(p, kMainMenuCaption)) << p.screen_dump();
  for (int i = 0; i < 4; ++i) {
    p.down();
    p.settle(milliseconds(300));
  }
  ASSERT_TRUE(more_above(p)) << p.screen_dump();
  // The fourth box (screen rows 34-38, the print menu) where the window shows it.
  const int row = row_of(p, "Print Sheets");
  ASSERT_GT(row, 0) << p.screen_dump();
  ASSERT_LT(row, 34) << "the window stands below the screen's top";
  p.mouse_press(row, 40);
  p.mouse_release(row, 40);
  EXPECT_TRUE(rested(p, "PRINT SHEETS")) << p.screen_dump();
  p.kill(SIGTERM);
  p.wait_exit();
}

// A list taller than the window: its bar stays in view as it walks down.
TEST(SmallTerminal, WalkingDownAListScrollsTheWindow) {
  const auto pool = stocked_pool("small-list");
  put_file(pool / "PIKRAPLY.DAT", players_lf(30));
  PtyProcess p(small(pool, 14));
  ASSERT_TRUE(rested(p, kMainMenuCaption)) << p.screen_dump();
  p.down();
  p.settle(milliseconds(300));
  p.down();
  p.settle(milliseconds(300));
  p.enter();
  ASSERT_TRUE(rested(p, "Player 1 ")) << p.screen_dump();
  const int first = row_of(p, "Player 1 ");
  for (int i = 0; i < 17; ++i) {
    p.down();
    p.settle(milliseconds(150));
  }
  // The eighteenth line, the list's last row, shows with the bar on it; the first has gone
  // above the window.
  EXPECT_EQ(row_of(p, "Player 1 "), 0) << p.screen_dump();
  EXPECT_NE(first, 0);
  EXPECT_TRUE(more_above(p) && more_below(p)) << p.screen_dump();
  p.kill(SIGTERM);
  p.wait_exit();
}

TEST(SmallTerminal, NarrowerThan80ColumnsStillShowsTheNotice) {
  LaunchOptions o = small(stocked_pool("small-narrow"));
  o.cols = 79;
  PtyProcess p(o);
  EXPECT_TRUE(p.wait_for_text("Please make the terminal at least 80 columns wide."))
      << p.screen_dump();
  p.resize(24, 80);
  EXPECT_TRUE(p.wait_for_text(kMainMenuCaption)) << p.screen_dump();
  p.kill(SIGTERM);
  p.wait_exit();
}

}  // namespace
}  // namespace brackivo::e2e
