#pragma once
// The main menu: the hub of the program, and the state that the score list and the print
// menu share with it.

#include <string>

#include "results/main_menu_state.h"

namespace brackivo {

// Returns when the fifth item is carried out. Returns false when MAINMENU cannot be shown
// (the message has been written at the cursor); the program then ends.
bool run_main_menu(TeamCatalogue& catalogue, FieldList& field, BracketSlots& results,
                   BracketLayout& layout, PlayerBracket& player, MenuList& menu,
                   ColourScheme& colours, const std::string& library);

}  // namespace brackivo
