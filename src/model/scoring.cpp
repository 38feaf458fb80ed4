// The pool's arithmetic: a correct pick is worth 1, 2, 4, 8, 16 or 32 points by round, so a
// perfect bracket earns 192.
#include "model/scoring.h"

#include <algorithm>

#include "model/game_table.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// The number that a text reads as: leading blanks, a sign, then digits; anything else ends
// it and no digits read as 0.
int read_number(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 100000) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

int ranking_number(const std::string& line) {
  return read_number(line.size() > 3 ? line.substr(line.size() - 3) : line);
}

// Where the total of a score line starts: its digits at the end, and a minus before them.
size_t total_start(const std::string& line) {
  size_t i = line.size();
  while (i > 0 && line[i - 1] >= '0' && line[i - 1] <= '9')
    --i;
  if (i > 0 && line[i - 1] == '-') --i;
  return i;
}

}  // namespace

int score_bracket(const PlayerBracket& picks, const BracketSlots& results) {
  // Only the games' winners score, so a damaged file that fills another place scores nothing
  // there, and a total never exceeds 192.
  int total = 0;
  for (const Game& g : games()) {
    std::string pick = trim_blanks(picks.winner[size_t(g.index)]);
    if (!pick.empty() && pick == trim_blanks(results.winner[size_t(g.index)])) total += g.points;
  }
  return total;
}

std::string make_score_line(const std::string& name, int total) {
  std::string line = name;
  // A name longer than the field (only a hand-edited file holds one) gets no padding.
  if (line.size() < size_t(kNameWidth)) line.append(size_t(kNameWidth) - line.size(), ' ');
  line += ' ';
  line += total < 0 ? std::to_string(total) : " " + std::to_string(total);
  return line;
}

bool score_line_ranks_above(const std::string& a, const std::string& b) {
  return ranking_number(a) > ranking_number(b);
}

std::string score_line_name(const std::string& line) {
  return trim_blanks(line.substr(0, total_start(line)));
}

std::string score_line_for_list(const std::string& line) {
  std::string name = score_line_name(line);
  if (name.size() <= size_t(kNameWidth)) return line;
  return make_score_line(name.substr(0, kNameWidth), read_number(line.substr(total_start(line))));
}

}  // namespace brackivo
