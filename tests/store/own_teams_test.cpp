#include "store/own_teams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/team_catalogue.h"
#include "model/team_names.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

TEST(OwnTeams, ANameCloseToABuiltInOneIsToldBesideIt) {
  const TeamCatalogue catalogue = make_team_catalogue();
  struct Case {
    const char *name, *near;
  };
  for (Case c : {Case{"KansasSt", "Kansas St"}, Case{"Kan sas St", "Kansas St"},
                 Case{"Gonzga", "Gonzaga"}, Case{"Vilanova", "Villanova"},
                 Case{"Iowa State", "Iowa St"}, Case{"Michigan State", "Mich State"},
                 Case{"East Tennessee State", "E Tenn St"}, Case{"Saint Mary's", "St Mary's"},
                 // Short names reach one character only; unrelated names nothing.
                 Case{"Drak", "Drake"}, Case{"Troy", ""}, Case{"Omaha", ""}, Case{"Bryant", ""},
                 Case{"Lipscomb", ""}, Case{"High Point", ""}, Case{"Wofford", ""}})
    EXPECT_EQ(near_builtin(catalogue, c.name), c.near) << c.name;
}

TEST(OwnTeams, TheFileKeepsOneNameALineAndGoesWithTheLastName) {
  testing::TempFolder folder;
  EXPECT_TRUE(load_own_teams().empty());
  ASSERT_TRUE(save_own_teams({"Omaha", "Troy"}));
  EXPECT_EQ(testing::read_file_bytes(kOwnTeamsFile), "Omaha\r\nTroy\r\n");
  // Read as the other files are: bare LF, outer blanks, blank lines; a double kept once.
  testing::write_file_bytes(kOwnTeamsFile, "  Omaha \n\nTroy\nOMAHA\nA name far too long\n");
  EXPECT_EQ(load_own_teams(), (std::vector<std::string>{"Omaha", "Troy", "A name far"}));
  ASSERT_TRUE(save_own_teams({}));
  EXPECT_FALSE(std::filesystem::exists(kOwnTeamsFile));
}

}  // namespace
}  // namespace brackivo
