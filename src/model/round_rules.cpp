// The order of the rounds: a round may be entered only when the teams of its games are all
// known, and entering it again throws away the later rounds that depended on it.
#include "model/round_rules.h"

#include <array>

#include "model/game_table.h"

namespace brackivo {

namespace {

bool holds_winner(const std::string& v) {
  return v.find_first_not_of(' ') != std::string::npos;
}

bool round_holds_winner(const Bracket& b, int round) {
  for (const Game& g : games())
    if (g.round == round && holds_winner(b.winner[size_t(g.index)])) return true;
  return false;
}

template <size_t N>
bool any_holds_winner(const std::array<std::string, N>& values) {
  for (const std::string& v : values)
    if (holds_winner(v)) return true;
  return false;
}

template <size_t N>
void blank(std::array<std::string, N>& values) {
  for (std::string& v : values)
    v = " ";
}

}  // namespace

// A round may be entered when both teams of each of its games are known.
bool round_is_complete(const Bracket& b, int round) {
  if (round < 1 || round > kRounds) return false;
  for (const Game& g : games())
    if (g.round == round)
      for (int side = 0; side < 2; ++side)
        if (is_missing(entrant(b, g, side))) return false;
  return true;
}

// What the next round holds, and the values no game fills beside it (the regional finals'
// and the national semi-finals' rows).
bool later_rounds_hold_winners(const Bracket& b, int round) {
  if (round < 1 || round > 5) return false;
  if (round_holds_winner(b, round + 1)) return true;
  if (round == 3) return any_holds_winner(b.unfilled.beside_regional_final);
  if (round == 4) return any_holds_winner(b.unfilled.semi_final_row);
  return false;
}

// Every round after this one, with the values no game fills beside the regional finals and
// the national semi-finals; the player's name is never touched.
void clear_later_rounds(Bracket& b, int round) {
  if (round < 1 || round > 5) return;
  for (const Game& g : games())
    if (g.round > round) b.winner[size_t(g.index)] = " ";
  if (round <= 3) blank(b.unfilled.beside_regional_final);
  if (round <= 4) blank(b.unfilled.semi_final_row);
}

}  // namespace brackivo
