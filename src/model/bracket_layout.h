#pragma once
#include "model/tournament.h"

namespace brackivo {
// The built-in screen rows of every bracket place.
BracketLayout make_bracket_layout();
}  // namespace brackivo
