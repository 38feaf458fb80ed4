// Players equal on points ordered by their guess of the final's total, in every format.
#include "app/standings_tiebreak.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/standings_formats.h"
#include "model/game_table.h"

namespace brackivo {
namespace {

// The README's worked example: each row's name, points, guess ("" for none) and rank.
struct ExampleRow {
  std::string name;
  int points;
  std::string guess;
  int rank;
};
std::vector<ExampleRow> readme_example() {
  std::ifstream readme(std::string(BRACKIVO_SOURCE_DIR) + "/README.md");
  std::vector<ExampleRow> rows;
  bool in_table = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("| Tie-breaker example |", 0) == 0) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.rfind("| ---", 0) == 0) continue;
    if (line.rfind("|", 0) != 0) break;
    std::vector<std::string> cells;
    std::stringstream cut(line.substr(1));
    for (std::string cell; std::getline(cut, cell, '|');) {
      const size_t first = cell.find_first_not_of(' ');
      cells.push_back(first == std::string::npos
                          ? ""
                          : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    rows.push_back({cells[0], std::stoi(cells[1]), cells[2], std::stoi(cells[4])});
  }
  return rows;
}

// The players in file order, ranked by the points alone as the outlook ranks them.
PoolOutlook ranked_by_points(std::vector<std::pair<std::string, int>> players) {
  PoolOutlook o;
  for (size_t i = 0; i < players.size(); ++i) {
    PlayerOutlook p;
    p.name = players[i].first;
    p.points = players[i].second;
    p.rank = i > 0 && o.players.back().points == p.points ? o.players.back().rank : int(i) + 1;
    o.players.push_back(p);
  }
  return o;
}

std::vector<std::pair<std::string, int>> names_and_ranks(const PoolOutlook& o) {
  std::vector<std::pair<std::string, int>> out;
  for (const PlayerOutlook& p : o.players)
    out.push_back({p.name, p.rank});
  return out;
}

TEST(StandingsTiebreak, TheReadmesExampleRanksAsItSays) {
  const std::vector<ExampleRow> rows = readme_example();
  ASSERT_EQ(rows.size(), 6u);
  // On file in the order of their names: the tie-breaker, not the file, makes the order.
  std::vector<ExampleRow> on_file = rows;
  std::sort(on_file.begin(), on_file.end(), [](const ExampleRow& a, const ExampleRow& b) {
    return a.points != b.points ? a.points > b.points : a.name < b.name;
  });
  std::vector<std::pair<std::string, int>> players;
  Tiebreak tiebreak;
  for (const ExampleRow& r : on_file) {
    players.push_back({r.name, r.points});
    if (!r.guess.empty()) tiebreak.set_guess(r.name, std::stoi(r.guess));
  }
  tiebreak.final_total = *parse_final_score("72-65");
  PoolOutlook o = ranked_by_points(players);
  apply_tiebreak(o, tiebreak);
  std::vector<std::pair<std::string, int>> expected;
  for (const ExampleRow& r : rows)
    expected.push_back({r.name, r.rank});
  EXPECT_EQ(names_and_ranks(o), expected);
}

TEST(StandingsTiebreak, BeforeTheTotalIsKnownThePlayersStayTiedWithTheirGuessesShown) {
  PoolOutlook o = ranked_by_points({{"Ann", 50}, {"Bo", 50}, {"Cy", 40}});
  const auto before = names_and_ranks(o);
  Tiebreak tiebreak;
  tiebreak.set_guess("Bo", 137);
  apply_tiebreak(o, tiebreak);
  EXPECT_EQ(names_and_ranks(o), before);
  EXPECT_EQ(o.players[1].tiebreak, 137);
  EXPECT_EQ(o.players[0].tiebreak, std::nullopt);

  const auto json = nlohmann::json::parse(standings_json(o));
  EXPECT_TRUE(json["final_total"].is_null());
  EXPECT_EQ(json["players"][1]["tiebreak"], 137);
  EXPECT_TRUE(json["players"][0]["tiebreak"].is_null());
  const std::string csv = standings_csv(o);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "rank,name,points,max_possible,first_place,win_share,win_share_estimated,tiebreak");
  EXPECT_NE(csv.find("\r\n1,Ann,50,0,no,0.000000,no,\r\n1,Bo,50,0,no,0.000000,no,137\r\n"),
            std::string::npos)
      << csv;
  const std::string text = standings_text(o);
  EXPECT_NE(text.find("stay tied until the final's total is known"), std::string::npos) << text;

  o.final_total = 140;
  apply_tiebreak(o, [] {
    Tiebreak t;
    t.set_guess("Bo", 137);
    t.final_total = 140;
    return t;
  }());
  EXPECT_EQ(names_and_ranks(o),
            (std::vector<std::pair<std::string, int>>{{"Bo", 1}, {"Ann", 2}, {"Cy", 3}}));
  EXPECT_EQ(nlohmann::json::parse(standings_json(o))["final_total"], 140);
  EXPECT_NE(standings_text(o).find("The final's total: 140 points."), std::string::npos);
}

// Without a tie-breaker none of its fields or columns is there.
TEST(StandingsTiebreak, APoolWithoutOneShowsNothingOfIt) {
  PoolOutlook o = ranked_by_points({{"Ann", 50}, {"Bo", 50}});
  EXPECT_FALSE(nlohmann::json::parse(standings_json(o)).contains("final_total"));
  EXPECT_FALSE(nlohmann::json::parse(standings_json(o))["players"][0].contains("tiebreak"));
  EXPECT_EQ(standings_csv(o).find("tiebreak"), std::string::npos);
  EXPECT_EQ(standings_text(o).find("Guess"), std::string::npos);
  EXPECT_FALSE(nlohmann::json::parse(standings_json(o)).contains("tiebreak_level"));
  EXPECT_EQ(standings_text(o).find("tie-breaker"), std::string::npos);
}

// Before the total is known, the outlook says which ties for first the tie-breaker decides:
// the contenders level at the top, and those who can finish first only level with another.
TEST(StandingsTiebreak, TheTiesForFirstItWillDecideAreSaid) {
  struct Player {
    const char* name;
    int points;
    FirstPlace first;
  };
  using F = FirstPlace;
  struct Case {
    const char* what;
    std::vector<Player> players;
    int undecided;
    std::optional<int> total;
    std::vector<std::string> level, only_level, sentences;
  };
  const std::vector<Case> cases = {
      {"games left",
       {{"Ivy", 120, F::kAlone},
        {"Sam", 120, F::kShared},
        {"Bo", 110, F::kShared},
        {"Cy", 90, F::kNo}},
       3,
       std::nullopt,
       {"Ivy", "Sam"},
       {"Sam", "Bo"},
       {"Ivy and Sam are level on 120 at the top: the tie-breaker decides between them if they "
        "finish so.",
        "Sam and Bo can finish first only level on points with another: the tie-breaker decides "
        "it for each of them."}},
      {"every game played",
       {{"Ivy", 120, F::kShared}, {"Sam", 120, F::kShared}, {"Bo", 110, F::kNo}},
       0,
       std::nullopt,
       {"Ivy", "Sam"},
       {},
       {"Ivy and Sam are level on 120 at the top: the tie-breaker decides between them."}},
      {"one leader, one who can only tie",
       {{"Ivy", 120, F::kAlone}, {"Bo", 100, F::kShared}},
       2,
       std::nullopt,
       {},
       {"Bo"},
       {"Bo can finish first only level on points with another: the tie-breaker decides it."}},
      {"the total known", {{"Ivy", 120, F::kShared}, {"Sam", 120, F::kShared}}, 0, 137, {}, {}, {}},
      {"no game played yet: everyone level on nothing",
       {{"Ivy", 0, F::kAlone}, {"Sam", 0, F::kAlone}},
       kGames,
       std::nullopt,
       {},
       {},
       {}},
      {"many level",
       {{"A", 50, F::kAlone},
        {"B", 50, F::kAlone},
        {"C", 50, F::kAlone},
        {"D", 50, F::kAlone},
        {"E", 50, F::kAlone},
        {"F", 50, F::kAlone},
        {"G", 50, F::kAlone}},
       4,
       std::nullopt,
       {"A", "B", "C", "D", "E", "F", "G"},
       {},
       {"A, B, C, D, E and 2 more are level on 50 at the top: the tie-breaker decides between "
        "them if they finish so."}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> named;
    for (const Player& p : c.players)
      named.push_back({p.name, p.points});
    PoolOutlook o = ranked_by_points(named);
    for (size_t i = 0; i < c.players.size(); ++i)
      o.players[i].first_place = c.players[i].first;
    o.undecided_games = c.undecided;
    Tiebreak tiebreak;
    tiebreak.final_total = c.total;
    apply_tiebreak(o, tiebreak);
    const TiebreakTies ties = tiebreak_ties(o);
    EXPECT_EQ(ties.level, c.level) << c.what;
    EXPECT_EQ(ties.only_level, c.only_level) << c.what;
    EXPECT_EQ(tiebreak_ties_sentences(o), c.sentences) << c.what;
    const auto json = nlohmann::json::parse(standings_json(o));
    EXPECT_EQ(json["tiebreak_level"], nlohmann::json(c.level)) << c.what;
    EXPECT_EQ(json["tiebreak_only_level"], nlohmann::json(c.only_level)) << c.what;
    const std::string text = standings_text(o);
    for (const std::string& sentence : c.sentences)
      EXPECT_NE(text.find(sentence.substr(0, 40)), std::string::npos) << c.what << "\n" << text;
  }
}

}  // namespace
}  // namespace brackivo
