#pragma once
// The main menu: the hub of the program.

#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {

// Returns when the fifth item is carried out. Returns false when MAINMENU cannot be shown
// (the message has been written at the cursor, and into *failure when given); the program
// then ends.
bool run_main_menu(Pool& pool, ScreenState& screens, std::string* failure = nullptr);

}  // namespace brackivo
