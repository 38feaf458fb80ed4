#pragma once
// Where the outlook's chances come from, and each undecided game's chance for each of its
// teams: every game a coin toss, the seeds of the field (model/seed_odds.h), or ratings.

#include <map>
#include <string>
#include <vector>

#include "model/tournament.h"

namespace brackivo {

struct OutlookTree;

enum class ChancesFrom { kCoin, kSeeds, kRatings };
// "coin", "seeds" or "ratings".
const char* chances_from_text(ChancesFrom from);

struct ChanceSource {
  ChancesFrom from = ChancesFrom::kCoin;
  // With kRatings: by team, as in the results table (code page 437, trimmed). A team without
  // one counts as the average of those rated.
  std::map<std::string, double> ratings;
};

// The chances of the teams of one tree (its leaves) against each other.
class LeafOdds {
 public:
  LeafOdds(const OutlookTree& tree, const BracketSlots& results, const ChanceSource& source);
  ChancesFrom from() const { return from_; }
  // The chance that leaf a beats leaf b; one half where either is an empty place.
  double chance(int a, int b) const;

 private:
  ChancesFrom from_;
  std::vector<double> strength_;  // per leaf: its seed or its rating; NaN for an empty place
};

}  // namespace brackivo
