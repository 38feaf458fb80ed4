// Nothing is acted on that the user cannot see: a terminal that cannot show the program, or
// a screen library that shows nothing, is refused at start-up; keys typed while the size
// notice hides the screen do nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Runs the program to its end; the status and what it showed.
struct Refusal {
  int status = -1;
  std::string screen;
  bool alt_screen = true;
};
Refusal run_to_end(LaunchOptions options) {
  PtyProcess p(options);
  Refusal r;
  auto status = p.wait_exit(milliseconds(10000));
  if (!status) {
    p.kill(SIGKILL);
    return r;
  }
  r.status = *status;
  r.screen = p.screen_dump();
  r.alt_screen = p.alt_screen() || p.output().find("\x1b[?1049h") != std::string::npos;
  return r;
}

TEST(Unshowable, TerminalsThatCannotPlaceTheCursorAreRefused) {
  const fs::path pool = stocked_pool("refused-terminal");
  struct Case {
    const char* term;
    const char* says;
  } cases[] = {
      {"dumb", "cannot place the cursor"},
      {"no-such-terminal-type", "is not known here"},
  };
  for (const Case& c : cases) {
    LaunchOptions o = in_pool(pool);
    o.env.push_back({"TERM", c.term});
    Refusal r = run_to_end(o);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) << c.term << ": " << r.status;
    EXPECT_NE(r.screen.find(c.says), std::string::npos) << c.term << "\n" << r.screen;
    EXPECT_FALSE(r.alt_screen) << c.term;
  }
}

TEST(Unshowable, AScreenLibraryThatIsEmptyOrOfAnotherKindIsRefused) {
  for (const std::string& bytes :
       {std::string(), std::string("PIKRATMS\r\n", 10), std::string(4096, '\x1a')}) {
    const fs::path pool = stocked_pool("refused-library");
    put_file(pool / "NCAA.QSL", bytes);
    Refusal r = run_to_end(in_pool(pool));
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) << r.status;
    EXPECT_NE(r.screen.find("is not a screen library"), std::string::npos) << r.screen;
    EXPECT_FALSE(r.alt_screen);
    EXPECT_FALSE(fs::exists(pool / "SCORES.DAT"));
  }
}

TEST(Unshowable, KeysTypedWhileTheSizeNoticeShowsAreNotActedOn) {
  const fs::path pool = stocked_pool("blind-keys");
  LaunchOptions o = in_pool(pool);
  o.rows = 24;
  o.cols = 72;  // narrower than the screen: a shorter terminal shows it through a window
  PtyProcess p(o);
  ASSERT_TRUE(p.wait_for_text("Press q to quit.")) << p.screen_dump();
  // Down Down Enter would calculate the scores on the main menu.
  p.send("\x1b[B");
  p.settle(milliseconds(150));
  p.send("\x1b[B");
  p.settle(milliseconds(150));
  p.enter();
  p.settle(milliseconds(300));
  p.resize(50, 80);
  ASSERT_TRUE(p.wait_for_text(kMainMenuCaption)) << p.screen_dump();
  p.settle(milliseconds(300));
  EXPECT_EQ(lit_box(p, kMainMenuBoxes), 1) << p.screen_dump();
  EXPECT_FALSE(fs::exists(pool / "SCORES.DAT"));

  // Too small again, then the notice's own key: the program ends, the files untouched.
  p.resize(24, 72);
  ASSERT_TRUE(p.wait_for_text("Press q to quit.")) << p.screen_dump();
  p.send("q");
  auto status = p.wait_exit();
  ASSERT_TRUE(status) << p.screen_dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(terminal_left_unrestored(p), "");
  EXPECT_FALSE(fs::exists(pool / "SCORES.DAT"));
  EXPECT_EQ(file_bytes(pool / "PIKRAPLY.DAT"), players_lf(3));
  EXPECT_EQ(file_bytes(pool / "PIKRATMS.DAT"), field_results_lf());
}

}  // namespace
}  // namespace brackivo::e2e
