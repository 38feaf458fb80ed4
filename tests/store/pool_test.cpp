#include "store/pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "model/team_catalogue.h"
#include "store/bracket_places.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(pool_path(folder)))
    files[e.path().filename().string()] = read_file_bytes(e.path());
  return files;
}

std::string record(const std::string& name, const std::string& first_value) {
  std::string out = name + "\r\n" + first_value + "\r\n";
  for (int i = 1; i < kBracketValues; ++i)
    out += " \r\n";
  return out;
}

std::string results_file(const std::string& first, const std::string& second) {
  std::string out = first + "\r\n" + second + "\r\n";
  for (int i = 2; i < kBracketValues; ++i)
    out += " \r\n";
  return out;
}

// No machine is installed here: a pool that touched the screen or the keyboard would not
// get past its first call.
TEST(LoadPool, ReadsSettingsResultsAndPlayersAndWritesNothing) {
  TempFolder folder;
  write_file_bytes("BRACKIVO.CNF", "LaserJet\r\n");
  write_file_bytes("PIKRATMS.DAT", results_file("Duke", "Yale"));
  write_file_bytes("PIKRAPLY.DAT", record("Ann  ", "Duke") + record("Bo", "Yale"));
  const auto before = folder_files(folder.path());

  Pool pool;
  const PoolReading reading = load_pool(pool);

  EXPECT_EQ(reading.problem, "");
  EXPECT_TRUE(reading.results_found);
  EXPECT_TRUE(reading.players_found);
  EXPECT_EQ(pool.printer_line_suffix, "\r\n");
  EXPECT_EQ(value_at(pool.results, {1, 1, 1}), "Duke");
  EXPECT_EQ(value_at(pool.results, {1, 1, 2}), "Yale");
  EXPECT_EQ(value_at(pool.results, {1, 2, 1}), "");
  ASSERT_EQ(pool.players.size(), 2u);
  EXPECT_EQ(pool.players[0].name, "Ann");
  EXPECT_EQ(value_at(pool.players[1].bracket, {1, 1, 1}), "Yale");
  EXPECT_EQ(pool.catalogue, make_team_catalogue());
  EXPECT_EQ(folder_files(folder.path()), before);
}

TEST(LoadPool, AnEmptyFolderGivesAnEmptyPool) {
  TempFolder folder;
  Pool pool;
  const PoolReading reading = load_pool(pool);
  EXPECT_EQ(reading.problem, "");
  EXPECT_FALSE(reading.results_found);
  EXPECT_FALSE(reading.players_found);
  EXPECT_EQ(pool.printer_line_suffix, "");
  EXPECT_EQ(pool.results, BracketSlots());
  EXPECT_TRUE(pool.players.empty());
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The commands see every record, not the 100 the full-screen lists show.
TEST(LoadPool, HoldsEveryPlayerOnFile) {
  TempFolder folder;
  std::string players;
  for (int i = 1; i <= 250; ++i)
    players += record("P" + std::to_string(i), "");
  write_file_bytes("PIKRATMS.DAT", results_file("Duke", "Yale"));
  write_file_bytes("PIKRAPLY.DAT", players);
  Pool pool;
  EXPECT_EQ(load_pool(pool).problem, "");
  ASSERT_EQ(pool.players.size(), 250u);
  EXPECT_EQ(pool.players.back().name, "P250");
}

// What is no results file or no players file is said with the file and the line, and
// nothing of it is taken as data.
TEST(LoadPool, RefusesFilesThatAreNotTheirKind) {
  std::string passwd;
  for (int i = 0; i < 40; ++i)
    passwd += "user" + std::to_string(i) + ":x:" + std::to_string(1000 + i) + ":/home:/bin/sh\n";
  const std::string whole = results_file("Duke", "Yale");
  struct Case {
    const char* what;
    std::string results, players, problem;
  } cases[] = {
      {"a password file", passwd, "",
       "PIKRATMS.DAT line 40: the file ends here, after 40 lines; a results file has 144 lines"},
      {"one line too many", whole + "Rice\r\n", "",
       "PIKRATMS.DAT line 145: a results file has 144 lines, this one more"},
      {"a NUL byte", std::string("Du\0ke\r\n", 7) + whole.substr(6), "",
       "PIKRATMS.DAT line 1: a NUL byte: this is no text file"},
      {"a carriage return inside a value", whole, record("Play\rer01", ""),
       "PIKRAPLY.DAT line 1: a carriage return with no line feed after it ends this line in "
       "the middle of a value"},
      {"a record cut short", whole, record("Ann", "") + "Bob\r\nDuke\r\n",
       "PIKRAPLY.DAT line 146: the record that starts here is cut short: the file ends 2 lines "
       "into it, and a record has 145 lines"},
      {"a line too long", whole, record(std::string(1500, 'x'), ""),
       "PIKRAPLY.DAT line 1: longer than 1024 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_file_bytes("PIKRATMS.DAT", c.results);
    if (!c.players.empty()) write_file_bytes("PIKRAPLY.DAT", c.players);
    Pool pool;
    const PoolReading reading = load_pool(pool);
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_TRUE(pool.players.empty());
  }
}

TEST(LoadPool, SaysWhatIsWrongWithAFileThatCannotBeRead) {
  TempFolder folder;
  fs::create_directory(pool_path("PIKRATMS.DAT"));
  Pool pool;
  EXPECT_EQ(load_pool(pool).problem, "PIKRATMS.DAT is a folder, not a file");
  fs::remove(pool_path("PIKRATMS.DAT"));
  write_file_bytes("PIKRATMS.DAT", results_file("Duke", "Yale"));
  fs::create_directory(pool_path("PIKRAPLY.DAT"));
  EXPECT_EQ(load_pool(pool).problem, "PIKRAPLY.DAT is a folder, not a file");
}

}  // namespace
}  // namespace brackivo
