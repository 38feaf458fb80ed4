// Placeholder until the round menu lands.
#include "rounds/round_update.h"

namespace brackivo {
void round_update(std::string&, Bracket&, const BracketLayout&, int, ColourScheme&) {}
}  // namespace brackivo
