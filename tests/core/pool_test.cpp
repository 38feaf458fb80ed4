#include "core/pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/bracket_layout.h"
#include "core/team_catalogue.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    files[e.path().filename().string()] = read_file_bytes(e.path());
  return files;
}

std::string record(const std::string& name, const std::string& first_value) {
  std::string out = name + "\r\n" + first_value + "\r\n";
  for (int i = 1; i < kBracketValues; ++i)
    out += " \r\n";
  return out;
}

// No machine is installed here: a pool that touched the screen or the keyboard would not
// get past its first call.
TEST(LoadPool, ReadsSettingsResultsAndPlayersAndWritesNothing) {
  TempFolder folder;
  write_file_bytes("BRACKIVO.CNF", "LaserJet\r\n");
  write_file_bytes("PIKRATMS.DAT", "Duke\r\nYale\r\n");
  write_file_bytes("PIKRAPLY.DAT", record("Ann  ", "Duke") + record("Bo", "Yale"));
  const auto before = folder_files(folder.path());

  const Pool pool = load_pool();

  EXPECT_EQ(pool.printer_line_suffix, "\r\n");
  EXPECT_EQ(pool.results.at(1, 1, 1), "Duke");
  EXPECT_EQ(pool.results.at(1, 1, 2), "Yale");
  EXPECT_EQ(pool.results.at(1, 2, 1), "");  // the file is short
  ASSERT_EQ(pool.players.size(), 2u);
  EXPECT_EQ(pool.players[0].name, "Ann");
  EXPECT_EQ(pool.players[1].bracket.at(1, 1, 1), "Yale");
  EXPECT_EQ(pool.catalogue, make_team_catalogue());
  EXPECT_EQ(pool.layout.row, make_bracket_layout().row);
  EXPECT_EQ(folder_files(folder.path()), before);
}

TEST(LoadPool, AnEmptyFolderGivesAnEmptyPool) {
  TempFolder folder;
  const Pool pool = load_pool();
  EXPECT_EQ(pool.printer_line_suffix, "");
  EXPECT_EQ(pool.results, BracketSlots());
  EXPECT_TRUE(pool.players.empty());
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace brackivo
