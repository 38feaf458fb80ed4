#pragma once
#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {
// Set-up item 1: edit the 64-team field region by region and save it. Sets the set-up
// menu's current item to 4 on return.
void field_entry(Pool& pool, ScreenState& screens, int& setup_current_item);
}  // namespace brackivo
