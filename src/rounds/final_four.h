#pragma once
// The last two rounds, picked for the whole tournament at once: the national semi-finals
// on NCAA6 and the championship on NCAA7. Leaving either with Esc saves the bracket by
// mode, changed or not.

#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {

// The first semi-final's winner from the champions of EAST and SOUTH, the second's from those
// of WEST and MID.
void pick_national_semi_finals(Pool& pool, ScreenState& screens, int mode);
// The final's winner from the two finalists.
void pick_championship(Pool& pool, ScreenState& screens, int mode);

}  // namespace brackivo
