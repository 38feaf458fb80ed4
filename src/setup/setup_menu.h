#pragma once
#include <string>

#include "core/tournament.h"
#include "ui/colour_scheme.h"

namespace brackivo {
// Main-menu item 1: the starting field and the player roster.
void setup_menu(std::string& library, TeamCatalogue& catalogue, FieldList& field,
                BracketSlots& results, BracketLayout& layout, PlayerBracket& player, MenuList& menu,
                ColourScheme& colours);
}  // namespace brackivo
