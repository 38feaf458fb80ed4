// Placeholder until the set-up menu lands.
#include "setup/setup_menu.h"

namespace brackivo {
void setup_menu(std::string&, TeamCatalogue&, FieldList&, BracketSlots&, BracketLayout&,
                PlayerBracket&, MenuList&, ColourScheme&) {}
}  // namespace brackivo
