#include "app/standings_tiebreak.h"

#include <algorithm>

namespace brackivo {

void apply_tiebreak(PoolOutlook& outlook, const Tiebreak& tiebreak) {
  outlook.has_tiebreak = true;
  outlook.final_total = tiebreak.final_total;
  for (PlayerOutlook& p : outlook.players)
    p.tiebreak = tiebreak.guess_of(p.name);
  if (!tiebreak.final_total) return;
  auto distance = [&](const PlayerOutlook& p) {
    return tiebreak_distance(p.tiebreak, tiebreak.final_total);
  };
  std::stable_sort(outlook.players.begin(), outlook.players.end(),
                   [&](const PlayerOutlook& a, const PlayerOutlook& b) {
                     if (a.points != b.points) return a.points > b.points;
                     return closer_guess(distance(a), distance(b));
                   });
  for (size_t i = 0; i < outlook.players.size(); ++i) {
    PlayerOutlook& p = outlook.players[i];
    const PlayerOutlook* before = i > 0 ? &outlook.players[i - 1] : nullptr;
    const bool tied =
        before && before->points == p.points && !closer_guess(distance(*before), distance(p));
    p.rank = tied ? before->rank : int(i) + 1;
  }
}

}  // namespace brackivo
