#include "model/results_damage.h"

#include "platform/text_helpers.h"

namespace brackivo {

namespace {

std::string at(const BracketSlots& table, const GamePlace& place) {
  return trim_blanks(value_at(table, place));
}

}  // namespace

std::vector<ResultsDamage> find_results_damage(const BracketSlots& results) {
  std::vector<ResultsDamage> found;
  for (int i : games_in_file_order()) {
    const Game& g = games()[size_t(i)];
    const std::string winner = at(results, g.place);
    if (winner.empty()) continue;
    const std::string a = at(results, g.feeders[0]), b = at(results, g.feeders[1]);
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
