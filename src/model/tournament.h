#pragma once
// The tournament's tables: the regions 1..4 (EAST, WEST, SOUTH, MID), a bracket by its games,
// the team catalogue and the lists the screens edit.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brackivo {

constexpr int kRegions = 4;
constexpr int kSlots = 18;
constexpr int kBracketValues = 144;  // 4 x 18 x 2
constexpr int kMaxPlayers = 100;
constexpr int kNameWidth = 21;  // a player's name field
constexpr int kTeamNameWidth = 10;

inline const char* const kRegionNames[5] = {"", "EAST", "WEST", "SOUTH", "MID"};

inline constexpr int kFieldTeams = 64;
inline constexpr int kGames = 63;
inline constexpr int kRounds = 6;

// What the data files hold in the places no game fills (store/bracket_places.h says where):
// the second place beside each region's final, and the other regions' places in the rows of
// the national semi-finals and of the final. Nothing in the pool reads them; a bracket keeps
// what a file holds there so that writing it back gives the same bytes, and clearing the
// rounds beside them blanks them as it blanks those rounds' winners.
struct UnfilledValues {
  std::array<std::string, kRegions> beside_regional_final;  // by region - 1
  std::array<std::string, 6> semi_final_row;                // WEST, SOUTH, MID; two each
  std::array<std::string, 6> final_row;                     // the same
  bool operator==(const UnfilledValues&) const = default;
};

// The results table (BracketSlots) and one player's predicted bracket (PlayerBracket): the
// 64 teams of the field, the winner of each of the 63 games and the player's name. The teams
// stand region by region (EAST, WEST, SOUTH, MID), 16 each, the two teams of each first-round
// game in turn (`Game::feeder_team` names a game's two); the winners by the game table's
// index (model/game_table.h). The (region, slot, column) grid the data files and the screens
// lay a bracket out in is theirs alone (store/bracket_places.h, bracket/bracket_grid.h).
struct Bracket {
  std::array<std::string, kFieldTeams> team;
  std::array<std::string, kGames> winner;
  std::string player_name;  // as entered, padded; in the results a value no game reads
  UnfilledValues unfilled;
  void clear() { *this = Bracket(); }
  bool operator==(const Bracket&) const = default;
};
using BracketSlots = Bracket;
using PlayerBracket = Bracket;

// The screen row of every place, 0 where a place is never painted.
struct BracketLayout {
  std::array<std::array<std::array<int16_t, 3>, kSlots + 1>, kRegions + 1> row{};
  int16_t at(int region, int slot, int column) const { return row[region][slot][column]; }
};

// 289 names, index 1..289.
using TeamCatalogue = std::vector<std::string>;
// 64 starting teams being edited, index 1..64: entry (r-1)*16 + (j-1)*2 + k.
using FieldList = std::vector<std::string>;
// 100 texts for the pop-up list, index 1..100.
using MenuList = std::vector<std::string>;

inline FieldList make_field_list() {
  return FieldList(65);
}
inline MenuList make_menu_list() {
  return MenuList(kMaxPlayers + 1);
}
// The menu list's texts 1..100, as the pop-up list takes them.
inline std::span<std::string> listed_lines(MenuList& menu) {
  return std::span<std::string>(menu).subspan(menu.empty() ? 0 : 1);
}

// A bracket value is missing when it is "" or exactly one blank.
inline bool is_missing(const std::string& v) {
  return v.empty() || v == " ";
}

// 1..4 for "EAST", "WEST", "SOUTH", "MID"; 0 for anything else.
int region_number(const std::string& name);

// One player record: the name line and the 144 values.
struct PlayerRecord {
  std::string name;
  PlayerBracket bracket;
};
}  // namespace brackivo
