#pragma once
// Brackets and files for the round tests: a starting field whose team names say where they
// stand, rounds filled with the upper team winning, and players-file records.

#include <string>

#include "bracket/screen_state.h"
#include "rounds/round_mode.h"
#include "store/bracket_places.h"
#include "store/pool.h"
#include "support/test_pc.h"

namespace brackivo::testing {

// "E1".."E16", "W1".., "S1".., "M1"..: region letter and the place's number in the field.
inline std::string team(int region, int slot, int column) {
  return std::string(1, kRegionNames[region][0]) + std::to_string((slot - 1) * 2 + column);
}

inline void fill_field(Bracket& b) {
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c)
        value_at(b, {r, s, c}) = team(r, s, c);
}

// The winner of source slot j goes to slot 9 + (j - 1) / 2 for j <= 14 in the same way each
// round does; the upper team wins every game.
inline void fill_rounds(Bracket& b, int last_round) {
  auto move_on = [&](int from_first, int from_last) {
    for (int r = 1; r <= kRegions; ++r)
      for (int j = from_first; j <= from_last; ++j) {
        int target = (j <= 8) ? 9 + (j - 1) / 2 : (j <= 12) ? 13 + (j - 9) / 2 : 15;
        int column = 1 + (j - 1) % 2;
        if (j == 15) target = 16, column = 1;
        value_at(b, {r, target, column}) = value_at(b, {r, j, 1});
      }
  };
  if (last_round >= 1) move_on(1, 8);
  if (last_round >= 2) move_on(9, 12);
  if (last_round >= 3) move_on(13, 14);
  if (last_round >= 4) move_on(15, 15);
  if (last_round >= 5) {
    value_at(b, {1, 17, 1}) = value_at(b, {1, 16, 1});
    value_at(b, {1, 17, 2}) = value_at(b, {2, 16, 1});
  }
  if (last_round >= 6) value_at(b, {1, 18, 1}) = value_at(b, {1, 17, 1});
}

// One players-file record as the value writer makes it.
inline std::string player_record(const std::string& name, const Bracket& b) {
  std::string out = name + "\r\n";
  for_each_place([&](int r, int s, int c) { out += value_at(b, {r, s, c}) + "\r\n"; });
  return out;
}

// What saving the results table does to it in memory.
inline void blank_empty_places(Bracket& b) {
  for_each_place([&](int r, int s, int c) {
    if (value_at(b, {r, s, c}).empty()) value_at(b, {r, s, c}) = " ";
  });
}

// The results file as save_results writes it: "" as one blank.
inline std::string results_file(const Bracket& b) {
  std::string out;
  for_each_place([&](int r, int s, int c) {
    const std::string& v = value_at(b, {r, s, c});
    out += (v.empty() ? std::string(" ") : v) + "\r\n";
  });
  return out;
}

inline std::string library_path() {
  return BRACKIVO_BUILD_DIR "/NCAA.QSL";
}

class RoundTest : public PcTest {
 protected:
  // Runs a round screen with `bracket` as the pool's bracket of the mode, and takes back
  // what the screen left there. Returns whether the script ran out.
  template <typename F>
  bool run_on_bracket(int mode, F&& screen) {
    Bracket& worked = round_bracket(pool, screens, mode);
    worked = bracket;
    const bool exhausted = run_until_exhausted(screen);
    bracket = worked;
    return exhausted;
  }

  Pool pool = make_pool();
  ScreenState screens = [] {
    ScreenState s;
    s.library = library_path();
    return s;
  }();
  BracketLayout& layout = screens.layout;
  ColourScheme& colours = screens.colours;
  Bracket bracket;
};

}  // namespace brackivo::testing
