#pragma once
#include "bracket/screen_state.h"
#include "rounds/round_mode.h"
#include "store/pool.h"

namespace brackivo {
// The round menu over the bracket of the mode.
void round_update(Pool& pool, ScreenState& screens, int mode);
}  // namespace brackivo
