#pragma once
// When a round may be entered (both teams of each of its games known) and what entering it
// again clears. Rounds: 1 first, 2 second, 3 regional semi-finals, 4 regional finals,
// 5 national semi-finals, 6 championship.

#include "model/tournament.h"

namespace brackivo {

bool round_is_complete(const Bracket& bracket, int round);
bool later_rounds_hold_winners(const Bracket& bracket, int round);
void clear_later_rounds(Bracket& bracket, int round);

}  // namespace brackivo
