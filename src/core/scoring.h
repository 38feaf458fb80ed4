#pragma once
// The pool's arithmetic: every player's points against the results, the scores file, and
// the ranking.

#include "platform/save_status.h"
#include "core/tournament.h"

namespace brackivo {

// Points for a correct pick in this slot (0 for slots 1..8).
int slot_points(int slot);
// Points of one bracket against the results.
int score_bracket(const PlayerBracket& picks, const BracketSlots& results);
// One SCORES.DAT line: the name padded to 21, a blank, the total as signed decimal text.
std::string make_score_line(const std::string& name, int total);

// Scores every record of PIKRAPLY.DAT and rewrites SCORES.DAT. PlayerBracket is left
// holding the last record.
SaveStatus score_players(const BracketSlots& results, PlayerBracket& bracket);
// SCORES.DAT into menu[1..count], each trimmed; the rest "". At most 100 lines.
void load_score_lines(MenuList& menu, int& count);
// Highest total first (the last three characters read as a number); ties keep their order.
void sort_score_lines(MenuList& menu, int count);

}  // namespace brackivo
