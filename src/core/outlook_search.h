#pragma once
// The exact questions, answered on the forest of undecided games without walking every
// outcome: the most points a player can still reach, and whether some outcome puts the
// player first.

#include <vector>

#include "core/outlook.h"
#include "core/outlook_tree.h"

namespace brackivo {

// The most final points player p has in any outcome.
int max_possible_points(const OutlookTree& tree, int p);

struct FirstPlaceFinding {
  FirstPlace first_place = FirstPlace::kNo;
  std::vector<int> winner;  // per node, the winner leaf of an outcome that shows it
};

// Whether player p finishes first alone in some outcome, else level with the best in some
// outcome, with such an outcome.
FirstPlaceFinding find_first_place(const OutlookTree& tree, int p);

}  // namespace brackivo
