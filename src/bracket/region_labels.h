#pragma once
// The regions' real names on the screens that name the bracket's own regions: beside each
// region's label on the bracket forms and the master sheet, and under each region's label in
// the region menu. A pool without real names gets nothing written.

#include "model/region_names.h"

namespace brackivo {

// On a bracket form (NCAA1 to NCAA7, MSHEET) just shown: next to "EAST ▼", "▼ SOUTH-EAST",
// "WEST ▼" and "▼ MID-WEST", in the label's colour.
void show_region_names_on_form(const RegionNames& names);
// On SETTMS just shown: on the free line under the label inside each region's box.
void show_region_names_on_menu(const RegionNames& names);

}  // namespace brackivo
