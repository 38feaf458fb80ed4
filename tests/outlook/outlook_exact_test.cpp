// The outlook's chances held to exact fractions: every outcome of a pool weighed in rational
// arithmetic, each player's chance of first and each next result's chance after it compared
// with what the program works out in doubles.
//
// GMP (libgmp-dev) rather than a header-only rational type: the walk multiplies and adds a few
// million whole numbers of hundreds of digits (each game's chances over a common denominator),
// and GMP's kernels keep that to a couple of seconds. A double converts to mpq_class exactly.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/standings_prizes.h"
#include "model/game_table.h"
#include "model/prizes.h"
#include "model/scoring.h"
#include "model/seed_odds.h"
#include "model/team_rating.h"
#include "outlook/outlook.h"
#include "outlook/outlook_share.h"
#include "platform/text_helpers.h"
#include "support/outlook_pools.h"

namespace brackivo {
namespace {

// --- The models, exact. ---

// Each side's chance in a meeting of two teams, as the outlook's models define it: with the
// seeds the fraction j / (i + j) itself; with ratings the double the model gives for that
// side, rating_win_chance(its rating, the other's), taken as the binary fraction it is; an
// empty place (and a team without a seed) meets anyone at one half.
struct ExactOdds {
  ChancesFrom from = ChancesFrom::kCoin;
  std::map<std::string, int> seeds;
  std::map<std::string, double> ratings;  // every team, the unrated at the average

  mpq_class side_chance(const std::string& team, const std::string& other) const {
    if (from == ChancesFrom::kCoin || team.empty() || other.empty()) return mpq_class(1, 2);
    if (from == ChancesFrom::kSeeds) {
      auto a = seeds.find(team), b = seeds.find(other);
      if (a == seeds.end() || b == seeds.end()) return mpq_class(1, 2);
      mpq_class q(b->second, a->second + b->second);
      q.canonicalize();
      return q;
    }
    return mpq_class(rating_win_chance(ratings.at(team), ratings.at(other)));
  }
};

// --- The brute force: every outcome, each with its exact weight under every model. ---

struct ExactNode {
  const Game* game = nullptr;
  std::array<int, 2> child{-1, -1};  // undecided feeder node, or -1 for a fixed team
  std::array<std::string, 2> fixed;  // the fixed team on each side (trimmed)
  // Every team that can come out of this game: side 0's, then side 1's (each side's in the
  // order of its feeder's list). The walk names a team by its place in this list.
  std::vector<std::string> can_win;
  size_t side_0_teams = 0, side_1_teams = 0;
  std::vector<int> pick;  // per player: the team picked here in can_win, -1 none of them
  // Per model, per meeting (side 0's team a, side 1's b: a * side_1_teams + b), per side:
  // that side's chance times scale[model], a whole number.
  std::vector<std::vector<std::array<mpz_class, 2>>> factor;
  std::vector<mpz_class> scale;  // per model: a common multiple of the chances' denominators
};

struct ExactFigures {
  std::vector<mpq_class> share;                // per player (file order)
  std::vector<std::vector<mpq_class>> chance;  // per model, per player
  std::vector<GamePlace> next;                 // the next games' places
  // Per next game, per side, per player; the chances also per model.
  std::vector<std::array<std::vector<mpq_class>, 2>> share_if;
  std::vector<std::vector<std::array<std::vector<mpq_class>, 2>>> chance_if;
  // With paid places: per model, per player, per paid place the chance to finish there;
  // per model, per player the chance of the money, and that per next game and side.
  std::vector<std::vector<std::vector<mpq_class>>> place;
  std::vector<std::vector<mpq_class>> money;
  std::vector<std::vector<std::array<std::vector<mpq_class>, 2>>> money_if;
  int undecided = 0;
};

// The paid places to weigh, and the tie-breaker's order of players equal on points (lower
// first, equal values tied; empty: all equal on points tied).
struct ExactPlaces {
  size_t paid = 0;
  std::vector<int> order;
};

class BruteForce {
 public:
  BruteForce(const BracketSlots& results, const std::vector<PlayerRecord>& players,
             const std::vector<ExactOdds>& models, ExactPlaces places = {})
      : players_(players.size()), models_(models.size()), places_(std::move(places)) {
    std::vector<int> node_of(games().size(), -1);
    std::vector<const Game*> by_round;
    for (const Game& g : games())
      if (trim_blanks(results.winner[size_t(g.index)]).empty()) by_round.push_back(&g);
    std::stable_sort(by_round.begin(), by_round.end(),
                     [](const Game* a, const Game* b) { return a->round < b->round; });
    for (const Game* g : by_round) {
      ExactNode node;
      node.game = g;
      std::array<std::vector<std::string>, 2> sides;
      for (int k = 0; k < 2; ++k) {
        const int from = g->feeder_game[size_t(k)];
        if (from >= 0 && node_of[size_t(from)] >= 0) {
          node.child[size_t(k)] = node_of[size_t(from)];
          sides[size_t(k)] = nodes_[size_t(node.child[size_t(k)])].can_win;
        } else {
          node.fixed[size_t(k)] = trim_blanks(entrant(results, *g, k));
          sides[size_t(k)] = {node.fixed[size_t(k)]};
        }
        node.can_win.insert(node.can_win.end(), sides[size_t(k)].begin(), sides[size_t(k)].end());
      }
      node.side_0_teams = sides[0].size();
      node.side_1_teams = sides[1].size();
      for (const PlayerRecord& p : players) {
        const std::string pick = trim_blanks(p.bracket.winner[size_t(g->index)]);
        auto at = std::find(node.can_win.begin(), node.can_win.end(), pick);
        node.pick.push_back(
            pick.empty() || at == node.can_win.end() ? -1 : int(at - node.can_win.begin()));
      }
      for (const ExactOdds& model : models) {
        std::vector<std::array<mpq_class, 2>> chances;
        mpz_class scale = 1;
        for (const std::string& a : sides[0])
          for (const std::string& b : sides[1]) {
            chances.push_back({model.side_chance(a, b), model.side_chance(b, a)});
            for (const mpq_class& q : chances.back())
              mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), q.get_den_mpz_t());
          }
        std::vector<std::array<mpz_class, 2>> factor(chances.size());
        for (size_t i = 0; i < chances.size(); ++i)
          for (size_t k = 0; k < 2; ++k) {
            mpq_class scaled = chances[i][k] * scale;
            factor[i][k] = scaled.get_num();  // whole: the scale is a multiple
          }
        node.factor.push_back(std::move(factor));
        node.scale.push_back(scale);
      }
      node_of[size_t(g->index)] = int(nodes_.size());
      nodes_.push_back(std::move(node));
    }
    for (const PlayerRecord& p : players)
      now_.push_back(score_bracket(p.bracket, results));
    // The next games: both sides fixed teams with names, in the file order of their places.
    for (int i : games_in_file_order()) {
      const int n = node_of[size_t(i)];
      if (n < 0) continue;
      const ExactNode& node = nodes_[size_t(n)];
      if (node.child[0] < 0 && node.child[1] < 0 && !node.fixed[0].empty() &&
          !node.fixed[1].empty())
        next_.push_back(n);
    }
    // Every share a whole number of 1/ties-th parts: ties of up to every player.
    ties_ = 1;
    for (size_t k = 2; k <= players_; ++k)
      ties_ = std::lcm(ties_, uint64_t(k));
  }

  ExactFigures run() {
    const size_t d = nodes_.size();
    winner_.assign(d, 0);
    side_.assign(d, 0);
    scores_.assign((d + 1) * players_, 0);
    std::copy(now_.begin(), now_.end(), scores_.begin());
    weight_.assign((d + 1) * models_, mpz_class(1));
    count_sum_.assign(players_, 0);
    count_by_.assign(next_.size() * 2 * players_, 0);
    chance_sum_.assign(models_ * players_, mpz_class(0));
    chance_by_.assign(models_ * next_.size() * 2 * players_, mpz_class(0));
    place_sum_.assign(models_ * players_ * places_.paid, mpz_class(0));
    money_sum_.assign(places_.paid ? models_ * players_ : 0, mpz_class(0));
    money_by_.assign(places_.paid ? chance_by_.size() : 0, mpz_class(0));
    // The sums by the next games' sides are kept per way they all go (one sum an outcome
    // instead of one a next game), and split by each game's side at the end.
    const size_t ways = size_t(1) << next_.size();
    chance_at_.assign(models_ * ways * players_, mpz_class(0));
    money_at_.assign(places_.paid ? chance_at_.size() : 0, mpz_class(0));
    walk(0);
    for (size_t m = 0; m < models_; ++m)
      for (size_t way = 0; way < ways; ++way)
        for (size_t j = 0; j < next_.size(); ++j)
          for (size_t p = 0; p < players_; ++p) {
            const size_t by = ((m * next_.size() + j) * 2 + ((way >> j) & 1)) * players_ + p;
            const size_t at = (m * ways + way) * players_ + p;
            chance_by_[by] += chance_at_[at];
            if (places_.paid) money_by_[by] += money_at_[at];
          }

    ExactFigures f;
    f.undecided = int(d);
    const mpz_class outcomes = mpz_class(1) << d;
    for (size_t p = 0; p < players_; ++p)
      f.share.push_back(fraction(mpz_class(count_sum_[p]), outcomes * ties_));
    std::vector<mpz_class> whole(models_, mpz_class(ties_));  // each model's denominator
    for (size_t m = 0; m < models_; ++m)
      for (const ExactNode& node : nodes_)
        whole[m] *= node.scale[m];
    f.chance.resize(models_);
    for (size_t m = 0; m < models_; ++m)
      for (size_t p = 0; p < players_; ++p)
        f.chance[m].push_back(fraction(chance_sum_[m * players_ + p], whole[m]));
    if (places_.paid) {
      f.place.resize(models_);
      f.money.resize(models_);
      for (size_t m = 0; m < models_; ++m)
        for (size_t p = 0; p < players_; ++p) {
          f.place[m].emplace_back();
          for (size_t k = 0; k < places_.paid; ++k)
            f.place[m][p].push_back(
                fraction(place_sum_[(m * players_ + p) * places_.paid + k], whole[m]));
          f.money[m].push_back(fraction(money_sum_[m * players_ + p], whole[m]));
        }
    }
    f.chance_if.resize(models_);
    f.money_if.resize(places_.paid ? models_ : 0);
    for (size_t j = 0; j < next_.size(); ++j) {
      const ExactNode& node = nodes_[size_t(next_[j])];
      f.next.push_back(node.game->place);
      std::array<std::vector<mpq_class>, 2> shares;
      for (size_t s = 0; s < 2; ++s)
        for (size_t p = 0; p < players_; ++p)
          shares[s].push_back(
              fraction(mpz_class(count_by_[(j * 2 + s) * players_ + p]), (outcomes / 2) * ties_));
      f.share_if.push_back(shares);
      // A sum over the outcomes with one side, divided by that side's chance (which the
      // weights hold as one factor).
      auto after = [&](const std::vector<mpz_class>& by_side, size_t m) {
        std::array<std::vector<mpq_class>, 2> chances;
        for (size_t s = 0; s < 2; ++s) {
          const mpq_class side = fraction(node.factor[m][0][s], node.scale[m]);
          for (size_t p = 0; p < players_; ++p) {
            mpq_class q =
                fraction(by_side[((m * next_.size() + j) * 2 + s) * players_ + p], whole[m]) / side;
            q.canonicalize();
            chances[s].push_back(q);
          }
        }
        return chances;
      };
      for (size_t m = 0; m < models_; ++m) {
        f.chance_if[m].push_back(after(chance_by_, m));
        if (places_.paid) f.money_if[m].push_back(after(money_by_, m));
      }
    }
    return f;
  }

 private:
  static mpq_class fraction(const mpz_class& num, const mpz_class& den) {
    mpq_class q(num, den);
    q.canonicalize();
    return q;
  }

  // The games in round order, each both ways; at the bottom the outcome's leaders share it.
  void walk(size_t depth) {
    if (depth == nodes_.size()) return tally(depth);
    const ExactNode& node = nodes_[depth];
    // Each side's team in its own side's list: its feeder's winner, or the fixed team.
    std::array<int, 2> team{};
    for (size_t k = 0; k < 2; ++k)
      team[k] = node.child[k] >= 0 ? winner_[size_t(node.child[k])] : 0;
    const size_t meeting = size_t(team[0]) * node.side_1_teams + size_t(team[1]);
    for (int c = 0; c < 2; ++c) {
      const int won = c == 0 ? team[0] : int(node.side_0_teams) + team[1];
      winner_[depth] = won;
      side_[depth] = c;
      const int* before = &scores_[depth * players_];
      int* after = &scores_[(depth + 1) * players_];
      for (size_t p = 0; p < players_; ++p)
        after[p] = before[p] + (node.pick[p] == won ? node.game->points : 0);
      for (size_t m = 0; m < models_; ++m)
        mpz_mul(weight_[(depth + 1) * models_ + m].get_mpz_t(),
                weight_[depth * models_ + m].get_mpz_t(),
                node.factor[m][meeting][size_t(c)].get_mpz_t());
      walk(depth + 1);
    }
  }

  void tally(size_t depth) {
    const int* score = &scores_[depth * players_];
    const int top = *std::max_element(score, score + players_);
    leaders_.clear();
    for (size_t p = 0; p < players_; ++p)
      if (score[p] == top) leaders_.push_back(p);
    const uint64_t part = ties_ / leaders_.size();
    way_ = 0;
    for (size_t j = 0; j < next_.size(); ++j)
      way_ |= size_t(side_[size_t(next_[j])]) << j;
    for (size_t m = 0; m < models_; ++m) {
      mpz_mul_ui(share_.get_mpz_t(), weight_[depth * models_ + m].get_mpz_t(), part);
      mpz_class* at = &chance_at_[(m << next_.size() | way_) * players_];
      for (size_t p : leaders_) {
        chance_sum_[m * players_ + p] += share_;
        at[p] += share_;
      }
    }
    for (size_t p : leaders_) {
      count_sum_[p] += part;
      for (size_t j = 0; j < next_.size(); ++j)
        count_by_[(j * 2 + size_t(side_[size_t(next_[j])])) * players_ + p] += part;
    }
    if (places_.paid) tally_places(depth);
  }

  // The paid places: the players in order of points (and of the tie-breaker's order), each
  // run of level players sharing the places it spans, 1/m of each to each of its m.
  void tally_places(size_t depth) {
    const int* score = &scores_[depth * players_];
    const std::vector<int>& order = places_.order;
    ranking_.resize(players_);
    std::iota(ranking_.begin(), ranking_.end(), size_t(0));
    auto level = [&](size_t a, size_t b) {
      return score[a] == score[b] && (order.empty() || order[a] == order[b]);
    };
    std::sort(ranking_.begin(), ranking_.end(), [&](size_t a, size_t b) {
      if (score[a] != score[b]) return score[a] > score[b];
      return !order.empty() && order[a] < order[b];
    });
    for (size_t from = 0; from < players_ && from < places_.paid;) {
      size_t to = from + 1;
      while (to < players_ && level(ranking_[to], ranking_[from]))
        ++to;
      const uint64_t part = ties_ / (to - from);
      const size_t last = std::min(to, places_.paid);  // places from+1..last are paid
      for (size_t m = 0; m < models_; ++m) {
        mpz_mul_ui(share_.get_mpz_t(), weight_[depth * models_ + m].get_mpz_t(), part);
        mpz_mul_ui(money_.get_mpz_t(), share_.get_mpz_t(), last - from);
        for (size_t i = from; i < to; ++i) {
          const size_t p = ranking_[i];
          for (size_t k = from; k < last; ++k)
            place_sum_[(m * players_ + p) * places_.paid + k] += share_;
          money_sum_[m * players_ + p] += money_;
          money_at_[((m << next_.size() | way_)) * players_ + p] += money_;
        }
      }
      from = to;
    }
  }

  const size_t players_, models_;
  const ExactPlaces places_;
  std::vector<ExactNode> nodes_;  // feeders before the games they feed
  std::vector<int> now_;
  std::vector<int> next_;  // nodes
  uint64_t ties_ = 1;
  // The walk.
  std::vector<int> winner_;  // per node, in its can_win
  std::vector<int> side_;
  std::vector<int> scores_;        // per depth, per player
  std::vector<mpz_class> weight_;  // per depth, per model: the chance so far times the scales
  std::vector<uint64_t> count_sum_, count_by_;
  std::vector<mpz_class> chance_sum_, chance_by_;
  std::vector<size_t> leaders_;
  std::vector<mpz_class> place_sum_, money_sum_, money_by_;
  std::vector<mpz_class> chance_at_, money_at_;  // per model, per way the next games go
  size_t way_ = 0;                               // this outcome's
  std::vector<size_t> ranking_;
  mpz_class share_, money_;
};

// --- The check. ---

// Whether x is within rel * exact + abs of the exact value, in exact arithmetic.
::testing::AssertionResult within(double x, const mpq_class& exact, double rel, double abs) {
  const mpq_class off = ::abs(mpq_class(x) - exact);
  const mpq_class relative = exact == 0 ? off : mpq_class(off / exact);
  if (off <= mpq_class(rel) * exact + mpq_class(abs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << x << " against the exact " << exact.get_d() << " (" << exact.get_str().substr(0, 60)
         << "...): off by " << relative.get_d() << " of it, more than " << rel << " (and " << abs
         << ")";
}

constexpr double kUnit = 0x1p-53;  // a double's rounding, relative

// The bounds. A share is counted in whole units of 2^-64 of an outcome, each tie's part cut
// down to a whole unit, so it loses less than a unit an outcome: less than 2^-64 of a share
// in all (the outcomes' count divides out); the total's turn into a double rounds once more.
constexpr double kShareRel = kUnit, kShareAbs = 0x1p-64;

// A chance is the sum of one term an outcome: the product of its d games' chances, each a
// double within a rounding of its exact value (a seed's fraction rounds once; a rating's
// chance is its double), multiplied in d roundings, and a tie's part divided in one more:
// each term within (2d + 1) roundings. Adding positive terms in any order, with at most N - 1
// roundings on any term's way into the total, keeps the sum within N - 1 roundings of the
// exact sum of the terms. A chance after a result divides by that side's chance: a rounding
// of its own and one of the division. So, to first order, (N + 2d + 2) roundings of the exact
// value; one more covers the second-order terms (N times a rounding is below 2^-32 here).
double chance_bound(int undecided) {
  const double n = std::ldexp(1.0, undecided);
  return (n + 2.0 * undecided + 3) * kUnit;
}

// Ratings on a points scale, the better seeds higher, two decimals; a few teams far apart, so
// that some games are all but settled (chances a few roundings from 0 or 1); one team unrated.
std::map<std::string, double> pool_ratings(const DrawnPool& pool, unsigned seed) {
  std::mt19937 random(seed * 31 + 7);
  std::map<std::string, double> ratings;
  int i = 0;
  for (const auto& [team, s] : pool.seeds) {
    if (i++ == 5) continue;  // unrated: the average of the others
    ratings[team] = 2.0 * (9 - s) + double(int(random() % 2001) - 1000) / 100.0;
  }
  // The next games' teams drawn far apart now and then: 30 to 190 points.
  for (int g : games_in_file_order()) {
    const Game& game = games()[size_t(g)];
    if (!trim_blanks(pool.results.winner[size_t(g)]).empty() || random() % 3 != 0) continue;
    const std::string a = trim_blanks(entrant(pool.results, game, 0));
    const std::string b = trim_blanks(entrant(pool.results, game, 1));
    if (a.empty() || b.empty() || !ratings.count(a) || !ratings.count(b)) continue;
    const double gap = 30 + double(random() % 161);
    ratings[a] = random() % 2 ? gap / 2 : -gap / 2;
    ratings[b] = -ratings[a];
  }
  return ratings;
}

struct PoolCase {
  PoolKind kind;
  const char* kind_name;
  int players;
  int undecided;
  unsigned seed;
};

// The games coin tosses, by the seeds and by ratings.
std::vector<ChanceSource> pool_sources(const DrawnPool& pool, unsigned seed) {
  return {{ChancesFrom::kCoin, {}},
          {ChancesFrom::kSeeds, {}},
          {ChancesFrom::kRatings, pool_ratings(pool, seed)}};
}

std::vector<ExactOdds> exact_models(const DrawnPool& pool,
                                    const std::vector<ChanceSource>& sources) {
  std::vector<ExactOdds> models;
  for (const ChanceSource& source : sources) {
    ExactOdds odds;
    odds.from = source.from;
    odds.seeds = pool.seeds;
    // The program's rule for a team without a rating: the average of those rated.
    double sum = 0;
    for (const auto& [team, rating] : source.ratings)
      sum += rating;
    for (const auto& [team, s] : pool.seeds)
      odds.ratings[team] = source.ratings.count(team) ? source.ratings.at(team)
                                                      : sum / double(source.ratings.size());
    models.push_back(odds);
  }
  return models;
}

void check_pool(const PoolCase& c) {
  SCOPED_TRACE(std::string(c.kind_name) + ", " + std::to_string(c.players) + " players, " +
               std::to_string(c.undecided) + " undecided, seed " + std::to_string(c.seed));
  const DrawnPool pool = draw_outlook_pool(c.players, c.undecided, c.seed, c.kind);
  const std::vector<ChanceSource> sources = pool_sources(pool, c.seed);
  const ExactFigures exact =
      BruteForce(pool.results, pool.players, exact_models(pool, sources)).run();
  ASSERT_EQ(exact.undecided, c.undecided);
  const double bound = chance_bound(exact.undecided);

  for (size_t m = 0; m < sources.size(); ++m) {
    SCOPED_TRACE(chances_from_text(sources[m].from));
    const PoolOutlook out = compute_outlook(pool.results, pool.players, nullptr, sources[m]);
    ASSERT_TRUE(out.win_share_exact);
    ASSERT_EQ(out.undecided_games, exact.undecided);
    std::map<std::string, size_t> file_index;
    for (size_t p = 0; p < pool.players.size(); ++p)
      file_index[pool.players[p].name] = p;
    ASSERT_EQ(out.players.size(), pool.players.size());
    // With coin tosses the chance is the share; with a model, its own exact value.
    auto exact_chance = [&](size_t p) -> const mpq_class& {
      return m == 0 ? exact.share[p] : exact.chance[m][p];
    };
    for (const PlayerOutlook& o : out.players) {
      SCOPED_TRACE(o.name);
      const size_t p = file_index.at(o.name);
      EXPECT_TRUE(within(o.win_share, exact.share[p], kShareRel, kShareAbs));
      if (m == 0)
        EXPECT_TRUE(within(o.chance, exact_chance(p), kShareRel, kShareAbs));
      else
        EXPECT_TRUE(within(o.chance, exact_chance(p), bound, 0));
      // A player who cannot finish first has no chance, exactly.
      EXPECT_EQ(exact.share[p] > 0, o.first_place != FirstPlace::kNo);
    }
    ASSERT_EQ(out.next_games.size(), exact.next.size());
    for (size_t j = 0; j < exact.next.size(); ++j) {
      const NextGame& g = out.next_games[j];
      ASSERT_EQ(g.place, exact.next[j]);
      for (const RootingInterest& r : g.players) {
        SCOPED_TRACE(r.name);
        const size_t p = file_index.at(r.name);
        for (size_t s = 0; s < 2; ++s) {
          SCOPED_TRACE("if " + g.teams[s] + " wins");
          EXPECT_TRUE(within(r.win_share_if[s], exact.share_if[j][s][p], kShareRel, kShareAbs));
          if (m == 0)
            EXPECT_TRUE(within(r.chance_if[s], exact.share_if[j][s][p], kShareRel, kShareAbs));
          else
            EXPECT_TRUE(within(r.chance_if[s], exact.chance_if[m][j][s][p], bound, 0));
        }
      }
    }
  }
}

// Every kind of pool the outlook's benchmarks draw, at several numbers of games still to play,
// each with the games coin tosses, by the seeds and by ratings.
TEST(OutlookExact, ChancesAreTheExactFractionsWithinTheirRoundings) {
  std::vector<PoolCase> cases;
  unsigned seed = 1;
  for (auto [name, kind] : pool_kinds())
    for (int undecided : {3, 8, 13, 17})
      cases.push_back({kind, name, 5 + int(seed % 5), undecided, seed++});
  // The most the outlook walks in a test: 20 games (2^20 outcomes) on a few kinds.
  for (PoolKind kind : {PoolKind::kChalk, PoolKind::kRandom, PoolKind::kMixed, PoolKind::kTied})
    for (auto [name, k] : pool_kinds())
      if (k == kind) cases.push_back({kind, name, 7, 20, seed++});
  for (const PoolCase& c : cases)
    check_pool(c);
}

// The paid places: per player and paid place the chance to finish there, the chance of the
// money and that after each next result, and the payout expected from the places' chances.
void check_places(const PoolCase& c, size_t paid, bool ordered) {
  SCOPED_TRACE(std::string(c.kind_name) + ", " + std::to_string(c.players) + " players, " +
               std::to_string(c.undecided) + " undecided, seed " + std::to_string(c.seed) + ", " +
               std::to_string(paid) + " paid" + (ordered ? ", a tie-breaker's order" : ""));
  const DrawnPool pool = draw_outlook_pool(c.players, c.undecided, c.seed, c.kind);
  const std::vector<ChanceSource> sources = pool_sources(pool, c.seed);
  PlacesAsked asked;
  asked.paid = int(paid);
  std::mt19937 random(c.seed);
  // An order with ties of its own: players level in it stay tied.
  if (ordered)
    for (size_t p = 0; p < pool.players.size(); ++p)
      asked.order.push_back(int(random() % 3));
  const ExactFigures exact =
      BruteForce(pool.results, pool.players, exact_models(pool, sources), {paid, asked.order})
          .run();
  // A place's term is a first place's; the money's one rounding more (the places a run of
  // level players spans); after a result, the division as before.
  const double bound = chance_bound(exact.undecided), money_if_bound = bound + kUnit;
  Prizes prizes;
  const double shares[] = {50, 25, 12.5, 7.25, 5.25};
  prizes.shares.assign(shares, shares + paid);
  if (c.seed % 2) prizes.fee = 10;
  for (size_t m = 0; m < sources.size(); ++m) {
    SCOPED_TRACE(chances_from_text(sources[m].from));
    PoolOutlook out = compute_outlook(pool.results, pool.players, nullptr, sources[m], asked);
    ASSERT_EQ(out.undecided_games, exact.undecided);
    apply_prizes(out, prizes, pool.players.size());
    ASSERT_EQ(out.payouts.size(), paid);
    std::map<std::string, size_t> file_index;
    for (size_t p = 0; p < pool.players.size(); ++p)
      file_index[pool.players[p].name] = p;
    for (const PlayerOutlook& o : out.players) {
      SCOPED_TRACE(o.name);
      const size_t p = file_index.at(o.name);
      // First place stays what it is without places, whoever the order keeps from the money.
      EXPECT_TRUE(within(o.win_share, exact.share[p], kShareRel, kShareAbs));
      if (m == 0)
        EXPECT_TRUE(within(o.chance, exact.share[p], kShareRel, kShareAbs));
      else
        EXPECT_TRUE(within(o.chance, exact.chance[m][p], bound, 0));
      ASSERT_EQ(o.place_chances.size(), paid);
      mpq_class payout = 0;
      for (size_t k = 0; k < paid; ++k) {
        SCOPED_TRACE("place " + std::to_string(k + 1));
        EXPECT_TRUE(within(o.place_chances[k], exact.place[m][p][k], bound, 0));
        payout += exact.place[m][p][k] * mpq_class(out.payouts[k]);
      }
      EXPECT_TRUE(within(o.money_chance, exact.money[m][p], bound, 0));
      // The payout: each place's chance times its payout, added: 2 * paid roundings more.
      EXPECT_TRUE(within(o.expected_payout, payout, bound + 2.0 * double(paid) * kUnit, 0));
      // Who can finish in the money has a chance of it, and who cannot none.
      EXPECT_EQ(exact.money[m][p] > 0, o.best_place >= 1 && size_t(o.best_place) <= paid);
    }
    ASSERT_EQ(out.next_games.size(), exact.next.size());
    for (size_t j = 0; j < exact.next.size(); ++j) {
      const NextGame& g = out.next_games[j];
      ASSERT_EQ(g.place, exact.next[j]);
      for (const MoneyInterest& r : g.money) {
        SCOPED_TRACE(r.name);
        const size_t p = file_index.at(r.name);
        EXPECT_TRUE(within(r.chance, exact.money[m][p], bound, 0));
        for (size_t s = 0; s < 2; ++s) {
          SCOPED_TRACE("if " + g.teams[s] + " wins");
          EXPECT_TRUE(within(r.chance_if[s], exact.money_if[m][j][s][p], money_if_bound, 0));
        }
      }
    }
  }
}

TEST(OutlookExact, PaidPlacesAreTheExactFractionsWithinTheirRoundings) {
  unsigned seed = 101;
  for (auto [name, kind] : pool_kinds())
    for (int undecided : {3, 8, 12, 16}) {
      check_places({kind, name, 5 + int(seed % 5), undecided, seed}, 1 + seed % 5, seed % 2);
      ++seed;
    }
  // And more, on the kind with the most ties: 19 games, five places paid.
  check_places({PoolKind::kTied, "tied", 7, 19, seed}, 5, true);
  // One place paid and a player who can finish first only level on points, whom the order
  // keeps from the money: first place still counts it.
  check_places({PoolKind::kRandom, "random", 9, 10, 4}, 1, true);
}

// Ratings at both ends of the scale (a game of two teams far apart is lost by the favourite
// about once in 1e74), one player picking the favourites, one the underdogs from behind, and
// one at random: some players finish first only in outcomes with several such upsets, whose
// chances are below what a double holds, yet above nothing; so is such a player's chance of
// first, after each next result that leaves one, and of the money.
TEST(OutlookExact, ChancesBeyondWhatADoubleHoldsAreStillAboveNothing) {
  const DrawnPool drawn = draw_outlook_pool(1, 16, 7, PoolKind::kRandom);
  ChanceSource source{ChancesFrom::kRatings, {}};
  std::mt19937 random(3);
  for (const auto& [team, seed] : drawn.seeds)
    source.ratings[team] = random() % 2 ? kRatingLimit : -kRatingLimit;
  std::vector<const Game*> by_round;
  for (const Game& g : games())
    by_round.push_back(&g);
  std::stable_sort(by_round.begin(), by_round.end(),
                   [](const Game* a, const Game* b) { return a->round < b->round; });
  // A bracket on the results with the favourite (or the underdog) through every game to play.
  auto picking = [&](const std::string& name, bool underdogs) {
    PlayerRecord p{name, drawn.results};
    for (const Game* g : by_round) {
      std::string& pick = p.bracket.winner[size_t(g->index)];
      if (!trim_blanks(pick).empty()) continue;
      const std::string a = trim_blanks(entrant(p.bracket, *g, 0));
      const std::string b = trim_blanks(entrant(p.bracket, *g, 1));
      const double x = source.ratings.at(a), y = source.ratings.at(b);
      pick = x == y || (x < y) == underdogs ? a : b;
    }
    return p;
  };
  DrawnPool pool = drawn;
  pool.players = {picking("Favourites", false), picking("Underdogs", true), drawn.players[0]};
  // The underdogs' player some games behind: first only with most of the upsets.
  for (size_t i = 0; i < 4; ++i)
    pool.players[1].bracket.winner[size_t(by_round[i]->index)] = "";
  PlacesAsked asked;
  asked.paid = 2;
  const ExactFigures exact =
      BruteForce(pool.results, pool.players, exact_models(pool, {source}), {size_t(asked.paid), {}})
          .run();
  const mpq_class least(std::numeric_limits<double>::denorm_min());
  bool beyond = false;
  for (const mpq_class& c : exact.chance[0])
    beyond |= c > 0 && c < least;
  ASSERT_TRUE(beyond) << "no chance of first below the least double: the check checks nothing";
  const PoolOutlook out = compute_outlook(pool.results, pool.players, nullptr, source, asked);
  ASSERT_TRUE(out.win_share_exact);
  std::map<std::string, size_t> file_index;
  for (size_t p = 0; p < pool.players.size(); ++p)
    file_index[pool.players[p].name] = p;
  for (const PlayerOutlook& o : out.players) {
    const size_t p = file_index.at(o.name);
    EXPECT_EQ(o.chance > 0, exact.chance[0][p] > 0) << o.name;
    EXPECT_EQ(o.money_chance > 0, exact.money[0][p] > 0) << o.name;
  }
  ASSERT_EQ(out.next_games.size(), exact.next.size());
  for (size_t j = 0; j < exact.next.size(); ++j)
    for (const RootingInterest& r : out.next_games[j].players)
      for (size_t s = 0; s < 2; ++s)
        EXPECT_EQ(r.chance_if[s] > 0, exact.chance_if[0][j][s][file_index.at(r.name)] > 0)
            << r.name << " if " << out.next_games[j].teams[s];
}

}  // namespace
}  // namespace brackivo
