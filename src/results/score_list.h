#pragma once
#include <string>

#include "results/main_menu.h"

namespace brackivo {
// Main-menu item 3: score, rank and list the players; a chosen line shows the player's sheet.
void calculate_scores(MainMenuState& state);
// MSHEET with the player's picks, the correct ones marked.
void show_player_sheet(MainMenuState& state, const std::string& name);
}  // namespace brackivo
