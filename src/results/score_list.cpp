// Placeholder until the score list lands.
#include "results/score_list.h"

namespace brackivo {
void calculate_scores(MainMenuState&) {}
void show_player_sheet(MainMenuState&, const std::string&) {}
}  // namespace brackivo
