#pragma once
#include "core/tournament.h"

namespace brackivo {
// The built-in screen rows of every bracket place.
BracketLayout make_bracket_layout();
}  // namespace brackivo
