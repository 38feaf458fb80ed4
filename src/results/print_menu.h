#pragma once
#include "results/main_menu_state.h"

namespace brackivo {
// Main-menu item 4: the four printed sheets.
void run_print_menu(MainMenuState& state);
}  // namespace brackivo
