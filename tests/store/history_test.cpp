// Every save keeps the version it replaces, as a second name of the same bytes, up to the
// bound; the versions can be listed, described and put back.
#include "store/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "model/region_names.h"
#include "model/scoring.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/history_description.h"
#include "store/own_teams.h"
#include "store/region_names_file.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

PlayerBracket bracket_of(const std::string& name, const std::string& pick) {
  PlayerBracket b;
  for_each_place([&](int r, int s, int c) { value_at(b, {r, s, c}) = pick; });
  value_at(b, {1, 18, 2}) = name;
  return b;
}

TEST(History, EachSaveKeepsTheFileItReplacesWithoutACopy) {
  TempFolder folder;
  ASSERT_TRUE(save_player_bracket(bracket_of("Ann", "Duke")));
  EXPECT_TRUE(list_history().empty());  // the first save replaced nothing
  const std::string first = read_file_bytes(kPlayersFile);
  struct stat before;
  ASSERT_EQ(::stat(pool_path(kPlayersFile).c_str(), &before), 0);

  ASSERT_TRUE(save_player_bracket(bracket_of("Bob", "Iowa")));
  ASSERT_TRUE(delete_player("Ann"));
  auto versions = list_history();
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].file, kPlayersFile);
  EXPECT_LT(versions[0].name, versions[1].name);  // oldest first
  // The kept version is the very file that was replaced: same inode, same bytes.
  struct stat kept;
  ASSERT_EQ(::stat(pool_path(history_path(versions[0].name)).c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino);
  EXPECT_EQ(read_file_bytes(history_path(versions[0].name)), first);

  // Each version says what it holds and what putting it back takes back: the save that
  // replaced it and every later one.
  EXPECT_EQ(describe_versions(kPlayersFile, versions),
            (std::vector<std::string>{
                "holds 1 player; restore to undo the addition of Bob and the save after it",
                "holds 2 players; restore to undo the removal of Ann"}));

  // Deleting the last player removes the file; that version is kept too.
  ASSERT_TRUE(delete_player("Bob"));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
  versions = list_history();
  ASSERT_EQ(versions.size(), 3u);
  EXPECT_EQ(describe_versions(kPlayersFile, versions)[2],
            "holds 1 player; restore to undo the removal of Bob");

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
  value_at(table, {1, 1, 1}) = "Duke";
  ASSERT_TRUE(save_results(table));
  value_at(table, {1, 9, 1}) = "Duke";
  value_at(table, {1, 9, 2}) = "Iowa";
  value_at(table, {1, 1, 1}) = "";
  ASSERT_TRUE(save_results(table));
  auto versions = list_history();
  ASSERT_EQ(versions.size(), 1u);
  // save_results writes "" as one blank, which reads back as an empty place.
  EXPECT_EQ(describe_versions(kResultsFile, versions),
            std::vector<std::string>{"holds 1 of the 64 teams and no winners; restore to undo the "
                                     "filling of 2 places and the clearing of 1 place"});

  for (int i = 0; i < kHistoryVersionsKept + 5; ++i) {
    value_at(table, {2, 1, 1}) = "T" + std::to_string(i);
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

// The descriptions from versions written by hand: each case a file's versions, oldest
// first, and the file as it stands now ("" for no file).
TEST(History, EachVersionSaysWhatItHoldsAndWhatRestoringItUndoes) {
  auto record = [](const std::string& name, const std::string& pick, const char* end = "\r\n") {
    std::string out = name + end;
    for (int i = 0; i < kBracketValues; ++i)
      out += pick + end;
    return out;
  };
  std::string many;
  for (int i = 1; i <= 8; ++i)
    many += record("P" + std::to_string(i), "x");
  struct Case {
    const char* what;
    const char* file;
    std::vector<std::string> versions;
    std::string now;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"brackets changed, a name twice (its first record counts), blanks around values",
       kPlayersFile,
       {record("Ann", "Duke") + record("Bob", "Iowa") + record("Ann", "Ohio")},
       record("Ann", " Duke ") + record("Bob", "Utah") + record("Ann", "Duke"),
       {"holds 3 players; restore to undo the change to Bob's bracket"}},
      {"two brackets changed and a player added, then a save of the same bytes with LF ends",
       kPlayersFile,
       {record("Ann", "a") + record("Bob", "b"),
        record("Ann", "A") + record("Bob", "B") + record("Cy", "c")},
       record("Ann", "A", "\n") + record("Bob", "B", "\n") + record("Cy", "c", "\n"),
       {"holds 2 players; restore to undo the addition of Cy, the changes to the brackets of Ann "
        "and Bob and the save after it",
        "holds 3 players; restore to undo a save that changed nothing"}},
      {"many removed at once, a record cut short",
       kPlayersFile,
       {many, record("P1", "x") + "P9\r\nx\r\n"},
       "",
       {"holds 8 players; restore to undo the removal of P2, P3, P4, P5, P6 and 2 more, the "
        "addition of P9 and the save after it",
        "holds 2 players; restore to undo the removal of P1 and P9"}},
      {"results: the field whole, winners changed",
       kResultsFile,
       {[] {
         std::string out;
         for_each_place([&](int, int s, int) {
           out += (s <= 8 ? "T" : s == 9 ? "W" : " ") + std::string("\r\n");
         });
         return out;
       }()},
       [] {
         std::string out;
         for_each_place([&](int, int s, int) {
           out += (s <= 8 ? "T" : s == 9 ? "V" : s == 10 ? "W" : "") + std::string("\r\n");
         });
         return out;
       }(),
       {"holds the field and 8 winners; restore to undo the filling of 8 places and the change to "
        "8 places"}},
      {"the pool's own teams",
       kOwnTeamsFile,
       {"Omaha\r\n"},
       "Omaha\r\nZags\r\n",
       {"holds 1 of the pool's own teams; restore to undo the change to the pool's own teams"}},
      {"the regions renamed",
       kRegionNamesFile,
       {"East\r\nWest\r\nSouth\r\nMidwest\r\n"},
       "South\r\nEast\r\nWest\r\nMidwest\r\n",
       {"holds the regions East, West, South and Midwest; restore to undo the renaming of the "
        "regions"}},
      {"the same values under bare CR ends, a long name, and a last line without its end; "
       "then one pick changed in a record of long lines",
       kPlayersFile,
       {record("Ann", "Duke", "\r") + record(std::string(1100, 'N'), "x"),
        [&] {
          std::string text = record("Ann", "Duke") + record(std::string(1030, 'N'), "x");
          text.pop_back();
          text.pop_back();
          return text;
        }()},
       record("Ann", "Duke") + record(std::string(1024, 'N'), std::string(70, 'x')),
       {"holds 2 players; restore to undo a save that changed nothing and the save after it",
        "holds 2 players; restore to undo the change to " + std::string(1024, 'N') + "'s bracket"}},
      {"files shorter than a record",
       kPlayersFile,
       {"Ann\r\n"},
       "Bo\n",
       {"holds 1 player; restore to undo the removal of Ann and the addition of Bo"}},
      {"scores",
       kScoresFile,
       {"Ann  3\r\nBob  1\r\n"},
       "Ann  5\r\nBob  1\r\n",
       {"holds the scores of 2 players; restore to undo the score calculation after it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    fs::create_directory(pool_path(kHistoryFolder));
    std::vector<HistoryVersion> versions;
    for (size_t i = 0; i < c.versions.size(); ++i) {
      const std::string name =
          std::string(c.file) + ".2026122" + std::to_string(i) + "T000000.000000Z";
      write_file_bytes(history_path(name), c.versions[i]);
      versions.push_back(*find_history_version(name));
    }
    if (!c.now.empty()) write_file_bytes(c.file, c.now);
    EXPECT_EQ(describe_versions(c.file, versions), c.texts);
  }
}

TEST(History, AVersionThatCannotBeReadIsSaidSo) {
  TempFolder folder;
  fs::create_directory(pool_path(kHistoryFolder));
  const std::string older = std::string(kPlayersFile) + ".20261220T000000.000000Z";
  const std::string newer = std::string(kPlayersFile) + ".20261221T000000.000000Z";
  write_file_bytes(history_path(older), "Ann\r\n");
  fs::create_directory(pool_path(history_path(newer)));  // no file: a folder of that name
  HistoryVersion unreadable{newer, kPlayersFile, 0, 0};
  EXPECT_EQ(describe_versions(kPlayersFile, {*find_history_version(older), unreadable}),
            (std::vector<std::string>{"holds 1 player; the version after it cannot be read",
                                      "cannot be read"}));
}

}  // namespace
}  // namespace brackivo
