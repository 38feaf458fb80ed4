#include "model/game_table.h"

#include <gtest/gtest.h>

#include <set>

namespace brackivo {
namespace {

TEST(GameTable, EveryGameFeedsTheNextAndThePointsAddUpToAPerfectBracket) {
  const auto& table = games();
  ASSERT_EQ(table.size(), size_t(kGames));
  int per_round[kRounds + 1] = {}, points = 0;
  std::set<int> positions;
  for (const Game& g : table) {
    ++per_round[g.round];
    points += g.points;
    EXPECT_EQ(&table[size_t(g.index)], &g);
    EXPECT_EQ(game_at(g.place), &g) << g.label;
    EXPECT_TRUE(positions.insert(g.file_position).second) << g.label;
    EXPECT_EQ(g.region == 0, g.round >= 5) << g.label;
    for (size_t k = 0; k < 2; ++k) {
      // A first-round game's teams are starting places; any other's come from a game.
      EXPECT_EQ(g.feeder_game[k] < 0, g.round == 1) << g.label;
      if (g.feeder_game[k] < 0) continue;
      const Game& feeding = table[size_t(g.feeder_game[k])];
      EXPECT_EQ(feeding.place, g.feeders[k]) << g.label;
      EXPECT_EQ(feeding.round, g.round - 1) << g.label;
      EXPECT_EQ(feeding.next_game, g.index) << g.label;
    }
    EXPECT_EQ(g.next_game < 0, g.round == kRounds) << g.label;
  }
  EXPECT_EQ(per_round[1], 32);
  EXPECT_EQ(per_round[2], 16);
  EXPECT_EQ(per_round[3], 8);
  EXPECT_EQ(per_round[4], 4);
  EXPECT_EQ(per_round[5], 2);
  EXPECT_EQ(per_round[6], 1);
  EXPECT_EQ(points, 192);
}

TEST(GameTable, PlacesNoGameFillsHaveNoGame) {
  for (GamePlace p :
       {GamePlace{1, 8, 2}, GamePlace{1, 16, 2}, GamePlace{2, 17, 1}, GamePlace{1, 18, 2},
        GamePlace{0, 9, 1}, GamePlace{5, 9, 1}, GamePlace{1, 19, 1}, GamePlace{1, 9, 3}})
    EXPECT_EQ(game_at(p), nullptr) << p.region << "," << p.slot << "," << p.column;
}

TEST(GameTable, TheFilesOrderPutsTheNationalGamesAmongTheFirstRegionsPlaces) {
  const auto& order = games_in_file_order();
  ASSERT_EQ(order.size(), size_t(kGames));
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(games()[size_t(order[i - 1])].file_position, games()[size_t(order[i])].file_position);
  // EAST's 15 games, the two semi-finals and the final, then WEST R1 G1.
  EXPECT_EQ(games()[size_t(order[15])].label, "SEMI EAST-SOUTH");
  EXPECT_EQ(games()[size_t(order[17])].label, "FINAL");
  EXPECT_EQ(games()[size_t(order[18])].label, "WEST R1 G1");
  EXPECT_EQ(file_position(GamePlace{4, 18, 2}), kBracketValues - 1);
}

}  // namespace
}  // namespace brackivo
