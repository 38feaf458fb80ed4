#pragma once
// Each player's best and worst possible finishing place, exact at every stage. A player's
// place in an outcome is 1 + the number of rivals strictly ahead: more points, or as many and
// before the player in the tie-breaker's order once the final's total gives one.

#include <vector>

#include "outlook/outlook_tree.h"

namespace brackivo {

struct PlaceRange {
  int best = 1;   // 1 + the fewest rivals strictly ahead in any outcome
  int worst = 1;  // 1 + the most rivals strictly ahead in any outcome
  // False where the search ended at its budget first: `best` is then a place some outcome
  // gives (the best may be better), `worst` likewise (the worst may be worse).
  bool best_settled = true, worst_settled = true;
};

// `order`: per player, its place in the tie-breaker's order of players equal on points
// (lower first, equal values tied); empty when players equal on points stay tied.
// `first`: whether some outcome puts p first, alone or shared (the first-place search's
// answer): without an order p's best place is then 1.
PlaceRange place_range(const OutlookTree& tree, int p, const std::vector<int>& order, bool first);

}  // namespace brackivo
