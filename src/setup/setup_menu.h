#pragma once
#include <vector>

#include "bracket/screen_state.h"
#include "store/pool.h"
#include "ui/box_menu.h"

namespace brackivo {
// The part of MAINMENU that the set-up menu covers, saved when it opens and given back when
// it closes.
inline constexpr Rect kSetupMenuArea{13, 46, 44, 76};
// The column of boxes of the set-up menu and of the player roster: boxes 1..count from
// row 15, seven rows apart.
std::vector<BoxItem> setup_column_items(int count);

// Main-menu item 1: the starting field and the player roster.
void setup_menu(Pool& pool, ScreenState& screens);
}  // namespace brackivo
