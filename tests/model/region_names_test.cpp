#include "model/region_names.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

TEST(RegionNames, GameLabelsTakeTheRealNamesAndKeepTheTablesOwnWithoutThem) {
  RegionNames none;
  RegionNames real;
  real.real = {"", "South", "East", "West", "Midwest"};
  struct Case {
    int game;
    const char *own, *named;
  };
  for (Case c :
       {Case{0, "EAST R1 G1", "South R1 G1"}, Case{14, "EAST R4", "South R4"},
        Case{23, "WEST R2 G1", "East R2 G1"}, Case{60, "SEMI EAST-SOUTH", "SEMI South-West"},
        Case{61, "SEMI WEST-MID", "SEMI East-Midwest"}, Case{62, "FINAL", "FINAL"}}) {
    EXPECT_EQ(game_label(games()[size_t(c.game)], none), c.own);
    EXPECT_EQ(game_label(games()[size_t(c.game)], real), c.named);
  }
  EXPECT_EQ(region_name(none, 3), "SOUTH");
  EXPECT_EQ(region_name(real, 3), "West");
}

// A pool whose names on file are the bracket's own sees every game under the table's label.
TEST(RegionNames, TheBracketsOwnNamesOnFileGiveTheTablesLabels) {
  RegionNames own;
  own.real = {"", "EAST", "WEST", "SOUTH", "MID"};
  for (const Game& g : games())
    EXPECT_EQ(game_label(g, own), g.label);
}

}  // namespace
}  // namespace brackivo
