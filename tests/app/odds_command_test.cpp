// The odds command and the chances standings takes from the ratings it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/command_list.h"
#include "rounds/round_fixture.h"
#include "store/data_files.h"
#include "store/history.h"
#include "store/ratings_file.h"
#include "support/command_run.h"

namespace brackivo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv";

class OddsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run_command(run_field_command, {"field", "import", kFixture}).status, 0);
  }
  CommandRun odds(std::vector<std::string> args) {
    args.insert(args.begin(), "odds");
    return run_command(run_odds_command, std::move(args));
  }
  CommandRun import_text(const std::string& csv) {
    write_file_bytes("ratings.csv", csv);
    return odds({"import", "ratings.csv"});
  }
  TempFolder folder_;
};

TEST_F(OddsCommand, ImportMatchesTeamsAsTheOtherCommandsDoAndListsThemBack) {
  // A header row, another name of a team (UConn), letter case, blanks, a semicolon file.
  const CommandRun in =
      import_text("Team;Rating\r\nUConn; 12.5\r\nauburn;+30\r\n\r\n  Alabama St ;-9.25\r\n");
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.err, "brackivo odds: 3 teams rated\n");
  EXPECT_EQ(read_file_bytes(kRatingsFile), "Alabama St,-9.25\r\nAuburn,30\r\nConn U,12.5\r\n");

  const CommandRun listed = odds({});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "Team,Rating\r\nAlabama St,-9.25\r\nAuburn,30\r\nConn U,12.5\r\n");
  // The listing reads back as the same ratings, and a second import keeps the first in history.
  write_file_bytes("again.csv", listed.out);
  ASSERT_EQ(odds({"import", "again.csv"}).status, 0);
  EXPECT_EQ(read_file_bytes(kRatingsFile), "Alabama St,-9.25\r\nAuburn,30\r\nConn U,12.5\r\n");
  bool kept = false;
  for (const HistoryVersion& v : list_history())
    kept = kept || v.file == kRatingsFile;
  EXPECT_TRUE(kept);
}

TEST_F(OddsCommand, RefusesEveryBadLineAndWritesNothing) {
  write_file_bytes(kRatingsFile, "Auburn,1\r\n");
  struct Case {
    const char* csv;
    const char* said;
  };
  const Case cases[] = {
      {"Auburn,3\r\nGonzagga,2\r\n",
       "ratings.csv line 2: \"Gonzagga\" is not a team of the field; did you mean \"Gonzaga\"?"},
      {"Nowhere,2\r\n", "ratings.csv line 1: \"Nowhere\" is not a team of the field"},
      {"Auburn,fast\r\n",
       "ratings.csv line 1: \"fast\" is no rating (a number of points between -100 and 100)"},
      {"Auburn,101\r\n", "ratings.csv line 1: \"101\" is no rating"},
      {"Auburn\r\n", "ratings.csv line 1: \"\" is no rating"},
      {"Auburn,3,4\r\n", "ratings.csv line 1: a line holds a team and its rating, nothing more"},
      {"Auburn,3\r\nAUBURN,4\r\n", "ratings.csv line 2: \"Auburn\" is rated on line 1 already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    const CommandRun r = import_text(c.csv);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(read_file_bytes(kRatingsFile), "Auburn,1\r\n");
  }
}

TEST_F(OddsCommand, ABadRatingsFileIsSaidWithItsLineAndNeverReplaced) {
  struct Case {
    const char* bytes;
    const char* said;
  };
  const Case cases[] = {
      {"Auburn,1\r\nDuke\r\n", "RATINGS.DAT line 2: not a rating line"},
      {"Auburn,1\r\n,4\r\n", "RATINGS.DAT line 2: no team's name before the comma"},
      {"Auburn,x\r\n", "RATINGS.DAT line 1: \"x\" is no rating"},
  };
  write_file_bytes(kPlayersFile, player_record("Ann", Bracket()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    write_file_bytes(kRatingsFile, c.bytes);
    for (const CommandRun& r : {odds({}), import_text("Auburn,2\r\n"),
                                run_command(run_standings_command, {"standings", "--csv"})}) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    EXPECT_EQ(read_file_bytes(kRatingsFile), c.bytes);
  }
}

// The final left between two teams, two players level who picked one each: the README's
// example of the chances from ratings.
TEST_F(OddsCommand, StandingsTakesTheChancesFromTheRatingsWhenThePoolHasThem) {
  BracketSlots field;
  load_results(field);
  // Every game to the upper team but the final.
  Bracket played;
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c)
        value_at(played, {r, s, c}) = value_at(field, {r, s, c});
  fill_rounds(played, 5);
  value_at(played, {1, 18, 1}) = "";
  const std::string a = value_at(played, {1, 17, 1}), b = value_at(played, {1, 17, 2});
  write_file_bytes(kResultsFile, results_file(played));
  Bracket ann = played, bo = played;
  value_at(ann, {1, 18, 1}) = a;
  value_at(bo, {1, 18, 1}) = b;
  write_file_bytes(kPlayersFile, player_record("Ann", ann) + player_record("Bo", bo));

  const CommandRun seeds = run_command(run_standings_command, {"standings", "--json"});
  const CommandRun coin = run_command(run_standings_command, {"standings", "--coin"});
  const CommandRun text = run_command(run_standings_command, {"standings"});
  ASSERT_EQ(seeds.status, 0) << seeds.err;
  EXPECT_EQ(nlohmann::json::parse(seeds.out)["chances_from"], "seeds");

  // Rated 20 against 9: an expected margin of 11 points, one spread, so a chance of 84.13%.
  write_file_bytes(kRatingsFile, a + ",20\r\n" + b + ",9\r\n");
  const CommandRun rated = run_command(run_standings_command, {"standings", "--json"});
  ASSERT_EQ(rated.status, 0) << rated.err;
  const nlohmann::json json = nlohmann::json::parse(rated.out);
  EXPECT_EQ(json["chances_from"], "ratings");
  EXPECT_EQ(json["players"][0]["name"], "Ann");
  EXPECT_NEAR(json["players"][0]["chance"].get<double>(), 0.841345, 1e-6);
  EXPECT_NEAR(json["players"][1]["chance"].get<double>(), 0.158655, 1e-6);
  const CommandRun csv = run_command(run_standings_command, {"standings", "--csv"});
  EXPECT_NE(csv.out.find(",ratings\r\n"), std::string::npos) << csv.out;
  const CommandRun rated_text = run_command(run_standings_command, {"standings"});
  EXPECT_NE(rated_text.out.find("Chances from the teams' ratings"), std::string::npos);
  // --coin is the same with ratings as without; so is everything once the file is gone.
  EXPECT_EQ(run_command(run_standings_command, {"standings", "--coin"}).out, coin.out);
  fs::remove(pool_path(kRatingsFile));
  EXPECT_EQ(run_command(run_standings_command, {"standings", "--json"}).out, seeds.out);
  EXPECT_EQ(run_command(run_standings_command, {"standings"}).out, text.out);
}

}  // namespace
}  // namespace brackivo::testing
