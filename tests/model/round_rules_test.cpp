#include "model/round_rules.h"

#include <gtest/gtest.h>

#include "store/bracket_places.h"

namespace brackivo {
namespace {

// Every slot up to `last` filled in all regions; the finals when asked.
Bracket filled_through(int last_slot, bool finalists = false, bool champion = false) {
  Bracket b;
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= std::min(last_slot, 16); ++s)
      for (int c = 1; c <= 2; ++c)
        if (s < 16 || c == 1) value_at(b, {r, s, c}) = "T" + std::to_string(r * 100 + s * 2 + c);
  if (finalists) value_at(b, {1, 17, 1}) = "F1", value_at(b, {1, 17, 2}) = "F2";
  if (champion) value_at(b, {1, 18, 1}) = "Champ";
  value_at(b, {1, 18, 2}) = "Player Name";
  return b;
}

TEST(RoundRules, Completeness) {
  struct Case {
    const char* what;
    Bracket bracket;
    int round;
    bool complete;
  } cases[] = {
      {"empty field", Bracket{}, 1, false},
      {"full field", filled_through(8), 1, true},
      {"field without the last team",
       [] {
         auto b = filled_through(8);
         value_at(b, {4, 8, 2}) = "";
         return b;
       }(),
       1, false},
      {"field with a one-blank team",
       [] {
         auto b = filled_through(8);
         value_at(b, {2, 3, 1}) = " ";
         return b;
       }(),
       1, false},
      {"two blanks count as present",
       [] {
         auto b = filled_through(8);
         value_at(b, {2, 3, 1}) = "  ";
         return b;
       }(),
       1, true},
      {"a first-round winner missing",
       [] {
         auto b = filled_through(12);
         value_at(b, {3, 11, 2}) = "";
         return b;
       }(),
       2, false},
      {"first round done", filled_through(12), 2, true},
      {"second round done", filled_through(14), 3, true},
      {"regional semi-finals done", filled_through(15), 4, true},
      {"four champions (column 2 of slot 16 never filled)", filled_through(16), 5, true},
      {"a champion missing",
       [] {
         auto b = filled_through(16);
         value_at(b, {3, 16, 1}) = " ";
         return b;
       }(),
       5, false},
      {"both finalists", filled_through(16, true), 6, true},
      {"one finalist",
       [] {
         auto b = filled_through(16, true);
         value_at(b, {1, 17, 2}) = "";
         return b;
       }(),
       6, false},
      {"no such round", filled_through(16, true, true), 7, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(round_is_complete(c.bracket, c.round), c.complete) << c.what;
}

TEST(RoundRules, LaterWinners) {
  struct Case {
    const char* what;
    Bracket bracket;
    int round;
    bool holds;
  } cases[] = {
      {"round 1 with only its own winners", filled_through(12), 1, false},
      {"round 1 after round 2", filled_through(14), 1, true},
      {"round 1, later slots only blanks",
       [] {
         auto b = filled_through(12);
         value_at(b, {2, 13, 1}) = "   ";
         return b;
       }(),
       1, false},
      {"round 2 after round 3", filled_through(15), 2, true},
      {"round 3 after round 4", filled_through(16), 3, true},
      {"round 4 after round 5", filled_through(16, true), 4, true},
      {"round 4 before round 5", filled_through(16), 4, false},
      {"round 5 with a champion", filled_through(16, true, true), 5, true},
      {"round 5 without", filled_through(16, true), 5, false},
      {"round 6 never asks", filled_through(16, true, true), 6, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(later_rounds_hold_winners(c.bracket, c.round), c.holds) << c.what;
}

TEST(RoundRules, ClearingKeepsTheRoundsOwnPlacesAndThePlayersName) {
  for (int round = 1; round <= 6; ++round) {
    const Bracket before = filled_through(16, true, true);
    Bracket b = before;
    clear_later_rounds(b, round);
    // The first slot that each round clears, 18 for the champion alone, 19 for nothing.
    const int first_cleared[7] = {0, 13, 15, 16, 17, 18, 19};
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 18; ++s)
        for (int c = 1; c <= 2; ++c) {
          bool cleared = s >= first_cleared[round] && (s <= 17 || (r == 1 && c == 1));
          EXPECT_EQ(value_at(b, {r, s, c}), cleared ? " " : value_at(before, {r, s, c}))
              << "round " << round << " at " << r << "," << s << "," << c;
        }
    EXPECT_EQ(value_at(b, {1, 18, 2}), "Player Name");
  }
}

}  // namespace
}  // namespace brackivo
