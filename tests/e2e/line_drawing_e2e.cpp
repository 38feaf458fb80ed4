// Frames and lines outside a UTF-8 locale: where the terminal's line drawing is a shift to
// its second character set (tmux, screen, a VT100), the program first makes that set the
// line-drawing one, at start and again when it goes on after a stop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <string>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

using std::chrono::milliseconds;

// What tmux-256color, screen and vt100 all give as enacs: G0 ASCII, G1 the line-drawing set.
constexpr char kEnableLineDrawing[] = "\x1b(B\x1b)0";
constexpr char kShiftOut = '\x0e';

LaunchOptions without_utf8(const char* term, const std::string& pool) {
  LaunchOptions o = in_pool(stocked_pool(pool));
  o.env.push_back({"TERM", term});
  o.env.push_back({"LC_ALL", std::nullopt});
  o.env.push_back({"LANG", "C"});
  return o;
}

// The title's frame (a double line) as the terminal shows it.
bool title_frame_drawn(const PtyProcess& p) {
  return p.cell(2, 3).utf8 == "\u250c" && p.cell(2, 4).utf8 == "\u2500" &&
         p.cell(3, 3).utf8 == "\u2502";
}

// The bytes from `from` on choose the line-drawing set before they first shift to it.
std::string shift_without_enable(const std::string& out, size_t from) {
  const size_t shift = out.find(kShiftOut, from);
  if (shift == std::string::npos) return "no line drawing sent";
  const size_t enable = out.find(kEnableLineDrawing, from);
  if (enable == std::string::npos || enable > shift)
    return "shift out at byte " + std::to_string(shift) + " before the set was chosen";
  return "";
}

// The state letter of /proc/PID/stat ('T' while stopped), or 0.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : 0;
}

class LineDrawingWithoutUtf8 : public ::testing::TestWithParam<const char*> {};

TEST_P(LineDrawingWithoutUtf8, TheSetIsChosenBeforeTheFirstShift) {
  PtyProcess p(without_utf8(GetParam(), std::string("acs-") + GetParam()));
  ASSERT_TRUE(p.wait_until([&] { return title_frame_drawn(p); })) << p.screen_dump();
  EXPECT_EQ(shift_without_enable(p.output(), 0), "");
  p.kill(SIGTERM);
  p.wait_exit();
}

INSTANTIATE_TEST_SUITE_P(Terminals, LineDrawingWithoutUtf8,
                         ::testing::Values("tmux-256color", "screen", "vt100"));

// A stop gives the terminal back as it was found; going on takes it again, chooses the set
// again and draws the whole screen.
TEST(LineDrawingWithoutUtf8Stop, StopAndContinueGiveBackAndTakeTheTerminal) {
  PtyProcess p(without_utf8("tmux-256color", "acs-stop"));
  ASSERT_TRUE(p.wait_until([&] { return title_frame_drawn(p); })) << p.screen_dump();
  p.up();  // ends the title's pause
  ASSERT_TRUE(p.wait_for_text(kMainMenuCaption)) << p.screen_dump();
  p.settle(milliseconds(300));

  p.kill(SIGTSTP);
  ASSERT_TRUE(p.wait_until([&] { return terminal_left_unrestored(p).empty(); }))
      << terminal_left_unrestored(p);
  // The terminal is given back just before the program stops itself: a SIGCONT sent in
  // between would come before the stop and leave it stopped for good.
  ASSERT_TRUE(p.wait_until([&] { return process_state(p.pid()) == 'T'; }));
  const size_t stopped_at = p.output().size();
  p.kill(SIGCONT);
  ASSERT_TRUE(p.wait_until([&] { return p.alt_screen() && p.screen_contains(kMainMenuCaption); }))
      << p.screen_dump();
  p.settle(milliseconds(300));
  EXPECT_EQ(p.mouse_mode(), VTERM_PROP_MOUSE_DRAG);
  EXPECT_EQ(shift_without_enable(p.output(), stopped_at), "");
  // Keys work again.
  p.down();
  p.settle(milliseconds(300));
  p.kill(SIGTERM);
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  EXPECT_EQ(terminal_left_unrestored(p), "");
}

}  // namespace
}  // namespace brackivo::e2e
