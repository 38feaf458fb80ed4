// Every save keeps the version it replaces, as a second name of the same bytes, up to the
// bound; the versions can be listed, described and put back.
#include "core/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/data_files.h"
#include "core/scoring.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

PlayerBracket bracket_of(const std::string& name, const std::string& pick) {
  PlayerBracket b;
  for_each_place([&](int r, int s, int c) { b.at(r, s, c) = pick; });
  b.at(1, 18, 2) = name;
  return b;
}

TEST(History, EachSaveKeepsTheFileItReplacesWithoutACopy) {
  TempFolder folder;
  ASSERT_TRUE(save_player_bracket(bracket_of("Ann", "Duke")));
  EXPECT_TRUE(list_history().empty());  // the first save replaced nothing
  const std::string first = read_file_bytes(kPlayersFile);
  struct stat before;
  ASSERT_EQ(::stat(kPlayersFile, &before), 0);

  ASSERT_TRUE(save_player_bracket(bracket_of("Bob", "Iowa")));
  ASSERT_TRUE(delete_player("Ann"));
  auto versions = list_history();
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].file, kPlayersFile);
  EXPECT_LT(versions[0].name, versions[1].name);  // oldest first
  // The kept version is the very file that was replaced: same inode, same bytes.
  struct stat kept;
  ASSERT_EQ(::stat(history_path(versions[0].name).c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino);
  EXPECT_EQ(read_file_bytes(history_path(versions[0].name)), first);

  EXPECT_EQ(
      describe_change(kPlayersFile, history_path(versions[0].name), history_path(versions[1].name)),
      "added Bob");
  EXPECT_EQ(describe_change(kPlayersFile, history_path(versions[1].name), kPlayersFile),
            "removed Ann");

  // Deleting the last player removes the file; that version is kept too.
  ASSERT_TRUE(delete_player("Bob"));
  EXPECT_FALSE(fs::exists(kPlayersFile));
  versions = list_history();
  ASSERT_EQ(versions.size(), 3u);
  EXPECT_EQ(describe_change(kPlayersFile, history_path(versions[2].name), kPlayersFile),
            "file removed");

  // A restore is a save: the player deleted by mistake is back, and the restore itself can
  // be undone.
  ASSERT_TRUE(restore_version(versions[1]));
  EXPECT_EQ(read_players()->size(), 2u);
  ASSERT_TRUE(restore_version(versions[2]));
  EXPECT_EQ(read_players()->size(), 1u);
  EXPECT_EQ(list_history().size(), 4u);  // the removed file had no version to keep
}

TEST(History, ResultsChangesAreCountedAndTheBoundHolds) {
  TempFolder folder;
  BracketSlots table;
  table.at(1, 1, 1) = "Duke";
  ASSERT_TRUE(save_results(table));
  table.at(1, 9, 1) = "Duke";
  table.at(1, 9, 2) = "Iowa";
  table.at(1, 1, 1) = "";
  ASSERT_TRUE(save_results(table));
  auto versions = list_history();
  ASSERT_EQ(versions.size(), 1u);
  // save_results writes "" as one blank, which reads back as an empty place.
  EXPECT_EQ(describe_change(kResultsFile, history_path(versions[0].name), kResultsFile),
            "2 places filled, 1 place cleared");

  for (int i = 0; i < kHistoryVersionsKept + 5; ++i) {
    table.at(2, 1, 1) = "T" + std::to_string(i);
    ASSERT_TRUE(save_results(table));
  }
  versions = list_history();
  ASSERT_EQ(int(versions.size()), kHistoryVersionsKept);
  // The newest are the ones kept: the last kept version holds the next-to-last save.
  EXPECT_NE(read_file_bytes(history_path(versions.back().name))
                .find("T" + std::to_string(kHistoryVersionsKept + 3)),
            std::string::npos);
  EXPECT_FALSE(find_history_version("../" + versions[0].name).has_value());
  EXPECT_FALSE(find_history_version("NOTES.TXT.20261223T214007.123456Z").has_value());
  EXPECT_TRUE(find_history_version(versions[0].name).has_value());
}

}  // namespace
}  // namespace brackivo
