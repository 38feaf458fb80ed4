#pragma once
// The prizes in the standings: the paid places the outlook is asked about, and what each
// player can expect from them. A pool without prizes asks nothing, and its standings stay as
// they were.

#include <vector>

#include "model/prizes.h"
#include "model/tiebreak.h"
#include "model/tournament.h"
#include "outlook/outlook.h"

namespace brackivo {

// The places to ask the outlook about: as many as the pool pays, and once the final's total
// is known the tie-breaker's order of the players (in file order): the distance of each
// guess from the total, no guess after every guess.
PlacesAsked places_asked(const Prizes& prizes, const std::vector<PlayerRecord>& players,
                         const Tiebreak* tiebreak);
// Gives the outlook the prizes, each place's payout (the pot of `players` fees where there is
// a fee), and each player whether they can still finish in the money and the payout
// expected: the sum over the paid places of the chance of each times its payout, so that
// players tied for places share them as the rule says.
void apply_prizes(PoolOutlook& outlook, const Prizes& prizes, size_t players);

}  // namespace brackivo
