// The payouts of the paid places, and their split among players tied for places.
#include "model/prizes.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

TEST(Prizes, TheSharesOrTheirPartOfThePotArePaid) {
  Prizes prizes;
  prizes.shares = {60, 30, 10};
  EXPECT_EQ(place_payouts(prizes, 12), (std::vector<double>{60, 30, 10}));
  prizes.fee = 5;
  // 12 players at 5: a pot of 60, split 60:30:10.
  EXPECT_EQ(place_payouts(prizes, 12), (std::vector<double>{36, 18, 6}));
  prizes.shares = {2, 1, 1};
  EXPECT_EQ(place_payouts(prizes, 4), (std::vector<double>{10, 5, 5}));
}

// The README's worked example: 60, 30 and 10 paid; two players tied for second share the
// second and third places' 40 (20 each); three tied for first share all 100; three tied for
// second share 40 among them, the fourth place paying nothing.
TEST(Prizes, PlayersTiedForPlacesShareTheirPayoutsEqually) {
  const std::vector<double> payouts = {60, 30, 10};
  EXPECT_DOUBLE_EQ(tied_payout(payouts, 1, 1), 60);
  EXPECT_DOUBLE_EQ(tied_payout(payouts, 2, 2), 20);
  EXPECT_DOUBLE_EQ(tied_payout(payouts, 1, 3), 100.0 / 3);
  EXPECT_DOUBLE_EQ(tied_payout(payouts, 2, 3), 40.0 / 3);
  EXPECT_DOUBLE_EQ(tied_payout(payouts, 3, 2), 5);
  EXPECT_DOUBLE_EQ(tied_payout(payouts, 4, 2), 0);
}

TEST(Prizes, FileLinesGoBackAndForth) {
  Prizes prizes;
  prizes.shares = {50, 33.5, 16.25};
  prizes.fee = 10;
  const std::vector<std::string> lines = prize_lines(prizes);
  EXPECT_EQ(lines, (std::vector<std::string>{"1\t50", "2\t33.5", "3\t16.25", "fee\t10"}));
  Prizes back;
  int places = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(prize_line_problem(line, places), "");
    places += is_place_line(line);
    take_prize_line(back, line);
  }
  EXPECT_EQ(back.shares, prizes.shares);
  EXPECT_EQ(back.fee, prizes.fee);
}

}  // namespace
}  // namespace brackivo
