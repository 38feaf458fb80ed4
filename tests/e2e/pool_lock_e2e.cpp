// Two copies of the real program on one pool folder: the second is told which process has
// the pool and may open it read-only, where every save is refused and nothing is written;
// without a terminal to ask on it ends at once; a holder killed with SIGKILL leaves no lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::unique_ptr<PtyProcess> start(const fs::path& pool) {
  LaunchOptions options;
  options.path = BRACKIVO_BINARY;
  options.working_dir = pool.string();
  return std::make_unique<PtyProcess>(options);
}

// The program started with standard input from /dev/null: its exit status and what it said.
std::pair<int, std::string> run_without_input(const fs::path& pool) {
  int out[2];
  if (::pipe(out) != 0) return {-1, ""};
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    if (::chdir(pool.c_str()) != 0) _exit(126);
    ::execl(BRACKIVO_BINARY, BRACKIVO_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(out[1]);
  std::string said;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) said.append(buffer, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

TEST(PoolLockE2e, ASecondCopyIsToldWhoHasThePoolAndCanOnlyRead) {
  const fs::path pool = fresh_pool("pool-lock");
  put_file(pool / "PIKRATMS.DAT", field_results_lf());
  auto first = start(pool);
  ASSERT_TRUE(first->wait_for_text(kMainMenuCaption)) << first->screen_dump();
  const std::string holder = "process " + std::to_string(first->pid()) + " of ";

  // Read-only: the question on the terminal, then the program, whose saves are refused.
  auto second = start(pool);
  ASSERT_TRUE(second->wait_for_text("Open it read-only (r) or quit (q)?")) << second->screen_dump();
  EXPECT_TRUE(second->screen_contains("brackivo: this pool is open in " + holder))
      << second->screen_dump();
  second->send("r\r");
  ASSERT_TRUE(choose(*second, kMainMenuCaption, kMainMenuBoxes, 2)) << second->screen_dump();
  ASSERT_TRUE(choose(*second, kUpdateMenuCaption, kUpdateMenuBoxes, 1)) << second->screen_dump();
  ASSERT_TRUE(walk_to(*second, kChooserCaption, kChooserBoxes, 5)) << second->screen_dump();
  second->enter();
  EXPECT_TRUE(second->wait_for_text("Pool is open read-only")) << second->screen_dump();
  EXPECT_TRUE(second->screen_contains("Bracket Was Not Saved"));
  second->kill(SIGTERM);
  EXPECT_TRUE(second->wait_exit().has_value());
  EXPECT_EQ(file_bytes(pool / "PIKRATMS.DAT"), field_results_lf());
  EXPECT_FALSE(fs::exists(pool / "PIKRATMS.TMP"));
  EXPECT_FALSE(fs::exists(pool / "history"));

  // Quit at the question, or no terminal to ask on: exit status 1 and one clear line.
  auto third = start(pool);
  ASSERT_TRUE(third->wait_for_text("Open it read-only (r) or quit (q)?"));
  third->send("q\r");
  auto ended = third->wait_exit();
  ASSERT_TRUE(ended.has_value());
  EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 1) << *ended;
  auto [status, said] = run_without_input(pool);
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("brackivo: this pool is open in " + holder), std::string::npos) << said;

  // The holder killed outright: the next copy opens the pool at once, for writing.
  first->kill(SIGKILL);
  ASSERT_TRUE(first->wait_exit().has_value());
  auto fourth = start(pool);
  ASSERT_TRUE(choose(*fourth, kMainMenuCaption, kMainMenuBoxes, 2)) << fourth->screen_dump();
  EXPECT_FALSE(fourth->screen_contains("read-only (r)"));
  ASSERT_TRUE(choose(*fourth, kUpdateMenuCaption, kUpdateMenuBoxes, 1)) << fourth->screen_dump();
  ASSERT_TRUE(walk_to(*fourth, kChooserCaption, kChooserBoxes, 5)) << fourth->screen_dump();
  fourth->enter();
  EXPECT_TRUE(
      fourth->wait_until([&] { return file_bytes(pool / "PIKRATMS.DAT") != field_results_lf(); }));
  fourth->kill(SIGTERM);
  fourth->wait_exit();
  fs::remove_all(pool);
}

}  // namespace
}  // namespace brackivo::e2e
