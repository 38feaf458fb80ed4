#include "store/bracket_places.h"

#include <gtest/gtest.h>

#include <set>

#include "model/round_rules.h"
#include "store/data_files.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

std::string place_name(int r, int s, int c) {
  return std::to_string(r) + "-" + std::to_string(s) + "-" + std::to_string(c);
}

// Every place of the grid holds a value of its own, and each of the bracket's values stands
// where the game table, the field's order and the files put it.
TEST(BracketPlaces, EveryPlaceIsOneValueOfTheBracket) {
  Bracket b;
  for_each_place([&](int r, int s, int c) { value_at(b, {r, s, c}) = place_name(r, s, c); });
  std::set<std::string> seen;
  for_each_value(b, [&](const std::string& v) { EXPECT_TRUE(seen.insert(v).second) << v; });
  EXPECT_EQ(seen.size(), size_t(kBracketValues));

  for (int t = 0; t < kFieldTeams; ++t) {
    const GamePlace p = team_place(t);
    EXPECT_EQ(b.team[size_t(t)], place_name(p.region, p.slot, p.column)) << t;
  }
  for (const Game& g : games()) {
    EXPECT_EQ(b.winner[size_t(g.index)], place_name(g.place.region, g.place.slot, g.place.column));
    for (int side = 0; side < 2; ++side) {
      const GamePlace& f = g.feeders[size_t(side)];
      EXPECT_EQ(entrant(b, g, side), place_name(f.region, f.slot, f.column)) << g.label;
    }
  }
  EXPECT_EQ(b.player_name, "1-18-2");
  const UnfilledValues& u = b.unfilled;
  EXPECT_EQ(u.beside_regional_final[0], "1-16-2");
  EXPECT_EQ(u.beside_regional_final[3], "4-16-2");
  EXPECT_EQ(u.semi_final_row[0], "2-17-1");
  EXPECT_EQ(u.semi_final_row[5], "4-17-2");
  EXPECT_EQ(u.final_row[1], "2-18-2");
  EXPECT_EQ(u.final_row[4], "4-18-1");
}

// A hand-edited results file with text where no game stands: the places keep it through a
// read and a write, and entering a round again blanks those beside the rounds it clears.
TEST(BracketPlaces, ValuesWhereNoGameStandsComeBackFromAReadAndAWrite) {
  TempFolder folder;
  std::string bytes;
  for_each_place([&](int r, int s, int c) {
    const bool unfilled = (s == 16 && c == 2) || (r > 1 && s >= 17);
    bytes += (unfilled ? "odd " + place_name(r, s, c) : std::string(" ")) + "\r\n";
  });
  write_file_bytes(kResultsFile, bytes);
  BracketSlots table;
  load_results(table);
  ASSERT_TRUE(save_results(table));
  EXPECT_EQ(read_file_bytes(kResultsFile), bytes);

  clear_later_rounds(table, 4);
  EXPECT_EQ(value_at(table, {2, 17, 1}), " ");
  EXPECT_EQ(value_at(table, {1, 16, 2}), "odd 1-16-2");
  EXPECT_EQ(value_at(table, {3, 18, 2}), "odd 3-18-2");
}

}  // namespace
}  // namespace brackivo
