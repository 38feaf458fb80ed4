#pragma once
#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"
#include "ui/text_screen.h"

namespace brackivo {
// Set-up item 2: add, select and delete players. setup_save_buffer is the set-up menu's
// buffer of rows 13..44, columns 46..76, taken again after each run of the round menu.
void player_roster(Pool& pool, ScreenState& screens, CellBuffer& setup_save_buffer);
}  // namespace brackivo
