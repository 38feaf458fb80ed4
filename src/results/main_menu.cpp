// Placeholder until the main menu lands.
#include "results/main_menu.h"

namespace brackivo {

bool run_main_menu(TeamCatalogue&, FieldList&, BracketSlots&, BracketLayout&, PlayerBracket&,
                   MenuList&, ColourScheme&, const std::string&) {
  return true;
}
void show_screen(MainMenuState&, const std::string&) {}

}  // namespace brackivo
