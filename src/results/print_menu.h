#pragma once
#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {
// Main-menu item 4: the four printed sheets.
void run_print_menu(Pool& pool, ScreenState& screens);
}  // namespace brackivo
