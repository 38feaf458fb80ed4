#pragma once
// The tie-breaker in the standings: players equal on points ordered by how far their guess
// of the final's total is from the total, closest first; equal distances stay tied and keep
// their order, and a player without a guess comes after every guess. Before the total is
// known the order and the ranks stay as the points give them.

#include "model/tiebreak.h"
#include "outlook/outlook.h"

namespace brackivo {

// Gives each player their guess and, once the total is known, orders and ranks them anew.
void apply_tiebreak(PoolOutlook& outlook, const Tiebreak& tiebreak);

}  // namespace brackivo
