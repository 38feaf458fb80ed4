#pragma once
// Each player's share of the outcomes won (every undecided game a coin toss; a win shared
// by k players counts 1/k), and with odds each player's chance of finishing first: counted over
// every outcome when there are few enough, else estimated from a fixed series of random outcomes,
// so the figures are the same every run. The same walk gives each share once a given game goes
// either way.

#include <array>
#include <cstdint>
#include <vector>

#include "outlook/outlook.h"
#include "outlook/outlook_odds.h"
#include "outlook/outlook_tree.h"

namespace brackivo {

// Up to this many undecided games every outcome is counted.
inline constexpr int kExactShareGames = 24;
// Beyond, this many random outcomes are drawn.
inline constexpr uint64_t kShareSamples = uint64_t(1) << 20;
// And as many more by the games' chances, for the chances.
inline constexpr uint64_t kChanceSamples = uint64_t(1) << 19;

// The paid places asked for, beside first place.
struct PlacesCounted {
  int paid = 0;  // places paid, 1 to kMaxPaidPlaces
  // Per player: whether it can finish in a paid place at all (best place <= paid). The others
  // never stand ahead of, nor level with, one who finishes there, so they are left out.
  std::vector<bool> contender;
  // Per player, its place in the tie-breaker's order of players equal on points (lower
  // first); empty while they stay tied.
  std::vector<int> order;
};

struct WinShares {
  std::vector<double> share;  // per player, 0..1
  bool exact = true;
  // Per game asked for, per side of it (0: its side-0 leaf wins), per player: the share
  // among the outcomes where that side wins.
  std::vector<std::array<std::vector<double>, 2>> share_if;
  // With odds: the same, each outcome weighed by its chance (the product of its games'
  // chances) instead of counted; empty without.
  std::vector<double> chance;
  std::vector<std::array<std::vector<double>, 2>> chance_if;
  // With places asked for: per player and paid place ([player * paid + place - 1]) the
  // chance to finish there, players tied for places k..k+m-1 counted 1/m in each of them;
  // per player the sum over the paid places (the chance of the money); and that per game
  // asked for and side. Weighed by the odds when there are odds, else shares of the
  // outcomes. Empty without.
  std::vector<double> place;
  std::vector<double> money;
  std::vector<std::array<std::vector<double>, 2>> money_if;
};

// `games`: nodes without undecided feeders (both sides fixed teams), whose results the
// shares are also split by.
// `progress`, when given, counts the parts of the work done (its total set here). `odds`,
// when given, weighs the outcomes too: in the same walk where every outcome is counted, by
// as many random outcomes more drawn by the odds where they are sampled.
// `places`, when given, asks for the paid places too, in the same walk (by the odds' samples
// where there are odds, else by the counted ones).
// `can_lead`, when given, says per player whether some outcome puts it first, alone or
// shared on points (the first-place search's answer); the others are never looked at for
// first place.
WinShares count_win_shares(const OutlookTree& tree, const std::vector<int>& games = {},
                           OutlookProgress* progress = nullptr, const LeafOdds* odds = nullptr,
                           const PlacesCounted* places = nullptr,
                           const std::vector<bool>* can_lead = nullptr);

}  // namespace brackivo
