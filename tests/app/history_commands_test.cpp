// brackivo history and brackivo restore, run in the process on a pool with kept versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_list.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/history.h"
#include "store/pool_lock.h"
#include "support/command_run.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::CommandRun;
using testing::read_file_bytes;
using testing::TempFolder;

PlayerBracket player(const std::string& name) {
  PlayerBracket b;
  value_at(b, {1, 18, 2}) = name;
  return b;
}

TEST(HistoryCommands, ListTheVersionsAndPutOneBack) {
  TempFolder folder;
  CommandRun none = testing::run_command(run_history_command, {"history"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no earlier versions"), std::string::npos);

  ASSERT_TRUE(save_player_bracket(player("Ann")));
  ASSERT_TRUE(save_player_bracket(player("Bob")));
  const std::string both = read_file_bytes(kPlayersFile);
  ASSERT_TRUE(delete_player("Ann"));  // the mistake to take back
  BracketSlots results;
  ASSERT_TRUE(save_results(results));
  value_at(results, {1, 9, 1}) = "Duke";
  ASSERT_TRUE(save_results(results));

  CommandRun listed = testing::run_command(run_history_command, {"history"});
  EXPECT_EQ(listed.status, 0);
  auto versions = list_history();
  ASSERT_EQ(versions.size(), 3u);
  // Newest first within each file; one line a version.
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 3);
  EXPECT_NE(listed.out.find(versions[2].name + "  20"), std::string::npos) << listed.out;
  // Each version says what it holds and what restoring it undoes.
  EXPECT_NE(listed.out.find("  holds no teams and no winners; restore to undo the filling of 1 "
                            "place\n"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("  holds 2 players; restore to undo the removal of Ann\n"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("  holds 1 player; restore to undo the addition of Bob and the save "
                            "after it\n"),
            std::string::npos)
      << listed.out;
  EXPECT_LT(listed.out.find("removal of Ann"), listed.out.find("addition of Bob"));
  CommandRun only =
      testing::run_command(run_history_command, {"history", "--file", "PIKRATMS.DAT"});
  EXPECT_EQ(only.out, listed.out.substr(0, listed.out.find('\n') + 1));

  // The version to restore is the one whose line says it undoes the removal.
  const size_t undo = listed.out.find("restore to undo the removal of Ann");
  const size_t line = listed.out.rfind('\n', undo) + 1;
  const std::string with_ann_removed = listed.out.substr(line, listed.out.find(' ', line) - line);
  ASSERT_EQ(with_ann_removed, versions[1].name);
  // Refused while a copy of the program has the pool.
  {
    auto lock = PoolLock::try_take();
    ASSERT_TRUE(lock);
    CommandRun refused = testing::run_command(run_restore_command, {"restore", with_ann_removed});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("brackivo restore: the pool is open in process"), std::string::npos)
        << refused.err;
  }
  CommandRun restored = testing::run_command(run_restore_command, {"restore", with_ann_removed});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(read_file_bytes(kPlayersFile), both);
  EXPECT_EQ(list_history().size(), 4u);  // the restore is a save too

  EXPECT_EQ(
      testing::run_command(run_restore_command, {"restore", "PIKRAPLY.DAT.19990101T000000.000000Z"})
          .status,
      1);
  EXPECT_EQ(testing::run_command(run_restore_command, {"restore"}).status, 2);
  EXPECT_EQ(testing::run_command(run_restore_command, {"restore", "a", "b"}).status, 2);
  EXPECT_EQ(testing::run_command(run_history_command, {"history", "--bogus"}).status, 2);
  CommandRun help = testing::run_command(run_history_command, {"history", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("brackivo restore"), std::string::npos);
}

}  // namespace
}  // namespace brackivo
