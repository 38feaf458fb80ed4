#include "model/team_names.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/team_catalogue.h"
#include "model/team_other_names.h"
#include "platform/text_helpers.h"

namespace brackivo {
namespace {

std::vector<std::string> builtin_names() {
  const TeamCatalogue catalogue = make_team_catalogue();
  return {catalogue.begin() + 1, catalogue.end()};
}

// The 2025 field as the pool keeps it: built-in names and, for the rest, the pool's own.
const std::vector<std::string> kField2025 = {
    "Auburn",     "Mich State", "Iowa St",    "Texas A&M",  "Michigan",   "Miss",
    "Marquette",  "Louisville", "Creighton",  "Nw Mexico",  "N Carolina", "UC S Diego",
    "Yale",       "Lipscomb",   "Bryant",     "Alabama St", "Florida",    "St Johns",
    "Texas Tech", "Maryland",   "Memphis St", "Missouri",   "Kansas",     "Conn U",
    "Oklahoma",   "Arkansas",   "Drake",      "Colrdo St",  "Grnd Canyn", "NC Wilmgtn",
    "Omaha",      "Norfolk St", "Duke",       "Alabama",    "Wisconsin",  "Arizona",
    "Oregon",     "Brig Young", "St Mary's",  "Miss St",    "Baylor",     "Vanderbilt",
    "VCU",        "Liberty",    "Akron",      "Montana",    "Rbt Morris", "Mt St Mary",
    "Houston",    "Tennessee",  "Kentucky",   "Purdue",     "Clemson",    "Illinois",
    "UCLA",       "Gonzaga",    "Georgia",    "Utah St",    "Xavier Oh",  "McNeese St",
    "High Point", "Troy",       "Wofford",    "SIU Edwrds"};

TEST(TeamNames, EveryBuiltInTeamAndEachOfItsOtherNamesFindsThatTeamAndNoOther) {
  const std::vector<std::string> builtins = builtin_names();
  const TeamFinder finder(builtins);
  const std::set<std::string> known(builtins.begin(), builtins.end());
  // Each team's own name, in any letter case and with its key's freedoms, is that team: no
  // two built-in names share a key.
  std::map<std::string, std::string> keys;
  for (const std::string& team : builtins) {
    auto [other, fresh] = keys.emplace(team_name_key(team), team);
    EXPECT_TRUE(fresh) << team << " and " << other->second << " share a key";
    EXPECT_EQ(finder.find(team)->team, team);
  }
  // Each other name names a built-in team, reaches it through the whole list, and shares no
  // key with another team's name or other name: no name means two teams in any field.
  for (const OtherName& other : team_other_names()) {
    EXPECT_TRUE(known.count(other.builtin)) << other.name << " names " << other.builtin;
    auto found = finder.find(other.name);
    ASSERT_TRUE(found) << other.name;
    EXPECT_EQ(found->team, other.builtin) << other.name;
    EXPECT_EQ(found->rule, TeamMatchRule::other_name) << other.name;
    EXPECT_NE(upper_case(other.name), upper_case(other.builtin)) << "needless line: " << other.name;
    auto [earlier, fresh] = keys.emplace(team_name_key(other.name), other.builtin);
    EXPECT_TRUE(fresh || earlier->second == other.builtin)
        << other.name << " is also " << earlier->second;
  }
}

TEST(TeamNames, TheEverydayNamesOfThe2025FieldFindItsTeams) {
  const TeamFinder finder(kField2025);
  struct Case {
    const char *written, *team;
  };
  // What players and the news write, each team of the field once at least.
  for (Case c : {
           Case{"Auburn", "Auburn"},
           Case{"Michigan State", "Mich State"},
           Case{"Michigan St", "Mich State"},
           Case{"Michigan St.", "Mich State"},
           Case{"Iowa State", "Iowa St"},
           Case{"Texas A&M", "Texas A&M"},
           Case{"michigan", "Michigan"},
           Case{"Ole Miss", "Miss"},
           Case{"Mississippi", "Miss"},
           Case{"Marquette", "Marquette"},
           Case{"Louisville", "Louisville"},
           Case{"Creighton", "Creighton"},
           Case{"New Mexico", "Nw Mexico"},
           Case{"North Carolina", "N Carolina"},
           Case{"UNC", "N Carolina"},
           Case{"Yale", "Yale"},
           Case{"Lipscomb", "Lipscomb"},
           Case{"Bryant", "Bryant"},
           Case{"Alabama State", "Alabama St"},
           Case{"Alabama St.", "Alabama St"},
           Case{"Florida", "Florida"},
           Case{"St. John's", "St Johns"},
           Case{"Saint John's", "St Johns"},
           Case{"St Johns", "St Johns"},
           Case{"Texas Tech", "Texas Tech"},
           Case{"Maryland", "Maryland"},
           Case{"Memphis", "Memphis St"},
           Case{"Missouri", "Missouri"},
           Case{"Kansas", "Kansas"},
           Case{"UConn", "Conn U"},
           Case{"Connecticut", "Conn U"},
           Case{"Oklahoma", "Oklahoma"},
           Case{"Arkansas", "Arkansas"},
           Case{"Drake", "Drake"},
           Case{"Colorado State", "Colrdo St"},
           Case{"Colorado St", "Colrdo St"},
           Case{"UNC Wilmington", "NC Wilmgtn"},
           Case{"UNCW", "NC Wilmgtn"},
           Case{"Omaha", "Omaha"},
           Case{"Norfolk State", "Norfolk St"},
           Case{"Duke", "Duke"},
           Case{"Alabama", "Alabama"},
           Case{"Wisconsin", "Wisconsin"},
           Case{"Arizona", "Arizona"},
           Case{"Oregon", "Oregon"},
           Case{"BYU", "Brig Young"},
           Case{"Brigham Young", "Brig Young"},
           Case{"Saint Mary's", "St Mary's"},
           Case{"St. Mary's", "St Mary's"},
           Case{"Mississippi State", "Miss St"},
           Case{"Mississippi St", "Miss St"},
           Case{"Baylor", "Baylor"},
           Case{"Vanderbilt", "Vanderbilt"},
           Case{"VCU", "VCU"},
           Case{"Liberty", "Liberty"},
           Case{"Akron", "Akron"},
           Case{"Montana", "Montana"},
           Case{"Robert Morris", "Rbt Morris"},
           Case{"Mount St. Mary's", "Mt St Mary"},
           Case{"Mount Saint Mary's", "Mt St Mary"},
           Case{"Houston", "Houston"},
           Case{"Tennessee", "Tennessee"},
           Case{"Kentucky", "Kentucky"},
           Case{"Purdue", "Purdue"},
           Case{"Clemson", "Clemson"},
           Case{"Illinois", "Illinois"},
           Case{"UCLA", "UCLA"},
           Case{"Gonzaga", "Gonzaga"},
           Case{"Georgia", "Georgia"},
           Case{"Utah State", "Utah St"},
           Case{"Xavier", "Xavier Oh"},
           Case{"McNeese", "McNeese St"},
           Case{"McNeese State", "McNeese St"},
           Case{"High Point", "High Point"},
           Case{"Troy", "Troy"},
           Case{"Wofford", "Wofford"},
       }) {
    auto found = finder.find(c.written);
    ASSERT_TRUE(found) << c.written;
    EXPECT_EQ(found->team, c.team) << c.written;
  }
  // The long names of the pool's own teams are no built-in's other names: the hint names
  // the team and says why.
  for (Case c : {Case{"UC San Diego", "UC S Diego"}, Case{"Grand Canyon", "Grnd Canyn"},
                 Case{"SIU Edwardsville", "SIU Edwrds"}}) {
    EXPECT_FALSE(finder.find(c.written)) << c.written;
    auto hint = finder.hint(c.written);
    ASSERT_TRUE(hint) << c.written;
    EXPECT_EQ(hint->team, c.team) << c.written;
    EXPECT_EQ(hint->why, "its words shortened") << c.written;
  }
}

TEST(TeamNames, AHintIsGivenOnlyByARuleThatSaysWhyAndNeverForANameNearSeveralTeams) {
  const TeamFinder finder(kField2025);
  struct Case {
    const char *written, *team, *why;
  };
  for (Case c : {
           Case{"Gonzga", "Gonzaga", "one letter off"},
           Case{"Aubrn", "Auburn", "one letter off"},
           Case{"Kentuckky", "Kentucky", "one letter off"},
           Case{"TexasTech", "Texas Tech", "the same letters"},
           Case{"Mich St", "Mich State", nullptr},  // found, not hinted
           // Far from every team, short, or as close to several: no hint.
           Case{"Nosuch", "", ""},
           Case{"Q", "", ""},
           Case{"Iowa", "", ""},  // one letter from Iona, a short name
           Case{"Mich", "Michigan", "its words shortened"},
           Case{"Michigan Sate", "Mich State", "its words shortened"},
           Case{"UCSD", "", ""},
       }) {
    if (!c.why) {
      EXPECT_TRUE(finder.find(c.written)) << c.written;
      continue;
    }
    EXPECT_FALSE(finder.find(c.written)) << c.written;
    auto hint = finder.hint(c.written);
    EXPECT_EQ(hint ? hint->team : "", c.team) << c.written;
    EXPECT_EQ(hint ? hint->why : "", c.why) << c.written;
  }
  // "Michigan St" is Mich State itself, never a hint of Michigan; "UConn" is Conn U, never
  // UC S Diego.
  EXPECT_EQ(finder.find("Michigan St")->team, "Mich State");
  EXPECT_EQ(finder.find("UConn")->team, "Conn U");
  // A key several teams share finds none of them.
  EXPECT_FALSE(TeamFinder({"Ohio St", "Ohio State"}).find("Ohio St."));
  EXPECT_FALSE(TeamFinder({"Kansas", "Kansai"}).hint("Kansa"));
  EXPECT_EQ(TeamFinder({"Kansas", "Kansas St"}).hint("Kansass")->team, "Kansas");
}

}  // namespace
}  // namespace brackivo
