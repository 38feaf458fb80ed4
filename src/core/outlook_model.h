#pragma once
// The first-place question as an integer programme, for the few searches whose branches
// cannot be cut: per undecided game and team that can win it a 0/1 variable, one winner a
// game, a winner that won its feeder, and per rival a margin kept.

#include <vector>

#include "core/outlook_search.h"
#include "core/outlook_tree.h"

namespace brackivo {

// Whether an outcome without `without` leaves p at least `needed` points ahead of every
// rival; its winner leaf per node if so.
bool solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                             std::vector<int>& winner);

}  // namespace brackivo
