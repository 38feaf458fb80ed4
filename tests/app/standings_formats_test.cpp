#include "app/standings_formats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "support/json_fields.h"

namespace brackivo {
namespace {

// An outlook by hand: names that need quoting, a code page 437 letter, one long name.
PoolOutlook sample() {
  PoolOutlook o;
  // Three games with two results each make 2 * 2 * 2 = 8 outcomes; the shares below, 0.625 and
  // 0.375, are 5 and 3 of those 8.
  o.undecided_games = 3;
  o.outcomes = 8;
  PlayerOutlook a;
  a.rank = 1;
  // The comma and quotes force CSV quoting. A hex escape swallows every hex digit after it, so a
  // letter from a to f straight after \x81 would change the byte.
  a.name = "M\x81ller, \"Bo\"";  // u with diaeresis in code page 437
  a.points = 120;
  a.max_possible = 168;
  a.first_place = FirstPlace::kAlone;
  a.win_share = 0.625;
  a.scenario = {{{1, 17, 1}, 5, "Duke"}, {{1, 17, 2}, 5, "Ohio St"}, {{1, 18, 1}, 6, "Duke"}};
  PlayerOutlook b;
  b.rank = 2;
  b.name = "A name of all 21 char";
  b.points = 100;
  b.max_possible = 148;
  b.first_place = FirstPlace::kShared;
  b.win_share = 0.375;
  b.scenario = {{{1, 17, 1}, 5, "Kansas"}, {{1, 17, 2}, 5, "Ohio St"}, {{1, 18, 1}, 6, "Kansas"}};
  // Part of the scenario above: the Ohio St result at {1, 17, 2} belongs to the scenario but is
  // not needed.
  b.needs = {{{1, 17, 1}, 5, "Kansas"}, {{1, 18, 1}, 6, "Kansas"}};
  PlayerOutlook c;
  c.rank = 3;
  c.name = "Tab\there";  // a control byte shows as its glyph
  c.points = 10;
  c.max_possible = 10;
  o.players = {a, b, c};
  NextGame g;
  g.place = {1, 17, 1};
  g.round = 5;
  g.teams = {"Duke", "Kansas"};
  // Both inner lists follow the order of g.teams: the first entry holds if Duke wins, the second
  // if Kansas does. The last number is the share before the game.
  g.players = {{a.name, {FirstPlace::kAlone, FirstPlace::kNo}, {1.0, 0.0}, 0.625},
               {b.name, {FirstPlace::kNo, FirstPlace::kShared}, {0.0, 0.75}, 0.375}};
  o.next_games = {g};
  return o;
}

// RFC 4180 records back into fields.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  // One record is open from the start, and each CR LF closes it and opens another. Well-formed
  // text therefore leaves an empty record at the end, which is dropped before returning.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (quoted) {
      // The doubled quote has to be tested before the single one. In "Bo""" the first two closing
      // quotes are one literal quote and the third ends the field.
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        field += ch;
      }
    } else if (ch == '"') {
      // EXPECT and not ASSERT, because the fatal macros return without a value and this function
      // has a result.
      EXPECT_TRUE(field.empty()) << "a quote inside an unquoted field";
      quoted = true;
    } else if (ch == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      EXPECT_TRUE(ch != '\r' && ch != '\n') << "a bare line end";
      field += ch;
    }
  }
  EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record ends in CR LF";
  rows.pop_back();
  return rows;
}

TEST(StandingsFormats, CsvReadsBack) {
  auto rows = parse_csv(standings_csv(sample()));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"rank", "name", "points", "max_possible",
                                               "first_place", "win_share", "win_share_estimated"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "M\xC3\xBCller, \"Bo\"", "120", "168", "alone",
                                               "0.625000", "no"}));
  EXPECT_EQ(rows[2][1], "A name of all 21 char");
  EXPECT_EQ(rows[2][4], "shared");
  EXPECT_EQ(rows[3][1], "Tab\xE2\x97\x8Bhere");
  EXPECT_EQ(rows[3][4], "no");

  // Beyond the exact limit every row says the shares are estimates.
  PoolOutlook estimated = sample();
  estimated.win_share_exact = false;
  for (const auto& row : parse_csv(standings_csv(estimated)))
    EXPECT_EQ(row.back(), row[0] == "rank" ? "win_share_estimated" : "yes");
}

// The JSON is written a player and a next game at a time, exactly as the library writes the
// whole document: read back and written again, it is the same bytes.
TEST(StandingsFormats, JsonIsWrittenAsTheLibraryWouldWriteItWhole) {
  PoolOutlook empty = sample();
  empty.players.clear();
  empty.next_games.clear();
  PoolOutlook by_seeds = sample();
  by_seeds.chances_from = ChancesFrom::kSeeds;
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  for (const auto& [outlook, with_names] : {std::pair{sample(), false}, std::pair{sample(), true},
                                            std::pair{empty, false}, std::pair{by_seeds, true}}) {
    const std::string written = standings_json(outlook, with_names ? names : RegionNames());
    EXPECT_EQ(nlohmann::json::parse(written).dump(2) + "\n", written) << written;
  }
}

TEST(StandingsFormats, JsonReadsBack) {
  auto j = nlohmann::json::parse(standings_json(sample()));
  EXPECT_EQ(j["undecided_games"], 3);
  EXPECT_EQ(j["outcomes"], 8);
  EXPECT_EQ(j["win_share_exact"], true);
  ASSERT_EQ(j["players"].size(), 3u);
  const auto& a = j["players"][0];
  EXPECT_EQ(a["rank"], 1);
  EXPECT_EQ(a["name"], "M\xC3\xBCller, \"Bo\"");
  EXPECT_EQ(a["points"], 120);
  EXPECT_EQ(a["max_possible"], 168);
  EXPECT_EQ(a["first_place"], "alone");
  EXPECT_DOUBLE_EQ(a["win_share"].get<double>(), 0.625);
  ASSERT_EQ(a["scenario"].size(), 3u);
  EXPECT_EQ(a["scenario"][2],
            (nlohmann::json{
                {"place", {1, 18, 1}}, {"label", "FINAL"}, {"round", 6}, {"winner", "Duke"}}));
  EXPECT_TRUE(j["players"][2]["scenario"].empty());
  EXPECT_TRUE(a["needs"].empty());
  EXPECT_EQ(
      j["players"][1]["needs"],
      (nlohmann::json{{{"place", {1, 17, 1}}, {"game", "SEMI EAST-SOUTH"}, {"winner", "Kansas"}},
                      {{"place", {1, 18, 1}}, {"game", "FINAL"}, {"winner", "Kansas"}}}));
  ASSERT_EQ(j["next_games"].size(), 1u);
  const auto& g = j["next_games"][0];
  EXPECT_EQ(g["place"], (nlohmann::json{1, 17, 1}));
  EXPECT_EQ(g["round"], 5);
  EXPECT_EQ(g["teams"], (nlohmann::json{"Duke", "Kansas"}));
  EXPECT_EQ(g["players"][1],
            (nlohmann::json{{"name", "A name of all 21 char"},
                            {"if",
                             {{"Duke", {{"first_place", "no"}, {"win_share", 0.0}}},
                              {"Kansas", {{"first_place", "shared"}, {"win_share", 0.75}}}}}}));
}

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character.
// The arrow's three bytes E2 86 92 count as one.
size_t code_points(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    n += (c & 0xC0) != 0x80;
  return n;
}

TEST(StandingsFormats, TextFitsEightyColumnsAndNamesWhoToRootFor) {
  PoolOutlook o = sample();
  o.undecided_games = 63;
  o.outcomes = uint64_t(1) << 63;
  o.win_share_exact = false;
  // Many contenders: the five whose share moves most are shown, the rest counted.
  for (int i = 0; i < 40; ++i)
    o.next_games[0].players.push_back({"Rooter number " + std::to_string(i),
                                       {FirstPlace::kShared, FirstPlace::kNo},
                                       {0.001 * i, 0.0},
                                       0.0005 * i});
  o.next_games[0].players.push_back(
      {"Calm", {FirstPlace::kShared, FirstPlace::kShared}, {0.2, 0.2}, 0.2});
  // A contender whose share shows as 0.0%.
  o.players[1].win_share = 0.0004;
  std::string text = standings_text(o);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(start, end - start);
    EXPECT_LE(code_points(line), 80u) << line;
    start = end + 1;
  }
  EXPECT_NE(text.find("   1  M\xC3\xBCller, \"Bo\"" + std::string(13, ' ') + "120  168  alone"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.rfind("63 games undecided, 9223372036854775808 outcomes.\n"
                       "Win shares estimated from 1048576 random outcomes.\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("62.5%"), std::string::npos);
  EXPECT_NE(text.find("semi-final 1: Duke v Kansas"), std::string::npos);
  EXPECT_NE(
      text.find("    M\xC3\xBCller, \"Bo\" 62.5% \xE2\x86\x92 100.0% if Duke, out if Kansas\n"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find("    A name of all 21 char 37.5% \xE2\x86\x92 out if Duke, 75.0% if Kansas\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("    Rooter number 39 1.9% \xE2\x86\x92 3.9% if Duke, out if Kansas\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Rooter number 36 "), std::string::npos);
  EXPECT_NE(text.find("    38 other contenders move less\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  A name of all 21 char: Kansas to win the final\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("shared          < 0.1%"), std::string::npos) << text;

  // A game whose result moves nobody.
  o.next_games[0].players = {{"Calm", {FirstPlace::kShared, FirstPlace::kShared}, {0.2, 0.2}, 0.2}};
  EXPECT_NE(standings_text(o).find("    the same either way for the one contender\n"),
            std::string::npos);
}

TEST(StandingsFormats, GamesGoByTheRealRegionNamesWhereThePoolHasThem) {
  PoolOutlook o = sample();
  NextGame regional = o.next_games[0];
  regional.place = {3, 9, 2};
  regional.round = 1;
  o.next_games.push_back(regional);
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  const std::string text = standings_text(o, names);
  EXPECT_NE(text.find("semi-final South-West: Duke v Kansas"), std::string::npos) << text;
  EXPECT_NE(text.find("West round 1: Duke v Kansas"), std::string::npos) << text;
  EXPECT_NE(standings_text(o).find("SOUTH round 1: Duke v Kansas"), std::string::npos);
  const auto j = nlohmann::json::parse(standings_json(o, names));
  EXPECT_EQ(j["next_games"][0]["label"], "SEMI South-West");
  EXPECT_EQ(j["next_games"][1]["label"], "West R1 G2");
  // The same label as the template, the export and the page give the game, in any pool.
  EXPECT_EQ(nlohmann::json::parse(standings_json(o))["next_games"][0]["label"], "SEMI EAST-SOUTH");
}

// Every field of `standings --json` is in the README's table of them, and every field there
// is in the output: a player with a scenario, one with needs, a next game, with the chances
// from the seeds, a tie-breaker and prizes (the fields --coin leaves out are the chances'
// own).
TEST(StandingsFormats, EveryFieldOfTheJsonIsDocumented) {
  PoolOutlook o = sample();
  o.chances_from = ChancesFrom::kSeeds;
  // With a tie-breaker: its fields are there from the first game, the total once known.
  o.has_tiebreak = true;
  o.final_total = 137;
  o.players[0].tiebreak = 140;
  // With prizes: the places' fields, and per next game whose chance of the money moves.
  auto with_prizes = [](PoolOutlook& outlook) {
    Prizes prizes;
    prizes.shares = {60, 40};
    prizes.fee = 5;
    outlook.prizes = prizes;
    outlook.payouts = {12, 8};
    for (PlayerOutlook& p : outlook.players) {
      p.best_place = 1;
      p.worst_place = 3;
      p.place_chances = {0.5, 0.25};
      p.money_chance = 0.75;
      p.in_the_money = true;
      p.expected_payout = 8;
    }
    for (NextGame& g : outlook.next_games)
      g.money = {{"Ann", 0.75, {1, 0.5}}};
  };
  with_prizes(o);
  const std::set<std::string> keyed = {"next_games[].players[].if", "next_games[].money[].if"};
  const auto j = nlohmann::json::parse(standings_json(o));
  EXPECT_EQ(testing::json_field_paths(j, keyed),
            testing::readme_table_fields("| Standings JSON field |"));
  EXPECT_EQ(j["version"], 1);
  PoolOutlook coin_outlook = sample();
  coin_outlook.has_tiebreak = true;
  with_prizes(coin_outlook);
  std::set<std::string> coin =
      testing::json_field_paths(nlohmann::json::parse(standings_json(coin_outlook)), keyed);
  // The places' chances are there with coin tosses too: the shares of the outcomes.
  for (const std::string& field : testing::readme_table_fields("| Standings JSON field |"))
    EXPECT_EQ(coin.count(field) == 0, field.find("chance") != std::string::npos &&
                                          field.find("place_chances") == std::string::npos &&
                                          field.find("money") == std::string::npos)
        << field;
}

// Needs in words, earliest game first: a next game's win against its known opponent, a run
// of wins said once by the furthest.
TEST(StandingsFormats, NeedsAreSaidInWordsInTournamentOrder) {
  auto pick = [](const std::string& label, const char* team) {
    for (const Game& g : games())
      if (g.label == label) return ScenarioPick{g.place, g.round, team};
    ADD_FAILURE() << label;
    return ScenarioPick{};
  };
  NextGame next;
  next.place = pick("MID R2 G1", "").place;
  next.round = 2;
  next.teams = {"Gonzaga", "Houston"};
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  struct Case {
    std::vector<ScenarioPick> needs;
    const char* said;
  };
  for (const Case& c : {
           Case{{pick("MID R2 G1", "Houston")}, "Houston to beat Gonzaga (Midwest, second round)"},
           Case{{pick("FINAL", "Duke"), pick("SEMI EAST-SOUTH", "Duke")}, "Duke to win the final"},
           Case{{pick("SEMI WEST-MID", "Mich State"), pick("MID R4", "Mich State")},
                "Mich State to reach the final"},
           Case{{pick("EAST R3 G1", "Iowa St")}, "Iowa St to reach the regional final in South"},
           // The later game the outlook lists first comes last.
           Case{{pick("FINAL", "Duke"), pick("MID R2 G1", "Houston")},
                "Houston to beat Gonzaga (Midwest, second round), Duke to win the final"},
       })
    EXPECT_EQ(needs_text(c.needs, names, {next}), c.said);
}

}  // namespace
}  // namespace brackivo
