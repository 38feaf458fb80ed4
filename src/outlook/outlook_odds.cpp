#include "outlook/outlook_odds.h"

#include <cmath>
#include <limits>

#include "model/seed_odds.h"
#include "outlook/outlook_tree.h"
#include "platform/text_helpers.h"

namespace brackivo {

const char* chances_from_text(ChancesFrom from) {
  switch (from) {
    case ChancesFrom::kSeeds:
      return "seeds";
    case ChancesFrom::kRatings:
      return "ratings";
    case ChancesFrom::kCoin:
      break;
  }
  return "coin";
}

LeafOdds::LeafOdds(const OutlookTree& tree, const BracketSlots& results, const ChanceSource& source)
    : from_(source.from) {
  constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
  std::map<std::string, double> strength;
  if (from_ == ChancesFrom::kSeeds) {
    for (size_t t = 0; t < results.team.size(); ++t) {
      const std::string name = trim_blanks(results.team[t]);
      if (!name.empty()) strength.emplace(name, double(kSeedOrder[t % 16]));
    }
  } else if (from_ == ChancesFrom::kRatings) {
    strength = source.ratings;
    double sum = 0;
    for (const auto& [team, rating] : source.ratings)
      sum += rating;
    const double average = source.ratings.empty() ? 0 : sum / double(source.ratings.size());
    for (const std::string& name : tree.leaf_name)
      if (!name.empty()) strength.emplace(name, average);
  }
  for (const std::string& name : tree.leaf_name) {
    auto it = strength.find(name);
    strength_.push_back(it == strength.end() ? kUnknown : it->second);
  }
}

double LeafOdds::chance(int a, int b) const {
  const double x = strength_[size_t(a)], y = strength_[size_t(b)];
  if (from_ == ChancesFrom::kCoin || std::isnan(x) || std::isnan(y)) return 0.5;
  if (from_ == ChancesFrom::kSeeds) return seed_win_chance(int(x), int(y));
  return rating_win_chance(x, y);
}

}  // namespace brackivo
