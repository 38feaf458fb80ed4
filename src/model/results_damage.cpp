#include "model/results_damage.h"

#include "platform/text_helpers.h"

namespace brackivo {

std::vector<ResultsDamage> find_results_damage(const BracketSlots& results) {
  std::vector<ResultsDamage> found;
  for (int i : games_in_file_order()) {
    const Game& g = games()[size_t(i)];
    const std::string winner = trim_blanks(results.winner[size_t(g.index)]);
    if (winner.empty()) continue;
    const std::string a = trim_blanks(entrant(results, g, 0)),
                      b = trim_blanks(entrant(results, g, 1));
    if (a.empty() || b.empty())
      found.push_back({g.place, g.label,
                       winner + " won it while " +
                           (a.empty() && b.empty() ? std::string("neither of its teams is")
                                                   : "one of its teams is not") +
                           " known"});
    else if (winner != a && winner != b)
      found.push_back({g.place, g.label,
                       winner + " won it, who is not one of its teams (" + a + ", " + b + ")"});
  }
  return found;
}

}  // namespace brackivo
