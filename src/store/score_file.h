#pragma once
// SCORES.DAT: the last score calculation, one line a player in the players file's order.

#include <vector>

#include "model/scoring.h"
#include "platform/save_status.h"

namespace brackivo {

// Scores every record of PIKRAPLY.DAT and rewrites SCORES.DAT. PlayerBracket is left
// holding the last record.
SaveStatus score_players(const BracketSlots& results, PlayerBracket& bracket);
// Every line of SCORES.DAT, however many, ranked by score_line_ranks_above, ties in file order;
// empty when there is no file.
std::vector<RankedScore> load_ranked_scores();
}  // namespace brackivo
