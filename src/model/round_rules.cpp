// The order of the rounds: a round may be entered only when the places it draws on are all
// filled, and entering it again throws away the later rounds that depended on it.
#include "model/round_rules.h"

#include "model/game_table.h"

namespace brackivo {

namespace {

// Slots first..last of every region, both columns.
template <typename F>
bool any_in_slots(const Bracket& b, int first, int last, F&& test) {
  for (int r = 1; r <= kRegions; ++r)
    for (int s = first; s <= last; ++s)
      for (int c = 1; c <= 2; ++c)
        if (test(b.at(r, s, c))) return true;
  return false;
}

bool holds_winner(const std::string& v) {
  return v.find_first_not_of(' ') != std::string::npos;
}

void blank_slots(Bracket& b, int first, int last) {
  for (int r = 1; r <= kRegions; ++r)
    for (int s = first; s <= last; ++s)
      for (int c = 1; c <= 2; ++c)
        b.at(r, s, c) = " ";
}

}  // namespace

// A round may be entered when both teams of each of its games are known.
bool round_is_complete(const Bracket& b, int round) {
  if (round < 1 || round > kRounds) return false;
  for (const Game& g : games())
    if (g.round == round)
      for (const GamePlace& team : g.feeders)
        if (is_missing(value_at(b, team))) return false;
  return true;
}

bool later_rounds_hold_winners(const Bracket& b, int round) {
  switch (round) {
    case 1:
      return any_in_slots(b, 13, 14, holds_winner);
    case 2:
      return any_in_slots(b, 15, 15, holds_winner);
    case 3:
      return any_in_slots(b, 16, 16, holds_winner);
    case 4:
      return any_in_slots(b, 17, 17, holds_winner);
    case 5:
      return holds_winner(b.at(1, 18, 1));
    default:
      return false;
  }
}

void clear_later_rounds(Bracket& b, int round) {
  if (round < 1 || round > 5) return;
  // The slots of every round after this one, through the national semi-finals.
  static constexpr int kFirstCleared[6] = {0, 13, 15, 16, 17, 18};
  if (kFirstCleared[round] <= 17) blank_slots(b, kFirstCleared[round], 17);
  // (1,18,2) holds a player's name and is never touched.
  b.at(1, 18, 1) = " ";
}

}  // namespace brackivo
