// The real program started on a screen library it cannot use: the message it shows on its
// own screen is gone with the terminal's restore, so it must stay on standard error, and
// the exit status must say that the program failed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "e2e/pty_harness.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

// A library whose only screen is a one-row TITLE.
std::string title_only_library() {
  std::string b(7, 'L');
  auto word = [&](int v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
  };
  word(1);   // one screen
  word(26);  // the format tag
  b += std::string(10, '\0');
  word(14);  // the image right after the directory
  word(2);
  word(50 * 256);
  b += std::string("TITLE\0\0\0", 8);
  b += "\x01\x01\x01\x50";  // rows 1 to 1, columns 1 to 80, and no cells
  return b;
}

TEST(StartUpE2e, AMissingMainMenuIsToldOnStandardErrorAndTheProgramFails) {
  std::random_device rd;
  const fs::path pool =
      fs::temp_directory_path() /
      ("brackivo-start-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(pool);
  std::ofstream(pool / "NCAA.QSL", std::ios::binary) << title_only_library();

  LaunchOptions o;
  o.path = BRACKIVO_BINARY;
  o.working_dir = pool.string();
  PtyProcess p(o);
  ASSERT_TRUE(p.wait_for_text("MAINMENU is not in the library.")) << p.screen_dump();
  EXPECT_TRUE(p.alt_screen());
  auto status = p.wait_exit();
  ASSERT_TRUE(status.has_value()) << p.screen_dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  // Back on the normal screen, the message is still there to read.
  EXPECT_FALSE(p.alt_screen());
  EXPECT_TRUE(p.screen_contains("brackivo: MAINMENU is not in the library.")) << p.screen_dump();
  fs::remove_all(pool);
}

}  // namespace
}  // namespace brackivo::e2e
