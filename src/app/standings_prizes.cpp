#include "app/standings_prizes.h"

namespace brackivo {

namespace {

// Where a player without a guess stands in the order: after every guess.
constexpr int kNoGuess = 1 << 20;

}  // namespace

PlacesAsked places_asked(const Prizes& prizes, const std::vector<PlayerRecord>& players,
                         const Tiebreak* tiebreak) {
  PlacesAsked asked;
  asked.paid = int(prizes.shares.size());
  if (asked.paid == 0 || !tiebreak || !tiebreak->final_total) return asked;
  for (const PlayerRecord& p : players) {
    const std::optional<int> distance =
        tiebreak_distance(tiebreak->guess_of(p.name), tiebreak->final_total);
    asked.order.push_back(distance ? *distance : kNoGuess);
  }
  return asked;
}

void apply_prizes(PoolOutlook& outlook, const Prizes& prizes, size_t players) {
  if (prizes.shares.empty()) return;
  outlook.prizes = prizes;
  outlook.payouts = place_payouts(prizes, players);
  for (PlayerOutlook& p : outlook.players) {
    p.in_the_money = p.best_place >= 1 && size_t(p.best_place) <= outlook.payouts.size();
    p.expected_payout = 0;
    for (size_t k = 0; k < p.place_chances.size() && k < outlook.payouts.size(); ++k)
      p.expected_payout += p.place_chances[k] * outlook.payouts[k];
  }
}

}  // namespace brackivo
