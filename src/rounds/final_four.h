#pragma once
// The last two rounds, picked for the whole tournament at once: the national semi-finals
// on NCAA6 and the championship on NCAA7. Leaving either with Esc saves the bracket by
// mode, changed or not.

#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {

// (1,17,1) from the champions of regions 1 and 3, (1,17,2) from those of regions 2 and 4.
void pick_national_semi_finals(Pool& pool, ScreenState& screens, int mode);
// (1,18,1) from the two finalists.
void pick_championship(Pool& pool, ScreenState& screens, int mode);

}  // namespace brackivo
