#pragma once
// Which of the pool's brackets the round screens work on and save: the results table in
// results mode, the player's bracket in player mode.

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {

constexpr int kResultsMode = 0;
constexpr int kPlayerMode = 1;

inline Bracket& round_bracket(Pool& pool, ScreenState& screens, int mode) {
  return mode == kPlayerMode ? screens.player : pool.results;
}

}  // namespace brackivo
