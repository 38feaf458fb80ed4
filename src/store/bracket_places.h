#pragma once
// Where a bracket's values stand in the data files: a grid of region 1..4, slot 1..18 and
// column 1..2, 144 places, read and written region by region, slot by slot, column by column.
// Slots 1..8 hold the field's teams, slots 9..16 and region 1's 17 and 18 the games' winners
// (Game::place), (1,18,2) the player's name, and the 16 places left the values no game fills
// (UnfilledValues). The screens lay a bracket out on the same grid (bracket/bracket_grid.h).

#include <string>

#include "model/game_table.h"
#include "model/tournament.h"

namespace brackivo {

// The value at a place of the grid; the place must be on it.
const std::string& value_at(const Bracket& bracket, const GamePlace& place);
std::string& value_at(Bracket& bracket, const GamePlace& place);

// The 144 places in the files' order.
template <typename F>
void for_each_place(F&& f) {
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 1; s <= kSlots; ++s)
      for (int c = 1; c <= 2; ++c)
        f(r, s, c);
}

// The bracket's 144 values in the files' order.
template <typename B, typename F>
void for_each_value(B& bracket, F&& f) {
  for_each_place([&](int r, int s, int c) { f(value_at(bracket, GamePlace{r, s, c})); });
}

}  // namespace brackivo
