#pragma once
// The tie-breaker in the standings: players equal on points ordered by how far their guess
// of the final's total is from the total, closest first; equal distances stay tied and keep
// their order, and a player without a guess comes after every guess. Before the total is
// known the order and the ranks stay as the points give them.

#include <string>
#include <vector>

#include "model/tiebreak.h"
#include "outlook/outlook.h"

namespace brackivo {

// Gives each player their guess and, once the total is known, orders and ranks them anew.
void apply_tiebreak(PoolOutlook& outlook, const Tiebreak& tiebreak);

// The ties for first place the tie-breaker will decide, while the final's total is not known
// (none without a tie-breaker, or once it is known).
struct TiebreakTies {
  // The contenders level on points at the top now, two or more, once a game is decided.
  std::vector<std::string> level;  // names as on file (code page 437)
  int level_points = 0;
  // While games are left: the contenders who can finish first only level on points with
  // another (first_place kShared), so that their first place is the tie-breaker's to give.
  std::vector<std::string> only_level;
};
TiebreakTies tiebreak_ties(const PoolOutlook& outlook);
// The same in sentences (UTF-8), for the text and the page: "Ivy and Sam are level on 120
// at the top: the tie-breaker decides between them if they finish so." Names past the
// fifth are counted.
std::vector<std::string> tiebreak_ties_sentences(const PoolOutlook& outlook);

}  // namespace brackivo
