#pragma once
#include <string>

#include "results/main_menu_state.h"

namespace brackivo {
// Main-menu item 3: score, rank and list the players; a chosen line shows the player's sheet.
void calculate_scores(MainMenuState& state);
// MSHEET with the player's picks, the correct ones marked.
void show_player_sheet(MainMenuState& state, const std::string& name);

// The player lists of the score list and the print menu: 28 cells wide, each line padded
// with blanks to that width.
inline constexpr int kPlayerListWidth = 28;
std::string pad_to_list_width(std::string line);
// The entry of the choice a player list ended on; the first one when it is out of range.
const std::string& chosen_list_entry(const MenuList& menu, int16_t choice);
}  // namespace brackivo
