#pragma once
// The colours of the four regions, wherever a region is shown: its names on the bracket
// screens, a pick that equals the result, the cursor bar over a place, and the pop-up
// lists of its teams.

#include "ui/attribute.h"

namespace brackivo {

struct RegionStyle {
  Attribute name_attr;         // bright white on the region's colour
  Attribute marked_attr;       // a player's pick that equals the result
  Attribute cursor_attr;       // the bar over the current place
  Attribute popup_frame_attr;  // the frame of the region's pop-up lists
  Attribute popup_line_attr;   // and their lines
};

// Regions 1..4 (EAST, WEST, SOUTH, MID); any other number gets light grey on black throughout.
const RegionStyle& region_style(int region);

}  // namespace brackivo
