#pragma once
#include <string>

#include "core/pool.h"
#include "ui/box_menu.h"

namespace brackivo {
// Main-menu item 3: score, rank and list the players; a chosen line shows the player's sheet.
// Back on MAINMENU, the main menu's highlight rectangle is painted again.
void calculate_scores(Pool& pool, const Rect& main_menu_highlight);
// MSHEET with the player's picks, the correct ones marked.
void show_player_sheet(Pool& pool, const std::string& name);

// The player lists of the score list and the print menu: 28 cells wide, each line padded
// with blanks to that width.
inline constexpr int kPlayerListWidth = 28;
std::string pad_to_list_width(std::string line);
// The entry of the choice a player list ended on; the first one when it is out of range.
const std::string& chosen_list_entry(const MenuList& menu, int16_t choice);
}  // namespace brackivo
