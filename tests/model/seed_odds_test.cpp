#include "model/seed_odds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace brackivo {
namespace {

// The README's table of the seed model: every row is what the model gives, and the table
// has the first round's eight pairings at least.
TEST(SeedOdds, TheReadmeTableIsTheModel) {
  std::ifstream readme(std::string(BRACKIVO_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme);
  int rows = 0, first_round = 0;
  for (std::string line; std::getline(readme, line);) {
    int a = 0, b = 0, over_b = 0, over_sum = 0;
    double percent = 0;
    if (std::sscanf(line.c_str(), "| %d v %d | %d/%d | %lf%% |", &a, &b, &over_b, &over_sum,
                    &percent) != 5)
      continue;
    SCOPED_TRACE(line);
    ++rows;
    first_round += a + b == 17;
    EXPECT_EQ(over_b, b);
    EXPECT_EQ(over_sum, a + b);
    EXPECT_NEAR(seed_win_chance(a, b), double(b) / double(a + b), 1e-15);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", 100 * seed_win_chance(a, b));
    EXPECT_EQ(std::to_string(percent).substr(0, std::string(shown).size()), shown);
  }
  EXPECT_GE(rows, 8);
  EXPECT_EQ(first_round, 8);
}

TEST(SeedOdds, EachGameSumsToOneAndTheBetterTeamIsFavoured) {
  for (int a = 1; a <= 16; ++a)
    for (int b = 1; b <= 16; ++b) {
      EXPECT_NEAR(seed_win_chance(a, b) + seed_win_chance(b, a), 1.0, 1e-15);
      EXPECT_EQ(seed_win_chance(a, b) > 0.5, a < b) << a << " v " << b;
    }
  const struct {
    double a, b, chance;
  } ratings[] = {
      {10, 10, 0.5},
      {11, 0, 0.8413447460685429},  // one spread ahead: the normal distribution's share
      {0, 22, 0.0227501319481792},  // two behind
      {-3.5, -3.5 - 11 * 1.96, 0.9750021048517795},
  };
  for (const auto& r : ratings) {
    EXPECT_NEAR(rating_win_chance(r.a, r.b), r.chance, 1e-12) << r.a << " v " << r.b;
    EXPECT_NEAR(rating_win_chance(r.a, r.b) + rating_win_chance(r.b, r.a), 1.0, 1e-15);
  }
}

}  // namespace
}  // namespace brackivo
