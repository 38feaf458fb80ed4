// The prizes in the standings, from the files through every format: the README's worked
// example of tied places sharing their payouts, the tie-breaker ordering them once the final's
// total is known, and a pool without prizes printing what it always did.
#include "app/standings_prizes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/command_list.h"
#include "rounds/round_fixture.h"
#include "store/data_files.h"
#include "store/prizes_file.h"
#include "store/tiebreak_file.h"
#include "support/command_run.h"

namespace brackivo::testing {
namespace {

// Every game played, the upper team winning; the players' final points given by how many of
// the last games they missed: 192 for every pick right, 160 with the final wrong, 144 with a
// semi-final wrong too.
void played_pool(const std::vector<std::pair<std::string, int>>& players) {
  Bracket results;
  fill_field(results);
  fill_rounds(results, 6);
  write_file_bytes(kResultsFile, results_file(results));
  std::string records;
  for (const auto& [name, missed] : players) {
    Bracket picks = results;
    if (missed >= 1) value_at(picks, {1, 18, 1}) = value_at(results, {1, 17, 2});
    if (missed >= 2) value_at(picks, {1, 17, 1}) = value_at(results, {3, 16, 1});
    records += player_record(name, picks);
  }
  write_file_bytes(kPlayersFile, records);
}

nlohmann::json standings() {
  CommandRun run = run_command(run_standings_command, {"standings", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

// name -> payout, and the places.
std::map<std::string, double> payouts(const nlohmann::json& j) {
  std::map<std::string, double> out;
  for (const auto& p : j["players"])
    out[p["name"].get<std::string>()] = p["expected_payout"].get<double>();
  return out;
}

TEST(StandingsPrizes, TiedPlacesShareTheirPayoutsAsTheReadmeSays) {
  TempFolder folder;
  write_file_bytes(kPrizesFile, "1\t60\r\n2\t30\r\n3\t10\r\n");
  // Ann 192, Bo and Cy 160, Di 144: Bo and Cy share second and third's 40.
  played_pool({{"Ann", 0}, {"Bo", 1}, {"Cy", 1}, {"Di", 2}});
  nlohmann::json j = standings();
  EXPECT_EQ(payouts(j),
            (std::map<std::string, double>{{"Ann", 60}, {"Bo", 20}, {"Cy", 20}, {"Di", 0}}));
  for (const auto& p : j["players"]) {
    const std::string name = p["name"];
    const int place = name == "Ann" ? 1 : name == "Di" ? 4 : 2;
    EXPECT_EQ(p["best_place"], place) << name;
    EXPECT_EQ(p["worst_place"], place) << name;
    EXPECT_EQ(p["in_the_money"], place <= 3) << name;
    EXPECT_DOUBLE_EQ(p["money_chance"].get<double>(), place <= 3 ? 1 : 0) << name;
  }
  EXPECT_EQ(j["prizes"]["payouts"], (std::vector<double>{60, 30, 10}));
  EXPECT_EQ(j["prizes"]["fee"], nullptr);
  EXPECT_EQ(j["players"][1]["place_chances"], (std::vector<double>{0, 0.5, 0.5}));

  // Three level at the top share all 100; three level below the first share 40.
  played_pool({{"Ann", 0}, {"Bo", 0}, {"Cy", 0}, {"Di", 2}});
  for (const auto& [name, payout] : payouts(standings()))
    EXPECT_DOUBLE_EQ(payout, name == "Di" ? 0 : 100.0 / 3) << name;
  played_pool({{"Ann", 0}, {"Bo", 1}, {"Cy", 1}, {"Di", 1}});
  for (const auto& [name, payout] : payouts(standings()))
    EXPECT_DOUBLE_EQ(payout, name == "Ann" ? 60 : 40.0 / 3) << name;

  // With a fee the pot is every player's fee, split as the shares are.
  write_file_bytes(kPrizesFile, "1\t60\r\n2\t30\r\n3\t10\r\nfee\t5\r\n");
  played_pool({{"Ann", 0}, {"Bo", 1}, {"Cy", 1}, {"Di", 2}});
  j = standings();
  EXPECT_EQ(j["prizes"]["payouts"], (std::vector<double>{12, 6, 2}));
  EXPECT_EQ(payouts(j),
            (std::map<std::string, double>{{"Ann", 12}, {"Bo", 4}, {"Cy", 4}, {"Di", 0}}));
}

TEST(StandingsPrizes, TheTiebreakerOrdersTiedPlayersOnceTheTotalIsKnown) {
  TempFolder folder;
  write_file_bytes(kPrizesFile, "1\t60\r\n2\t30\r\n3\t10\r\n");
  played_pool({{"Ann", 0}, {"Bo", 1}, {"Cy", 1}, {"Di", 2}});
  // Bo's guess is the closer: second; Cy third.
  write_file_bytes(kTiebreakFile, "Ann\t100\r\nBo\t135\r\nCy\t150\r\n*\t137\r\n");
  nlohmann::json j = standings();
  EXPECT_EQ(payouts(j),
            (std::map<std::string, double>{{"Ann", 60}, {"Bo", 30}, {"Cy", 10}, {"Di", 0}}));
  for (const auto& p : j["players"])
    if (p["name"] == "Cy") {
      EXPECT_EQ(p["best_place"], 3);
    }
  // Guesses as far from the total still share.
  write_file_bytes(kTiebreakFile, "Bo\t135\r\nCy\t139\r\n*\t137\r\n");
  EXPECT_EQ(payouts(standings()),
            (std::map<std::string, double>{{"Ann", 60}, {"Bo", 20}, {"Cy", 20}, {"Di", 0}}));
  // Before the total is known they stay tied.
  write_file_bytes(kTiebreakFile, "Bo\t135\r\nCy\t150\r\n");
  EXPECT_EQ(payouts(standings()),
            (std::map<std::string, double>{{"Ann", 60}, {"Bo", 20}, {"Cy", 20}, {"Di", 0}}));
}

TEST(StandingsPrizes, EveryFormatShowsThemOnlyWithPrizes) {
  TempFolder folder;
  // The final still to play: E1 v W1, Ann and Bo on E1, Cy on W1.
  Bracket results;
  fill_field(results);
  fill_rounds(results, 5);
  write_file_bytes(kResultsFile, results_file(results));
  Bracket picks = results;
  fill_rounds(picks, 6);
  Bracket other = picks;
  value_at(other, {1, 18, 1}) = value_at(results, {1, 17, 2});
  write_file_bytes(kPlayersFile, player_record("Ann", picks) + player_record("Bo", picks) +
                                     player_record("Cy", other));
  std::vector<std::string> before;
  for (const char* format : {"--csv", "--json", "--coin"})
    before.push_back(run_command(run_standings_command, {"standings", format}).out);
  before.push_back(run_command(run_standings_command, {"standings"}).out);

  write_file_bytes(kPrizesFile, "1\t70\r\n2\t30\r\n");
  const std::string text = run_command(run_standings_command, {"standings", "--coin"}).out;
  EXPECT_NE(text.find("Prizes: 70, 30 for places 1 to 2.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Name                  Best Worst   Money    1st    2nd   Payout\n"),
            std::string::npos)
      << text;
  // Ann and Bo share first and second, or second and third (the third unpaid); Cy is first
  // or third.
  EXPECT_NE(text.find("Ann                      1     2   75.0%  25.0%  50.0%    32.50\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Cy                       1     3   50.0%  50.0%   0.0%    35.00\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    in the money: Cy 50.0% \xE2\x86\x92 0.0% if E1, 100.0% if W1\n"),
            std::string::npos)
      << text;
  const std::string csv = run_command(run_standings_command, {"standings", "--csv"}).out;
  EXPECT_NE(csv.find(",best_place,worst_place,place_chance_1,place_chance_2,in_the_money,"
                     "money_chance,expected_payout,places_settled\r\n"),
            std::string::npos)
      << csv;
  const nlohmann::json j = standings();
  ASSERT_EQ(j["next_games"].size(), 1u);
  EXPECT_EQ(j["next_games"][0]["money"].size(), 3u);

  // Cleared, every format is what it was.
  ASSERT_EQ(run_command(run_prizes_command, {"prizes", "--clear"}).status, 0);
  std::vector<std::string> after;
  for (const char* format : {"--csv", "--json", "--coin"})
    after.push_back(run_command(run_standings_command, {"standings", format}).out);
  after.push_back(run_command(run_standings_command, {"standings"}).out);
  EXPECT_EQ(after, before);

  // A damaged prizes file stops the standings with its line.
  write_file_bytes(kPrizesFile, "1\t70\r\n3\t30\r\n");
  CommandRun bad = run_command(run_standings_command, {"standings"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "brackivo standings: PRIZES.DAT line 2: \"3\" where place 2's line was expected\n");
}

}  // namespace
}  // namespace brackivo::testing
