#pragma once
// The 63 games of the tournament, in one table that every part of the program speaks of games
// through: its label ("EAST R1 G1", "SEMI EAST-SOUTH", "FINAL"), its round, its region, where
// its winner stands in the data files and where its two teams come from, and its points.
//
// A bracket (model/tournament.h) holds a game's winner at the game's index and a first-round
// game's teams at its `feeder_team`s. The data files and the screens lay a bracket out by
// (region, slot, column); `place` and `team_place` say where a game's winner and a team of
// the field stand there, for the files' code, the screen layout and what names a place.
//
// The table's order is the spreadsheet form's: per region EAST, WEST, SOUTH, MID the first
// round's 8 games, the second round's 4, the regional semi-finals' 2 and the regional final;
// then the national semi-finals EAST v SOUTH and WEST v MID; then the final.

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

struct Game {
  int index = 0;      // 0..62, the table's order
  GamePlace place;    // where the game's winner stands
  int round = 0;      // 1..6
  int region = 0;     // 1..4 for a regional game; 0 for the national semi-finals and the final
  int number = 0;     // its number within its round of its region (1..8), or of the semi-finals
  int points = 0;     // for a correct pick: 1, 2, 4, 8, 16, 32 by round
  std::string label;  // in the bracket's own region names
  std::array<GamePlace, 2> feeders;        // the places of its two teams
  std::array<int, 2> feeder_game{-1, -1};  // the games they come from; -1 for a starting place
  std::array<int, 2> feeder_team{-1, -1};  // the field's teams (0..63) of a first-round game
  int next_game = -1;                      // the game its winner plays next; -1 after the final
  int file_position = 0;                   // the line of its place in the data files, 0-based
};

// The national semi-finals (EAST v SOUTH, then WEST v MID) and the final, last in the table.
inline constexpr int kFirstSemiFinal = kGames - 3;
inline constexpr int kFinalGame = kGames - 1;

// The 63 games in the table's order.
const std::vector<Game>& games();
// The games' indexes in the order their places stand in the data files (region outermost,
// then slot, then column).
const std::vector<int>& games_in_file_order();
// The game whose winner stands at the place; nullptr where no game's winner stands.
const Game* game_at(const GamePlace& place);
// The 0-based line of a place in the data files.
int file_position(const GamePlace& place);

// Where the field's team (0..63) stands in the data files and on the screens.
GamePlace team_place(int team);

// The team on one side (0, 1) of the game: a team of the field in the first round, the winner
// of the game before it after that.
inline const std::string& entrant(const Bracket& bracket, const Game& game, int side) {
  const int from = game.feeder_game[size_t(side)];
  return from < 0 ? bracket.team[size_t(game.feeder_team[size_t(side)])]
                  : bracket.winner[size_t(from)];
}
inline std::string& entrant(Bracket& bracket, const Game& game, int side) {
  const int from = game.feeder_game[size_t(side)];
  return from < 0 ? bracket.team[size_t(game.feeder_team[size_t(side)])]
                  : bracket.winner[size_t(from)];
}

// The game's label with the regions 1..4 called by these names: "EAST R1 G1",
// "SEMI EAST-SOUTH", "FINAL". The table's `label` is it in the bracket's own names.
std::string game_label_in(const Game& game, const std::array<std::string, kRegions + 1>& regions);

}  // namespace brackivo
