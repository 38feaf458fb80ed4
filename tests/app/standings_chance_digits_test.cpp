// The outlook's smallest chances as the formats write them: a chance or share above nothing
// never reads 0, and reads back close to itself.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/standings_formats.h"

namespace brackivo {
namespace {

// Chances the outlook can work out exactly, at the small end, and the edges of the formats.
const double kTinyChances[] = {
    0x1p-20 / 3,               // one outcome of 2^20, shared by three
    0x1p-24,                   // one outcome of the most the share counts whole
    std::pow(17.0, -20) / 20,  // twenty 16 seeds' upsets of 1 seeds, first shared by 20
    0.5 * std::erfc(200 / 11.0 / std::sqrt(2.0)),  // the widest gap of two ratings, 200 points
    std::pow(0.5 * std::erfc(200 / 11.0 / std::sqrt(2.0)), 4),
    DBL_MIN,       // the smallest normal double
    DBL_TRUE_MIN,  // and the smallest of all
    4.9999999e-7,
    5e-7,
    5.0000001e-7,  // where six decimals round to 0 or to 0.000001
    std::nextafter(1e-6, 0.0),
    1e-6,
    1.4999e-6};

// What the number reads back as is the chance: within half the last of six decimals, or
// within half the last of three digits.
void expect_reads_back(const std::string& text, double chance) {
  SCOPED_TRACE(text);
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  EXPECT_EQ(*end, '\0');
  EXPECT_GT(read, 0.0);
  EXPECT_TRUE(std::abs(read - chance) <= 0.5e-6 || std::abs(read - chance) <= 0.005 * chance)
      << read << " for " << chance;
}

TEST(StandingsChanceDigits, NoChanceAboveNothingReadsZero) {
  for (double chance : kTinyChances) {
    SCOPED_TRACE(chance);
    expect_reads_back(chance_number(chance), chance);
    // The text and the page: a contender's chance, however small, is "< 0.1%".
    EXPECT_EQ(share_text(chance, FirstPlace::kShared), "< 0.1%");

    PoolOutlook outlook;
    outlook.undecided_games = 24;
    outlook.outcomes = uint64_t(1) << 24;
    PlayerOutlook p;
    p.rank = 1;
    p.name = "Long shot";
    p.first_place = FirstPlace::kShared;
    p.win_share = chance;
    p.chance = chance;
    outlook.players = {p};
    NextGame g;
    g.place = {1, 17, 1};
    g.round = 5;
    g.teams = {"Duke", "Kansas"};
    g.players = {{p.name,
                  {FirstPlace::kShared, FirstPlace::kShared},
                  {chance, chance},
                  chance,
                  {chance, chance},
                  chance}};
    g.money = {{p.name, chance, {chance, chance}}};
    outlook.next_games = {g};
    // The CSV's share and chance (with coin tosses the share alone), and with prizes each
    // paid place's chance and the money's.
    for (ChancesFrom from : {ChancesFrom::kCoin, ChancesFrom::kSeeds}) {
      outlook.chances_from = from;
      outlook.places_paid = from == ChancesFrom::kCoin ? 0 : 2;
      outlook.prizes.reset();
      if (outlook.places_paid) {
        outlook.prizes = Prizes{{70, 30}, std::nullopt};
        outlook.payouts = {70, 30};
        outlook.players[0].best_place = 1;
        outlook.players[0].worst_place = 3;
        outlook.players[0].place_chances = {chance, chance};
        outlook.players[0].money_chance = chance;
        outlook.players[0].in_the_money = true;
      }
      const std::string csv = standings_csv(outlook);
      const std::string row = csv.substr(csv.find("\r\n") + 2);
      std::vector<std::string> fields;
      std::stringstream split(row.substr(0, row.find("\r\n")));
      for (std::string field; std::getline(split, field, ',');)
        fields.push_back(field);
      ASSERT_GE(fields.size(), 7u) << csv;
      expect_reads_back(fields[5], chance);  // win_share
      if (from != ChancesFrom::kCoin) {
        // ..., chance, chances_from, best_place, worst_place, place_chance_1, place_chance_2,
        // in_the_money, money_chance, expected_payout, places_settled
        ASSERT_EQ(fields.size(), 17u) << csv;
        expect_reads_back(fields[7], chance);
        expect_reads_back(fields[11], chance);
        expect_reads_back(fields[12], chance);
        expect_reads_back(fields[14], chance);
      }
    }
    // The JSON: every figure the very double.
    const nlohmann::json j = nlohmann::json::parse(standings_json(outlook));
    EXPECT_EQ(j["players"][0]["win_share"].get<double>(), chance);
    EXPECT_EQ(j["players"][0]["chance"].get<double>(), chance);
    EXPECT_EQ(j["players"][0]["money_chance"].get<double>(), chance);
    for (const auto& place : j["players"][0]["place_chances"])
      EXPECT_EQ(place.get<double>(), chance);
    for (const char* team : {"Duke", "Kansas"}) {
      EXPECT_EQ(j["next_games"][0]["players"][0]["if"][team]["chance"].get<double>(), chance);
      EXPECT_EQ(j["next_games"][0]["players"][0]["if"][team]["win_share"].get<double>(), chance);
    }
  }
}

}  // namespace
}  // namespace brackivo
