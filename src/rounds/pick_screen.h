#pragma once
// The pick screen of a regional round: a cursor bar walks over the places the round fills
// in one region; at each a pop-up offers the two teams of the game that feeds it, and the
// winner is written into the bracket and shown at once. It never saves.

#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {

// round_name: "FIRST", "SECOND", "REGION" or "RECHAMP"; region_name: "EAST", "WEST",
// "SOUTH" or "MID". Works on the bracket of the mode; returns when Esc is pressed at the
// cursor. Leaves the region's pop-up attributes in the pool's menu_box_attr and
// menu_item_attr.
void pick_region_winners(Pool& pool, ScreenState& screens, int mode, const std::string& round_name,
                         const std::string& region_name);

// The row of the pop-up frame's top left corner for a place shown at `row`: on the row
// itself down to row 46 (the two-line list then ends on row 49, its shadow on row 50),
// four rows above it further down.
int pick_popup_row(int row);

}  // namespace brackivo
