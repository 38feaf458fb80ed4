#pragma once
// The first-place question as an integer programme, for the few searches whose branches
// cannot be cut: per undecided game and team that can win it a 0/1 variable, one winner a
// game, a winner that won its feeder, and per rival a margin kept.

#include <vector>

#include "outlook/outlook_search.h"
#include "outlook/outlook_tree.h"

namespace brackivo {

enum class ModelAnswer { kFound, kNone, kUnsettled };

// How the solver branches: on the first fractional column (the small games first), or by
// its own estimate of each column's effect.
enum class ModelBranching { kSmallGamesFirst, kEstimated };

// Whether an outcome without `without` leaves p at least `needed` points ahead of every
// rival, with its winner leaf per node; kUnsettled when the time is up first.
ModelAnswer solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                                    std::vector<int>& winner,
                                    ModelBranching branching = ModelBranching::kSmallGamesFirst,
                                    int milliseconds = 0);

}  // namespace brackivo
