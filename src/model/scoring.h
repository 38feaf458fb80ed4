#pragma once
// The pool's arithmetic: every player's points against the results, the scores file, and
// the ranking.

#include "model/tournament.h"

namespace brackivo {

// Points of one bracket against the results.
int score_bracket(const PlayerBracket& picks, const BracketSlots& results);
// One SCORES.DAT line: the name padded to 21, a blank, the total as signed decimal text.
std::string make_score_line(const std::string& name, int total);

// Whether line a ranks above line b: the higher total (the last three characters read as a
// number) first. A stable sort by it keeps the lines of equal totals in their order.
bool score_line_ranks_above(const std::string& a, const std::string& b);

// A line of SCORES.DAT (less its outer blanks) and the place in the players file of the
// record it was calculated from: the calculation writes one line per record, in order.
struct RankedScore {
  std::string line;
  int position = 0;
};
// The name in a score line: all before the total and the blanks in front of it.
std::string score_line_name(const std::string& line);
// The line with a name longer than the name field cut to the field, so that a list as wide
// as a full line still shows the total; other lines as they are.
std::string score_line_for_list(const std::string& line);

}  // namespace brackivo
