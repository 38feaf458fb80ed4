#pragma once
// The real names of the four regions, for a pool whose field came with them. The bracket
// keeps its own regions (EAST, WEST, SOUTH, MID, with EAST v SOUTH and WEST v MID in the
// national semi-finals); a pool's real names stand beside them wherever a region is named.

#include <array>
#include <string>

#include "model/game_table.h"
#include "model/tournament.h"

namespace brackivo {

struct RegionNames {
  std::array<std::string, kRegions + 1> real;  // 1..4; "" where the pool has none
  bool on_file() const {
    for (int r = 1; r <= kRegions; ++r)
      if (!real[size_t(r)].empty()) return true;
    return false;
  }
};

// A region's name is one word of letters and digits, as long as a team's at most.
inline constexpr int kRegionNameWidth = 10;

// Why the text (outer blanks removed) cannot name a region; empty when it can.
std::string region_name_problem(const std::string& name);
// The region's real name, or the bracket's own ("EAST") where the pool has none.
std::string region_name(const RegionNames& names, int region);
// The game's label in these names: "South R1 G1", "SEMI South-West", "FINAL"; the table's own
// label ("EAST R1 G1") where the pool has no names.
std::string game_label(const Game& game, const RegionNames& names);

}  // namespace brackivo
