#pragma once
// The 63 games of the tournament, in one table that every part of the program speaks of games
// through: its label ("EAST R1 G1", "SEMI EAST-SOUTH", "FINAL"), its round, its region, where
// its winner stands in the data files and where its two teams come from, and its points.
//
// The data files and the screens name a place by (region, slot, column); the table is the one
// way from a game to its place and back. Its order is the spreadsheet form's: per region
// EAST, WEST, SOUTH, MID the first round's 8 games, the second round's 4, the regional
// semi-finals' 2 and the regional final; then the national semi-finals EAST v SOUTH and
// WEST v MID; then the final.

#include <array>
#include <string>
#include <vector>

#include "model/tournament.h"

namespace brackivo {

// A place of the bracket tables: region 1..4, slot 1..18, column 1..2.
struct GamePlace {
  int region = 0;
  int slot = 0;
  int column = 0;
  bool operator==(const GamePlace&) const = default;
};

inline constexpr int kGames = 63;
inline constexpr int kRounds = 6;

struct Game {
  int index = 0;    // 0..62, the table's order
  GamePlace place;  // where the game's winner stands
  int round = 0;    // 1..6
  int region = 0;   // 1..4 for a regional game; 0 for the national semi-finals and the final
  int number = 0;   // its number within its round of its region (1..8), or of the semi-finals
  int points = 0;   // for a correct pick: 1, 2, 4, 8, 16, 32 by round
  std::string label;
  std::array<GamePlace, 2> feeders;        // the places of its two teams
  std::array<int, 2> feeder_game{-1, -1};  // the games they come from; -1 for a starting place
  int next_game = -1;                      // the game its winner plays next; -1 after the final
  int file_position = 0;                   // the line of its place in the data files, 0-based
};

// The 63 games in the table's order.
const std::vector<Game>& games();
// The games' indexes in the order their places stand in the data files (region outermost,
// then slot, then column).
const std::vector<int>& games_in_file_order();
// The game whose winner stands at the place; nullptr where no game's winner stands.
const Game* game_at(const GamePlace& place);
// The 0-based line of a place in the data files.
int file_position(const GamePlace& place);

// The value at a place of a bracket table.
inline const std::string& value_at(const Bracket& bracket, const GamePlace& place) {
  return bracket.at(place.region, place.slot, place.column);
}
inline std::string& value_at(Bracket& bracket, const GamePlace& place) {
  return bracket.at(place.region, place.slot, place.column);
}

}  // namespace brackivo
