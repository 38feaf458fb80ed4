#include "core/player_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data_files.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::TempFolder;
using testing::write_file_bytes;

std::string record(const std::string& name, const char* end, int values = kBracketValues) {
  std::string out = name + end;
  for (int i = 1; i <= values; ++i)
    out += " T" + std::to_string(i) + " " + end;
  return out;
}

// The reader that takes one record at a time must read every file as the whole-file reader
// of the players file does: the same records, names and values, place for place.
TEST(PlayerStream, ReadsEveryFileAsTheWholeFileReaderDoes) {
  const std::string two = record("Ann", "\r\n") + record("  Bob  ", "\r\n");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR LF", two},
      {"bare LF", record("Ann", "\n") + record("Bob", "\n")},
      {"bare CR", record("Ann", "\r") + record("Bob", "\r")},
      {"mixed, no last line end", record("Ann", "\n") + record("Bob", "\r\n").substr(0, 40)},
      {"a record cut short", two + record("Cy", "\r\n", 17)},
      {"NUL bytes and a line past 64 KB",
       record(std::string("N\0L", 3), "\r\n") + std::string(70000, 'x') + "\r\n" + two},
      {"one empty line", "\r\n"},
      {"blank lines only", "\r\n\r\n\n\r"},
      {"CR CR LF", "Ann\r\r\nB\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_file_bytes(kPlayersFile, c.bytes);
    auto whole = read_players();
    ASSERT_TRUE(whole);
    std::string name;
    PlayerBracket bracket;
    std::vector<PlayerRecord> streamed;
    EXPECT_EQ(read_players_in_turn(name, bracket,
                                   [&](int position) {
                                     EXPECT_EQ(position, int(streamed.size()) + 1);
                                     streamed.push_back({name, bracket});
                                     return true;
                                   }),
              PlayersRead::kRead);
    ASSERT_EQ(streamed.size(), whole->size());
    for (size_t i = 0; i < streamed.size(); ++i) {
      EXPECT_EQ(streamed[i].name, (*whole)[i].name) << i;
      EXPECT_TRUE(streamed[i].bracket == (*whole)[i].bracket) << i;
      std::string at_name;
      PlayerBracket at;
      ASSERT_TRUE(read_player_at(int(i) + 1, at_name, at));
      EXPECT_EQ(at_name, (*whole)[i].name);
      EXPECT_TRUE(at == (*whole)[i].bracket);
    }
  }
}

TEST(PlayerStream, NoFileNoRecordAPlaceBeyondTheFileAndStoppingEarly) {
  TempFolder folder;
  std::string name = "kept";
  PlayerBracket bracket;
  bracket.at(1, 1, 1) = "kept";
  int calls = 0;
  auto count = [&](int) { return ++calls, true; };
  EXPECT_EQ(read_players_in_turn(name, bracket, count), PlayersRead::kNoFile);
  write_file_bytes(kPlayersFile, "");
  EXPECT_EQ(read_players_in_turn(name, bracket, count), PlayersRead::kNoFile);
  EXPECT_EQ(calls, 0);

  write_file_bytes(kPlayersFile, record("Ann", "\r\n") + record("Bob", "\r\n"));
  EXPECT_FALSE(read_player_at(3, name, bracket));
  EXPECT_FALSE(read_player_at(0, name, bracket));
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(bracket.at(1, 1, 1), "kept");

  // Stopping at the first record leaves it in the buffer.
  EXPECT_EQ(read_players_in_turn(name, bracket, [](int) { return false; }), PlayersRead::kRead);
  EXPECT_EQ(name, "Ann");
  EXPECT_EQ(bracket.at(4, 18, 2), "T144");
}

}  // namespace
}  // namespace brackivo
