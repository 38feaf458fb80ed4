// The pool's lock between real processes: a second process is refused and told who holds
// it, a save made meanwhile writes nothing, and a holder killed with SIGKILL leaves no lock.
#include "store/pool_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "store/bracket_places.h"
#include "store/data_files.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

// A child process that takes the lock, says so through a pipe and then waits to be killed.
class LockHolder {
 public:
  LockHolder() {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      auto lock = PoolLock::try_take();
      char c = lock ? 'y' : 'n';
      (void)!::write(ready[1], &c, 1);
      ::alarm(30);  // never outlive a lost parent
      for (;;)
        ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    took_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { kill(SIGKILL); }
  void kill(int sig) {
    if (pid_ <= 0) return;
    ::kill(pid_, sig);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }
  bool took() const { return took_; }

 private:
  pid_t pid_ = -1;
  bool took_ = false;
};

TEST(PoolLock, OneProcessHoldsThePoolAndAKillLeavesNoStaleLock) {
  TempFolder folder;
  std::string players = "Ann\r\n";
  for (int i = 0; i < kBracketValues; ++i)
    players += "\r\n";
  write_file_bytes(kPlayersFile, players);
  LockHolder holder;
  ASSERT_TRUE(holder.took());

  LockRefusal refusal;
  EXPECT_FALSE(PoolLock::try_take(&refusal).has_value());
  EXPECT_TRUE(refusal.held_elsewhere);
  EXPECT_NE(refusal.why.find("process " + std::to_string(holder.pid()) + " of "), std::string::npos)
      << refusal.why;
  EXPECT_NE(refusal.why.find(", since 20"), std::string::npos) << refusal.why;

  // A save from this process while the other holds the pool is refused, and writes nothing.
  PlayerBracket bracket;
  value_at(bracket, {1, 18, 2}) = "Bob";
  SaveStatus status = save_player_bracket(bracket);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.message, "Pool open in another copy");
  EXPECT_EQ(read_file_bytes(kPlayersFile), players);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
  EXPECT_FALSE(fs::exists(pool_path("history")));

  holder.kill(SIGKILL);
  auto lock = PoolLock::try_take();
  ASSERT_TRUE(lock.has_value());
  EXPECT_TRUE(pool_lock_held());
  // Held here, every save goes through.
  EXPECT_TRUE(save_player_bracket(bracket));
  lock.reset();
  EXPECT_FALSE(pool_lock_held());
}

// The holder's lines replace whatever an earlier holder left, however long that was: much
// longer, as long (cut to length only when needed), shorter, or nothing.
TEST(PoolLock, TheHolderLinesReplaceWhateverWasLeft) {
  TempFolder folder;
  size_t own = 0;
  {
    auto lock = PoolLock::try_take(nullptr, "won");
    ASSERT_TRUE(lock);
    own = read_file_bytes("BRACKIVO.LCK").size();
  }
  ASSERT_GT(own, 4u);
  const std::string leftovers[] = {
      "99999999\nsomeone with a long name\nlong ago\nimport\n" + std::string(5000, 'x'),
      std::string(own, 'y'), std::string(own - 3, 'z'), ""};
  for (const std::string& leftover : leftovers) {
    write_file_bytes("BRACKIVO.LCK", leftover);
    auto lock = PoolLock::try_take(nullptr, "won");
    ASSERT_TRUE(lock);
    const std::string lines = read_file_bytes("BRACKIVO.LCK");
    EXPECT_EQ(lines.rfind(std::to_string(::getpid()) + "\n", 0), 0u) << lines;
    EXPECT_EQ(lines.size(), own) << lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.substr(lines.size() - 4), "won\n") << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4) << lines;
  }
}

TEST(PoolLock, ASaveWithoutTheProgramsLockTakesItForItself) {
  TempFolder folder;
  PlayerBracket bracket;
  value_at(bracket, {1, 18, 2}) = "Ann";
  ASSERT_TRUE(save_player_bracket(bracket));
  EXPECT_FALSE(pool_lock_held());  // let go again after the save
  LockHolder holder;
  EXPECT_TRUE(holder.took());
}

}  // namespace
}  // namespace brackivo
