#pragma once
// The bracket painters shared by every bracket screen, and the selection click.

#include "model/tournament.h"

namespace brackivo {

// Slots 1..last_slot of all four regions, left-aligned, in the region colours; every ""
// painted becomes " " in the caller's table.
void draw_bracket(Bracket& table, const BracketLayout& layout, int last_slot);
// The same, each name centred in its 10-cell field.
void draw_bracket_centred(Bracket& table, const BracketLayout& layout, int last_slot);
// A player's picks, centred; a pick exactly equal to the result gets the marked attribute.
void draw_picks(Bracket& picks, const BracketSlots& results, const BracketLayout& layout,
                int last_slot);
// The national semi-finals' winners at rows 22 and 30, the final's at row 26, centred from
// column 36. Unmarked: attribute 31; marked: 30 where the value equals the result's, else 31.
void draw_final_four(const Bracket& table, bool marked, const BracketSlots& results);
// 6000 Hz for one tick, then 9000 Hz for one tick.
void play_click();

// The screen column of a slot's names in a region.
int bracket_column(int region, int slot);

}  // namespace brackivo
