#include "model/game_results.h"

#include <gtest/gtest.h>

#include "rounds/round_fixture.h"
#include "store/bracket_places.h"

namespace brackivo {
namespace {

using testing::fill_field;
using testing::fill_rounds;

TEST(GameResults, TheNationalGamesFollowTheRegionsChampionsToTheFinal) {
  Bracket results;
  fill_field(results);
  fill_rounds(results, 4);
  const RegionNames none;
  // EAST's champion meets SOUTH's, WEST's meets MID's; the winners meet in the final.
  GameResult r = record_win(results, "s1", none);
  ASSERT_TRUE(r.recorded) << r.refusal;
  EXPECT_EQ(r.recorded->game->label, "SEMI EAST-SOUTH");
  EXPECT_EQ(r.recorded->loser, "E1");
  EXPECT_EQ(record_win(results, "S1", none).refusal,
            "S1's next opponent is not known yet (the winner of SEMI WEST-MID)");
  ASSERT_TRUE(record_win(results, "M1", none).recorded);
  r = record_win(results, "S1", none);
  ASSERT_TRUE(r.recorded);
  EXPECT_EQ(r.recorded->game->label, "FINAL");
  EXPECT_EQ(value_at(results, {1, 18, 1}), "S1");
  EXPECT_EQ(record_win(results, "S1", none).refusal, "S1 has won the final already");
  EXPECT_EQ(record_win(results, "M1", none).refusal, "M1 is out: S1 won FINAL against it");

  // E1 won its semi-final after all: S1's final goes, M1's semi-final stays.
  r = correct_win(results, "E1");
  ASSERT_TRUE(r.recorded);
  EXPECT_EQ(r.recorded->game->label, "SEMI EAST-SOUTH");
  ASSERT_EQ(r.recorded->cleared.size(), 1u);
  EXPECT_EQ(r.recorded->cleared[0]->label, "FINAL");
  EXPECT_EQ(value_at(results, {1, 17, 1}), "E1");
  EXPECT_EQ(value_at(results, {1, 17, 2}), "M1");
  EXPECT_EQ(value_at(results, {1, 18, 1}), " ");
  EXPECT_EQ(correct_win(results, "M1").refusal,
            "M1 has lost no game on file: there is nothing to correct");
}

}  // namespace
}  // namespace brackivo
