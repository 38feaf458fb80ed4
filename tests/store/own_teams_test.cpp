#include "store/own_teams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/team_catalogue.h"
#include "model/team_names.h"
#include "store/region_names_file.h"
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
  testing::write_file_bytes(kOwnTeamsFile, "  Omaha \n\nTroy\nOMAHA\n");
  EXPECT_EQ(load_own_teams(), (std::vector<std::string>{"Omaha", "Troy"}));
  ASSERT_TRUE(save_own_teams({}));
  EXPECT_FALSE(std::filesystem::exists(pool_path(kOwnTeamsFile)));
}

// What no save writes is no teams or regions file: it is refused with its line, and no name
// of it is taken (a name cut to fit, random bytes as names, a line dropped at a bound).
TEST(OwnTeams, AFileOfAnotherShapeIsRefusedWithItsLine) {
  testing::TempFolder folder;
  std::string many;
  for (int i = 0; i < kMaxOwnTeams + 1; ++i)
    many += "Team" + std::to_string(i) + "\r\n";
  struct Case {
    const char* file;
    std::string bytes;
    std::string said;
  } cases[] = {
      {kOwnTeamsFile, "Omaha\r\nA name far too long\r\n",
       "TEAMS.DAT line 2: \"A name far too long\" has 19 characters; a team's name has at most 10"},
      {kOwnTeamsFile, "Omaha\r\nTr\x1boy\r\n", "TEAMS.DAT line 2: a control character (code 27)"},
      {kOwnTeamsFile, "Omaha\r\n# a note\r\n",
       "TEAMS.DAT line 2: a team's name starts with a letter"},
      {kOwnTeamsFile, "Om\raha\r\n", "TEAMS.DAT line 1: a carriage return with no line feed"},
      {kOwnTeamsFile, many, "TEAMS.DAT line 301: the pool keeps at most 300 teams of its own"},
      {kRegionNamesFile, "South\r\nWest\r\nEast\r\nMidwest\r\nNorth\r\n",
       "REGIONS.DAT line 5: a regions file has 4 lines, this one more"},
      {kRegionNamesFile, "South\r\nWest Coast\r\n",
       "REGIONS.DAT line 2: \"West Coast\" a region's name is one word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::filesystem::remove(pool_path(kOwnTeamsFile));
    std::filesystem::remove(pool_path(kRegionNamesFile));
    testing::write_file_bytes(c.file, c.bytes);
    std::vector<std::string> teams{"stale"};
    RegionNames regions;
    regions.real[1] = "stale";
    const CheckedRead read =
        c.file == std::string(kOwnTeamsFile) ? read_own_teams(teams) : read_region_names(regions);
    EXPECT_EQ(read.problem.rfind(c.said, 0), 0u) << read.problem;
    EXPECT_TRUE(teams.empty() || c.file != std::string(kOwnTeamsFile));
    EXPECT_FALSE(regions.on_file() && c.file == std::string(kRegionNamesFile));
  }
  // A file that is there but cannot be read is said to be one, never taken for no names.
  std::filesystem::remove(pool_path(kRegionNamesFile));
  std::filesystem::create_directory(pool_path(kOwnTeamsFile));
  std::vector<std::string> teams;
  EXPECT_EQ(read_own_teams(teams).problem, "TEAMS.DAT is a folder, not a file");
}

}  // namespace
}  // namespace brackivo
