#pragma once
#include <string>

#include "core/tournament.h"
#include "ui/colour_scheme.h"

namespace brackivo {
constexpr int kResultsMode = 0;
constexpr int kPlayerMode = 1;
// The round menu over a bracket: the results table (mode 0) or a player's bracket (mode 1).
void round_update(std::string& library, Bracket& bracket, const BracketLayout& layout, int mode,
                  ColourScheme& colours);
}  // namespace brackivo
