#include "model/seed_odds.h"

#include <cmath>

namespace brackivo {

double seed_win_chance(int a, int b) {
  return double(b) / double(a + b);
}

double rating_win_chance(double a, double b) {
  // The normal distribution's share below (a - b) / spread standard deviations.
  return 0.5 * std::erfc(-(a - b) / (kRatingSpread * std::sqrt(2.0)));
}

}  // namespace brackivo
