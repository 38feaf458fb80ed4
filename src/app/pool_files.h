#pragma once
// What the command front ends that work on players' picks read from the pool folder.

#include <string>

#include "core/tournament.h"

namespace brackivo {

// Fills the field from PIKRATMS.DAT; empty when it is there with all 64 teams, else why not.
std::string load_complete_field(BracketSlots& field);

}  // namespace brackivo
