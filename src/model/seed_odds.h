#pragma once
// How likely a team is to win a game: from the seeds (the seed-ratio model, a team of seed i
// beats one of seed j with chance j / (i + j)), or from ratings on a points scale (the
// difference of two ratings is the expected margin; the chance of winning is the normal
// distribution's below it, with a spread of 11 points a game).

namespace brackivo {

// The seeds of a region's places in bracket order: game j's two teams are entries 2(j-1) and
// 2(j-1)+1 (1 v 16, 8 v 9, 5 v 12, 4 v 13, 6 v 11, 3 v 14, 7 v 10, 2 v 15).
inline constexpr int kSeedOrder[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

// The spread of a game's margin around the difference of the two ratings, in points.
inline constexpr double kRatingSpread = 11.0;

// The chance that a team of seed `a` beats one of seed `b` (seeds 1..16).
double seed_win_chance(int a, int b);
// The chance that a team rated `a` beats one rated `b`.
double rating_win_chance(double a, double b);

}  // namespace brackivo
