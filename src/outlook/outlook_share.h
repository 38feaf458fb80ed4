#pragma once
// Each player's share of the outcomes won (every undecided game a coin toss; a win shared
// by k players counts 1/k): counted over every outcome when there are few enough, else
// estimated from a fixed series of random outcomes, so the figures are the same every run.
// The same walk gives each share once a given game goes either way.

#include <array>
#include <cstdint>
#include <vector>

#include "outlook/outlook.h"
#include "outlook/outlook_tree.h"

namespace brackivo {

// Up to this many undecided games every outcome is counted.
inline constexpr int kExactShareGames = 24;
// Beyond, this many random outcomes are drawn.
inline constexpr uint64_t kShareSamples = uint64_t(1) << 20;

struct WinShares {
  std::vector<double> share;  // per player, 0..1
  bool exact = true;
  // Per game asked for, per side of it (0: its side-0 leaf wins), per player: the share
  // among the outcomes where that side wins.
  std::vector<std::array<std::vector<double>, 2>> share_if;
};

// `games`: nodes without undecided feeders (both sides fixed teams), whose results the
// shares are also split by.
// `progress`, when given, counts the parts of the work done (its total set here).
WinShares count_win_shares(const OutlookTree& tree, const std::vector<int>& games = {},
                           OutlookProgress* progress = nullptr);

}  // namespace brackivo
