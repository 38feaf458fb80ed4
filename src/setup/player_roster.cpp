// Placeholder until the player roster lands.
#include "setup/player_roster.h"

namespace brackivo {
void player_roster(std::string&, BracketSlots&, BracketLayout&, PlayerBracket&, MenuList&,
                   ColourScheme&, CellBuffer&) {}
}  // namespace brackivo
