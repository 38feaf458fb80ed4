#pragma once
// The tournament's tables: team names by region 1..4 (EAST, WEST, SOUTH, MID), slot 1..18
// and column 1..2. Index 0 of each dimension exists and is never used.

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

// The results table (BracketSlots) and one player's predicted bracket (PlayerBracket).
struct Bracket {
  std::array<std::array<std::array<std::string, 3>, kSlots + 1>, kRegions + 1> value;
  std::string& at(int region, int slot, int column) { return value[region][slot][column]; }
  const std::string& at(int region, int slot, int column) const {
    return value[region][slot][column];
  }
  // A player's bracket keeps the player's name in (1,18,2), a place no game fills.
  std::string& player_name() { return at(1, 18, 2); }
  const std::string& player_name() const { return at(1, 18, 2); }
  void clear() {
    for (auto& r : value)
      for (auto& s : r)
        for (auto& c : s)
          c.clear();
  }
  bool operator==(const Bracket&) const = default;
};
using BracketSlots = Bracket;
using PlayerBracket = Bracket;

// The file order of the 144 values: region outermost, then slot, then column.
template <typename F>
void for_each_place(F&& f) {
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 1; s <= kSlots; ++s)
      for (int c = 1; c <= 2; ++c)
        f(r, s, c);
}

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
