#pragma once
// The pool's outlook: for every player, the points now, the most points still possible,
// whether the player can still finish first, and the share of the remaining outcomes
// (every undecided game a coin toss) in which the player does; and for the games that can
// be played next, what each result means for each contender.
//
// A game is decided when the results hold its winner; the answers name a game by the place
// its winner stands in the data files (Game::place, model/game_table.h).

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/game_table.h"
#include "model/prizes.h"
#include "model/tournament.h"
#include "outlook/outlook_odds.h"

namespace brackivo {

enum class FirstPlace { kNo, kShared, kAlone };
// "no", "shared" or "alone".
const char* first_place_text(FirstPlace f);

// One undecided game's winner in an outcome.
struct ScenarioPick {
  GamePlace place;
  int round = 0;       // 1..6
  std::string winner;  // as in the results table (code page 437), trimmed
};

struct PlayerOutlook {
  int rank = 0;      // 1-based; players with equal points share a rank (1, 1, 3)
  std::string name;  // as on file (code page 437), trimmed
  int points = 0;
  int max_possible = 0;
  FirstPlace first_place = FirstPlace::kNo;
  double win_share = 0;  // 0..1
  // The chance to finish first, each outcome weighed by its chance (a first place shared by
  // k counted 1/k, as in the share); the share itself when the chances are coin tosses. One
  // above nothing but below the least double (2^-1074) is that least double.
  double chance = 0;
  // Every undecided game's winner in an outcome where the player finishes first (alone
  // when first_place is kAlone); empty when first_place is kNo.
  std::vector<ScenarioPick> scenario;
  // The results that every outcome in which the player finishes first (alone or shared)
  // holds, in file order; empty when first_place is kNo.
  std::vector<ScenarioPick> needs;
  // The player's guess of the final's total points, when the pool has a tie-breaker.
  std::optional<int> tiebreak;
  // With paid places asked for (PlacesAsked): the best and the worst place the player can
  // still finish in (1 + the fewest, and the most, rivals strictly ahead in an outcome), and
  // per paid place the chance to finish there, weighed as `chance` (players tied for places
  // k..k+m-1 counted 1/m in each), with their sum: the chance of finishing in the money.
  int best_place = 0, worst_place = 0;
  // False when the search for them ended at its budget before it settled them (in the
  // hardest pools of a hundred players early on): each is then a place some outcome gives,
  // the best no better and the worst no worse than the true ones.
  bool places_settled = true;
  std::vector<double> place_chances;
  double money_chance = 0;
  // With the pool's prizes (app/standings_prizes.h): whether the player can still finish in
  // the money (best_place within the paid places), and the payout expected.
  bool in_the_money = false;
  double expected_payout = 0;
};

// For one contender: what first_place and the win share become if each of the game's two
// teams wins.
struct RootingInterest {
  std::string name;
  std::array<FirstPlace, 2> if_wins{};  // indexed as NextGame::teams
  std::array<double, 2> win_share_if{};
  double win_share = 0;               // now
  std::array<double, 2> chance_if{};  // as win_share_if, weighed by the chances
  double chance = 0;
};

// For one player who can still finish in the money: the chance of it now and if each of
// the game's two teams wins.
struct MoneyInterest {
  std::string name;
  double chance = 0;
  std::array<double, 2> chance_if{};  // indexed as NextGame::teams
};

// An undecided game whose two teams are both known now.
struct NextGame {
  GamePlace place;
  int round = 0;
  std::array<std::string, 2> teams;      // its two teams as the results hold them, trimmed
  std::vector<RootingInterest> players;  // the contenders (first_place not kNo), rank order
  // With paid places asked for: those who can still finish in the money, rank order.
  std::vector<MoneyInterest> money;
};

struct PoolOutlook {
  int undecided_games = 0;
  uint64_t outcomes = 0;        // 2 to the power undecided_games (at most 2^63)
  bool win_share_exact = true;  // the chances too
  ChancesFrom chances_from = ChancesFrom::kCoin;
  std::vector<PlayerOutlook> players;  // the score list's order: points, then file order
  std::vector<NextGame> next_games;    // in the file order of their places
  // Whether the pool keeps a tie-breaker, and the final's total once it is known: players
  // equal on points are then ordered by their guesses (app/standings_tiebreak.h).
  bool has_tiebreak = false;
  std::optional<int> final_total;
  // The places asked for (0: none; the players' place answers are then empty), and the
  // pool's prizes with each paid place's payout (app/standings_prizes.h).
  int places_paid = 0;
  std::optional<Prizes> prizes;
  std::vector<double> payouts;
};

// The paid places the outlook is asked about, beside first place.
struct PlacesAsked {
  int paid = 0;  // 0 to kMaxPaidPlaces
  // Per player (in file order), once the final's total orders the players equal on points:
  // its place in that order (lower first; equal values stay tied); empty before.
  std::vector<int> order;
};

// How far a computation has come, for a caller that shows it while it works: read from
// any thread.
struct OutlookProgress {
  enum Stage { kStarting, kSearching, kCounting, kDone };
  std::atomic<int> stage{kStarting};
  std::atomic<uint64_t> done{0};   // players searched, or parts of the outcomes counted
  std::atomic<uint64_t> total{0};  // of so many
};

// Everything above for the results table and the players as they stand on file (two
// records of one name are two players). A damaged table is taken as it stands: a decided
// game stays decided whatever its winner, and an undecided game below it stays open (its
// result counts for the picks of that game and goes no further).
// The chances come from `chances` (every game a coin toss unless it says otherwise).
PoolOutlook compute_outlook(const BracketSlots& results, const std::vector<PlayerRecord>& players,
                            OutlookProgress* progress = nullptr,
                            const ChanceSource& chances = ChanceSource(),
                            const PlacesAsked& places = PlacesAsked());

}  // namespace brackivo
