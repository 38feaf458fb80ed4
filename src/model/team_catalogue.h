#pragma once
#include "model/tournament.h"

namespace brackivo {
// The 289 built-in team names, index 1..289, in catalogue order.
TeamCatalogue make_team_catalogue();
}  // namespace brackivo
