#pragma once
// What is wrong with a results table that no form of the program writes: a winner who is
// not one of the game's two teams, a game decided while one of its teams is not known yet.
// The outlook answers such a table as it stands; these are for saying so.

#include <string>
#include <vector>

#include "model/game_table.h"
#include "model/tournament.h"

namespace brackivo {

struct ResultsDamage {
  GamePlace place;    // the game's place
  std::string label;  // the game's label, "EAST R2 G1"
  std::string what;   // what is wrong, in words (code page 437 names as they stand)
};

// In the file order of the places.
std::vector<ResultsDamage> find_results_damage(const BracketSlots& results);

}  // namespace brackivo
