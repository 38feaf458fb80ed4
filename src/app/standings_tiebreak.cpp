#include "app/standings_tiebreak.h"

#include <algorithm>

#include "model/game_table.h"
#include "platform/cp437.h"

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

TiebreakTies tiebreak_ties(const PoolOutlook& outlook) {
  TiebreakTies ties;
  if (!outlook.has_tiebreak || outlook.final_total) return ties;
  // Before any game every player is level on nothing: that says nothing yet.
  const bool started = outlook.undecided_games < kGames;
  for (const PlayerOutlook& p : outlook.players) {
    if (p.first_place == FirstPlace::kNo) continue;
    if (started && p.rank == 1) {
      ties.level.push_back(p.name);
      ties.level_points = p.points;
    }
    if (outlook.undecided_games > 0 && p.first_place == FirstPlace::kShared)
      ties.only_level.push_back(p.name);
  }
  if (ties.level.size() < 2) {
    ties.level.clear();
    ties.level_points = 0;
  }
  return ties;
}

namespace {

// "Ann", "Ann and Bo", "Ann, Bo and Cy", "Ann, Bo, Cy, Di, Ed and 3 more" (UTF-8).
std::string names_text(const std::vector<std::string>& names) {
  constexpr size_t kShown = 5;
  std::vector<std::string> parts;
  for (size_t i = 0; i < names.size() && i < kShown; ++i)
    parts.push_back(cp437_to_utf8(names[i]));
  if (names.size() > kShown) parts.push_back(std::to_string(names.size() - kShown) + " more");
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

}  // namespace

std::vector<std::string> tiebreak_ties_sentences(const PoolOutlook& outlook) {
  const TiebreakTies ties = tiebreak_ties(outlook);
  std::vector<std::string> sentences;
  if (!ties.level.empty())
    sentences.push_back(names_text(ties.level) + " are level on " +
                        std::to_string(ties.level_points) +
                        " at the top: the tie-breaker decides between them" +
                        (outlook.undecided_games > 0 ? " if they finish so." : "."));
  if (!ties.only_level.empty())
    sentences.push_back(names_text(ties.only_level) + " can finish first only level on points " +
                        (ties.only_level.size() == 1 ? "with another: the tie-breaker decides it."
                                                     : "with another: the tie-breaker decides "
                                                       "it for each of them."));
  return sentences;
}

}  // namespace brackivo
