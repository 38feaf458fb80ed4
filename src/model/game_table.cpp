// The shape of the bracket: which places meet in which game, and where its winner goes.
#include "model/game_table.h"

#include <algorithm>

namespace brackivo {

namespace {

// Per regional round: the slot its first winner fills, the slot its first two teams stand
// in, and how many games the round has in a region.
struct RegionalRound {
  int first_target, first_source, games;
};
constexpr RegionalRound kRegionalRounds[5] = {{}, {9, 1, 8}, {13, 9, 4}, {15, 13, 2}, {16, 15, 1}};

int points_of_round(int round) {
  return 1 << (round - 1);
}

// The label of a game of the table in the making (its feeders known).
std::string label_of(const Game& g, const std::vector<Game>& table,
                     const std::array<std::string, kRegions + 1>& regions) {
  if (g.round <= 4) {
    std::string label = regions[size_t(g.region)] + " R" + std::to_string(g.round);
    if (g.round < 4) label += " G" + std::to_string(g.number);
    return label;
  }
  if (g.round == 5)
    return "SEMI " + regions[size_t(table[size_t(g.feeder_game[0])].region)] + "-" +
           regions[size_t(table[size_t(g.feeder_game[1])].region)];
  return "FINAL";
}

const std::array<std::string, kRegions + 1>& own_region_names() {
  static const std::array<std::string, kRegions + 1> names = {
      kRegionNames[0], kRegionNames[1], kRegionNames[2], kRegionNames[3], kRegionNames[4]};
  return names;
}

std::vector<Game> build_games() {
  std::vector<Game> table;
  auto add = [&](Game g) {
    g.index = int(table.size());
    g.points = points_of_round(g.round);
    g.file_position = file_position(g.place);
    table.push_back(std::move(g));
  };
  for (int region = 1; region <= kRegions; ++region)
    for (int round = 1; round <= 4; ++round) {
      const RegionalRound& r = kRegionalRounds[round];
      for (int i = 0; i < r.games; ++i) {
        Game g;
        g.place = {region, r.first_target + i / 2, 1 + i % 2};
        g.round = round;
        g.region = region;
        g.number = i + 1;
        g.feeders = {GamePlace{region, r.first_source + i, 1},
                     GamePlace{region, r.first_source + i, 2}};
        if (round == 1) g.feeder_team = {(region - 1) * 16 + i * 2, (region - 1) * 16 + i * 2 + 1};
        add(std::move(g));
      }
    }
  // The national semi-finals pair EAST with SOUTH and WEST with MID.
  for (int semi = 1; semi <= 2; ++semi) {
    Game g;
    g.place = {1, 17, semi};
    g.round = 5;
    g.number = semi;
    const int a = semi, b = semi + 2;
    g.feeders = {GamePlace{a, 16, 1}, GamePlace{b, 16, 1}};
    add(std::move(g));
  }
  Game final_game;
  final_game.place = {1, 18, 1};
  final_game.round = 6;
  final_game.number = 1;
  final_game.feeders = {GamePlace{1, 17, 1}, GamePlace{1, 17, 2}};
  add(std::move(final_game));

  // Each place holds at most one game's winner: the game at a feeder's place, if any, feeds it.
  std::array<int, size_t(kBracketValues)> game_at_position;
  game_at_position.fill(-1);
  for (const Game& g : table)
    game_at_position[size_t(g.file_position)] = g.index;
  for (Game& g : table)
    for (size_t k = 0; k < 2; ++k)
      if (const int feeding = game_at_position[size_t(file_position(g.feeders[k]))]; feeding >= 0) {
        g.feeder_game[k] = feeding;
        table[size_t(feeding)].next_game = g.index;
      }
  for (Game& g : table)
    g.label = label_of(g, table, own_region_names());
  return table;
}

}  // namespace

int file_position(const GamePlace& p) {
  return ((p.region - 1) * kSlots + (p.slot - 1)) * 2 + (p.column - 1);
}

GamePlace team_place(int team) {
  return {team / 16 + 1, team % 16 / 2 + 1, team % 2 + 1};
}

std::string game_label_in(const Game& game, const std::array<std::string, kRegions + 1>& regions) {
  return label_of(game, games(), regions);
}

const std::vector<Game>& games() {
  static const std::vector<Game> table = build_games();
  return table;
}

const std::vector<int>& games_in_file_order() {
  static const std::vector<int> order = [] {
    std::vector<int> o;
    for (const Game& g : games())
      o.push_back(g.index);
    std::sort(o.begin(), o.end(), [](int a, int b) {
      return games()[size_t(a)].file_position < games()[size_t(b)].file_position;
    });
    return o;
  }();
  return order;
}

const Game* game_at(const GamePlace& place) {
  static const std::vector<int> by_position = [] {
    std::vector<int> v(size_t(kBracketValues), -1);
    for (const Game& g : games())
      v[size_t(g.file_position)] = g.index;
    return v;
  }();
  if (place.region < 1 || place.region > kRegions || place.slot < 1 || place.slot > kSlots ||
      place.column < 1 || place.column > 2)
    return nullptr;
  const int i = by_position[size_t(file_position(place))];
  return i < 0 ? nullptr : &games()[size_t(i)];
}

}  // namespace brackivo
