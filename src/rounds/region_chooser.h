#pragma once
// The region chooser of the regional rounds (screen SETTMS): the four regions lead to the
// round's pick screen for that region, item 5 saves the bracket and returns, item 6 returns
// without saving.

#include <string>
#include <vector>

#include "bracket/screen_state.h"
#include "store/pool.h"
#include "ui/box_menu.h"

namespace brackivo {

// The six boxes of SETTMS, each with its own attributes; a press outside them is ignored.
std::vector<BoxItem> region_chooser_items();
// Blanks the boxes of SETTMS from the middle of the bracket screen.
void clear_region_boxes();

void choose_region(Pool& pool, ScreenState& screens, const std::string& round_name, int mode);

// Waits for one key or press: returns whether the (possibly moved) current item of the
// menu was chosen. A press outside every box is ignored and the waiting goes on.
bool read_region_choice(BoxMenu& menu);

}  // namespace brackivo
