#pragma once
#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"

namespace brackivo {
// Fills one region's 16 places of the field from the catalogue; returns on Esc at a place.
void team_picker(Pool& pool, ScreenState& screens, const std::string& region);
}  // namespace brackivo
