// Scores are kept one byte per player (no total exceeds 192) in 16-byte vectors, so one
// game's points reach a whole pool in a few vector additions.
#include "outlook/outlook_share.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "outlook/outlook_threads.h"

namespace brackivo {

namespace {

typedef uint8_t Lanes __attribute__((vector_size(16)));
constexpr int kLanes = 16;

// The work is cut into a fixed number of pieces, each counted on its own. The wins are
// kept in whole numbers (units of 2^-64 of an outcome), so the sums are the same whatever
// order the pieces end in, and whatever the number of threads.
constexpr int kPieceBits = 6;
__extension__ typedef unsigned __int128 Tally;
constexpr Tally kWhole = Tally(1) << 64;

// An exact walk adds up the outcomes under each way the next games can go before it splits
// them by those games, as long as that leaves this many games below.
constexpr int kGamesBelowSplit = 8;

struct Wins {
  std::vector<Tally> total;       // per player
  std::vector<Tally> by_side;     // [(game * 2 + side) * players + player]
  std::vector<uint64_t> sides;    // outcomes drawn per game and side (when sampled)
  std::vector<uint32_t> leaders;  // scratch
  // Weighed by the odds (when there are odds), as total, by_side and sides.
  std::vector<double> chance, chance_by_side;
  std::vector<uint64_t> chance_sides;
};

// What one walk of the outcomes holds at each depth.
struct WalkState {
  std::vector<Lanes> scores;         // per depth, every player's points
  std::vector<int> winner;           // per node
  std::vector<double> weight;        // per depth, the chance of the games settled so far
  std::vector<Tally> below;          // the wins under the split, counted
  std::vector<double> below_chance;  // and weighed
};

class ShareCounter {
 public:
  ShareCounter(const OutlookTree& tree, const std::vector<int>& games, const LeafOdds* odds)
      : tree_(tree),
        games_(games),
        odds_(odds),
        players_(size_t(tree.players)),
        blocks_((players_ + kLanes - 1) / kLanes) {
    base_.assign(blocks_, Lanes{});
    for (size_t p = 0; p < players_; ++p)
      base_[p / kLanes][p % kLanes] = uint8_t(tree.now[p]);
    gain_.assign(tree.entries * blocks_, Lanes{});
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
        Lanes* row = gain(int(n), leaf);
        for (size_t p = 0; p < players_; ++p)
          row[p / kLanes][p % kLanes] = uint8_t(tree.hit(int(p), int(n), leaf));
      }
    // The exact walk settles the games asked about first (they have no undecided feeders),
    // then the others, children before parents.
    std::vector<bool> asked(tree.nodes.size(), false);
    for (int g : games_) {
      order_.push_back(g);
      asked[size_t(g)] = true;
    }
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      if (!asked[n]) order_.push_back(int(n));
    split_ =
        std::min(games_.size(), size_t(std::max(0, int(tree.nodes.size()) - kGamesBelowSplit)));
    if (odds_) {
      // Every meeting a node can see, side 0's team against side 1's: each side's chance, and
      // side 0's as a threshold for one 64-bit random draw. Each side's is the model's own
      // (not one less the other's, which loses an all but certain game's underdog to the
      // rounding of its opponent's chance near 1).
      for (const OutlookNode& node : tree.nodes) {
        pair_offset_.push_back(pair_chance_.size());
        for (int a = node.lo; a < node.mid; ++a)
          for (int b = node.mid; b < node.hi; ++b) {
            const double chance = odds_->chance(a, b);
            pair_chance_.push_back({chance, odds_->chance(b, a)});
            pair_threshold_.push_back(chance >= 1 ? UINT64_MAX : uint64_t(std::ldexp(chance, 64)));
          }
      }
    }
  }

  // The sums over the outcomes of 1/k for each player who is one of k leaders, in all and
  // by the side of each game asked about; and how many outcomes each side had.
  Wins count(bool exact, OutlookProgress* progress) {
    const int nodes = int(tree_.nodes.size());
    const int piece_bits = exact ? std::min(kPieceBits, nodes) : kPieceBits;
    const int pieces = 1 << piece_bits;
    Wins sum = fresh();
    std::mutex merging;
    // The weighed sums are not whole numbers: they are added in the pieces' order, so that
    // every run gives the same figures to the last digit whichever piece ends first.
    std::vector<std::pair<std::vector<double>, std::vector<double>>> weighed{size_t(pieces)};
    if (progress) progress->total = uint64_t(pieces);
    share_out(size_t(pieces), [&](size_t piece) {
      Wins wins = fresh();
      if (exact) {
        count_every(int(piece), piece_bits, wins);
      } else {
        count_samples(int(piece), kShareSamples >> kPieceBits, wins);
        if (odds_) count_weighed_samples(int(piece), kChanceSamples >> kPieceBits, wins);
      }
      std::lock_guard<std::mutex> hold(merging);
      for (size_t i = 0; i < sum.total.size(); ++i)
        sum.total[i] += wins.total[i];
      for (size_t i = 0; i < sum.by_side.size(); ++i)
        sum.by_side[i] += wins.by_side[i];
      for (size_t i = 0; i < sum.sides.size(); ++i)
        sum.sides[i] += wins.sides[i];
      for (size_t i = 0; i < sum.chance_sides.size(); ++i)
        sum.chance_sides[i] += wins.chance_sides[i];
      weighed[piece] = {std::move(wins.chance), std::move(wins.chance_by_side)};
      if (progress) ++progress->done;
    });
    for (const auto& [chance, by_side] : weighed) {
      for (size_t i = 0; i < chance.size(); ++i)
        sum.chance[i] += chance[i];
      for (size_t i = 0; i < by_side.size(); ++i)
        sum.chance_by_side[i] += by_side[i];
    }
    return sum;
  }

 private:
  Lanes* gain(int n, int leaf) { return &gain_[tree_.entry(n, leaf) * blocks_]; }

  Wins fresh() const {
    Wins w;
    w.total.assign(players_, 0);
    w.by_side.assign(games_.size() * 2 * players_, 0);
    w.sides.assign(games_.size() * 2, 0);
    w.leaders.resize(players_);
    if (odds_) {
      w.chance.assign(players_, 0.0);
      w.chance_by_side.assign(games_.size() * 2 * players_, 0.0);
      w.chance_sides.assign(games_.size() * 2, 0);
    }
    return w;
  }

  int side_of(size_t g, const std::vector<int>& winner) const {
    const int n = games_[g];
    return winner[size_t(n)] == tree_.nodes[size_t(n)].lo ? 0 : 1;
  }

  void add(Lanes* into, const Lanes* from, const Lanes* gain) const {
    for (size_t b = 0; b < blocks_; ++b)
      into[b] = from[b] + gain[b];
  }

  // One outcome's leaders into wins.leaders; returns how many.
  size_t leaders(const Lanes* score, Wins& wins) const {
    Lanes top{};
    for (size_t b = 0; b < blocks_; ++b) {
      Lanes greater = (Lanes)(score[b] > top);
      top = (score[b] & greater) | (top & ~greater);
    }
    uint8_t best = 0;
    for (int i = 0; i < kLanes; ++i)
      best = std::max(best, top[i]);
    size_t k = 0;
    for (size_t b = 0; b < blocks_; ++b) {
      Lanes hit = (Lanes)(score[b] == (Lanes{} + best));
      bool any = false;
      for (int i = 0; i < kLanes; ++i)
        any |= hit[i] != 0;
      if (!any) continue;
      for (int i = 0; i < kLanes; ++i) {
        size_t p = b * kLanes + size_t(i);
        if (hit[i] && p < players_) wins.leaders[k++] = uint32_t(p);
      }
    }
    return k;
  }

  // One outcome: a win alone counted whole, a shared one as its fraction, into `into` and
  // by the side of each asked game from `first_game` on; weighed by `weight` the same into
  // `weighed` when given. Returns how many lead (they stand in wins.leaders).
  size_t tally(const Lanes* score, const std::vector<int>& winner, size_t first_game, Tally* into,
               double weight, double* weighed, Wins& wins) const {
    const size_t k = leaders(score, wins);
    const Tally share = k == 1 ? kWhole : kWhole / k;
    for (size_t i = 0; i < k; ++i)
      into[wins.leaders[i]] += share;
    for (size_t g = first_game; g < games_.size(); ++g) {
      Tally* row = &wins.by_side[(g * 2 + size_t(side_of(g, winner))) * players_];
      for (size_t i = 0; i < k; ++i)
        row[wins.leaders[i]] += share;
    }
    if (!weighed) return k;
    const double part = weight / double(k);
    for (size_t i = 0; i < k; ++i)
      weighed[wins.leaders[i]] += part;
    for (size_t g = first_game; g < games_.size(); ++g) {
      double* row = &wins.chance_by_side[(g * 2 + size_t(side_of(g, winner))) * players_];
      for (size_t i = 0; i < k; ++i)
        row[wins.leaders[i]] += part;
    }
    return k;
  }

  // Every outcome whose first piece_bits games go as the piece's bits say, walking the games
  // in order, each both ways, one score vector per depth.
  void count_every(int piece, int piece_bits, Wins& wins) {
    WalkState walk;
    walk.scores.resize((tree_.nodes.size() + 1) * blocks_);
    std::copy(base_.begin(), base_.end(), walk.scores.begin());
    walk.winner.assign(tree_.nodes.size(), 0);
    walk.weight.assign(tree_.nodes.size() + 1, 1.0);
    walk.below.resize(players_);
    walk.below_chance.resize(odds_ ? players_ : 0);
    walk_down(0, piece, piece_bits, walk, wins);
  }

  void walk_down(size_t depth, int piece, int piece_bits, WalkState& walk, Wins& wins) {
    if (depth == split_) {
      // The games up to here are settled: what follows is added up, then split by them.
      std::fill(walk.below.begin(), walk.below.end(), Tally(0));
      std::fill(walk.below_chance.begin(), walk.below_chance.end(), 0.0);
      settle(depth, piece, piece_bits, walk, wins);
      for (size_t p = 0; p < players_; ++p)
        wins.total[p] += walk.below[p];
      for (size_t p = 0; p < walk.below_chance.size(); ++p)
        wins.chance[p] += walk.below_chance[p];
      for (size_t g = 0; g < split_; ++g) {
        const size_t side = g * 2 + size_t(side_of(g, walk.winner));
        Tally* row = &wins.by_side[side * players_];
        for (size_t p = 0; p < players_; ++p)
          row[p] += walk.below[p];
        if (!odds_) continue;
        double* weighed = &wins.chance_by_side[side * players_];
        for (size_t p = 0; p < players_; ++p)
          weighed[p] += walk.below_chance[p];
      }
      return;
    }
    step(depth, piece, piece_bits, walk,
         [&](size_t next) { walk_down(next, piece, piece_bits, walk, wins); });
  }

  void settle(size_t depth, int piece, int piece_bits, WalkState& walk, Wins& wins) {
    if (depth == order_.size()) {
      tally(&walk.scores[depth * blocks_], walk.winner, split_, walk.below.data(),
            walk.weight[depth], odds_ ? walk.below_chance.data() : nullptr, wins);
      return;
    }
    step(depth, piece, piece_bits, walk,
         [&](size_t next) { settle(next, piece, piece_bits, walk, wins); });
  }

  // The game at this depth each way (one way only within the piece's fixed games).
  template <typename Then>
  void step(size_t depth, int piece, int piece_bits, WalkState& walk, Then&& then) {
    const int n = order_[depth];
    const OutlookNode& node = tree_.nodes[size_t(n)];
    int first = 0, last = 1;
    if (depth < size_t(piece_bits)) first = last = (piece >> depth) & 1;
    for (int c = first; c <= last; ++c) {
      const int leaf = side_winner(node, c, walk.winner);
      walk.winner[size_t(n)] = leaf;
      add(&walk.scores[(depth + 1) * blocks_], &walk.scores[depth * blocks_], gain(n, leaf));
      if (odds_) walk.weight[depth + 1] = walk.weight[depth] * side_chance(n, c, walk.winner);
      then(depth + 1);
    }
  }

  // Where the meeting of side 0's leaf a and side 1's leaf b stands in the pair tables.
  size_t pair(int n, int a, int b) const {
    const OutlookNode& node = tree_.nodes[size_t(n)];
    return pair_offset_[size_t(n)] + size_t(a - node.lo) * size_t(node.hi - node.mid) +
           size_t(b - node.mid);
  }
  // The chance that the leaf on side c of node n beats the one on the other side.
  double side_chance(int n, int c, const std::vector<int>& winner) const {
    const OutlookNode& node = tree_.nodes[size_t(n)];
    return pair_chance_[pair(n, side_winner(node, 0, winner), side_winner(node, 1, winner))]
                       [size_t(c)];
  }

  // The team that comes to node's side c: its feeder's winner, or the fixed team there.
  static int side_winner(const OutlookNode& node, int c, const std::vector<int>& winner) {
    const int down = node.child[size_t(c)];
    return down >= 0 ? winner[size_t(down)] : node.fixed_leaf(c);
  }

  // Random outcomes drawn by the odds (children before parents, each game's winner by its
  // teams' chances), each counted whole into the weighed sums only.
  void count_weighed_samples(int piece, uint64_t samples, Wins& wins) {
    const size_t nodes = tree_.nodes.size();
    // One draw a game: splitmix64, several times cheaper than the counted samples' engine
    // and as even for this.
    uint64_t state = 0x6368616e636573ULL + uint64_t(piece) * 0x9e3779b97f4a7c15ULL;
    auto random = [&state] {
      uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      return z ^ (z >> 31);
    };
    std::vector<Lanes> score(blocks_);
    std::vector<int> winner(nodes, 0);
    std::vector<Tally> counted(players_);  // scratch: the counted sums are the coin's
    for (uint64_t s = 0; s < samples; ++s) {
      std::copy(base_.begin(), base_.end(), score.begin());
      for (size_t n = 0; n < nodes; ++n) {
        const OutlookNode& node = tree_.nodes[n];
        const int a = side_winner(node, 0, winner), b = side_winner(node, 1, winner);
        winner[n] = random() < pair_threshold_[pair(int(n), a, b)] ? a : b;
        add(score.data(), score.data(), gain(int(n), winner[n]));
      }
      const size_t k =
          tally(score.data(), winner, games_.size(), counted.data(), 1.0, wins.chance.data(), wins);
      for (size_t g = 0; g < games_.size(); ++g) {
        const size_t side = g * 2 + size_t(side_of(g, winner));
        ++wins.chance_sides[side];
        double* row = &wins.chance_by_side[side * players_];
        for (size_t i = 0; i < k; ++i)
          row[wins.leaders[i]] += 1.0 / double(k);
      }
    }
  }

  void count_samples(int piece, uint64_t samples, Wins& wins) {
    const size_t nodes = tree_.nodes.size();
    std::mt19937_64 random(0x6f75746c6f6f6bULL + uint64_t(piece) * 0x9e3779b97f4a7c15ULL);
    std::vector<Lanes> score(blocks_);
    std::vector<int> winner(nodes, 0);
    for (uint64_t s = 0; s < samples; ++s) {
      uint64_t bits = random();
      std::copy(base_.begin(), base_.end(), score.begin());
      for (size_t n = 0; n < nodes; ++n) {
        const OutlookNode& node = tree_.nodes[n];
        int c = int((bits >> n) & 1);
        int down = node.child[size_t(c)];
        int leaf = down >= 0 ? winner[size_t(down)] : node.fixed_leaf(c);
        winner[n] = leaf;
        add(score.data(), score.data(), gain(int(n), leaf));
      }
      tally(score.data(), winner, 0, wins.total.data(), 0.0, nullptr, wins);
      for (size_t g = 0; g < games_.size(); ++g)
        ++wins.sides[g * 2 + size_t(side_of(g, winner))];
    }
  }

  const OutlookTree& tree_;
  const std::vector<int> games_;
  const LeafOdds* const odds_;                      // null: every game a coin toss, nothing weighed
  std::vector<size_t> pair_offset_;                 // per node
  std::vector<std::array<double, 2>> pair_chance_;  // per node, side 0's leaf against side 1's
  std::vector<uint64_t> pair_threshold_;
  const size_t players_;
  const size_t blocks_;
  std::vector<Lanes> base_;
  std::vector<Lanes> gain_;
  std::vector<int> order_;  // the exact walk's order of the nodes
  size_t split_ = 0;        // the asked games settled before the walk adds up
};

double in_outcomes(Tally wins) {
  return std::ldexp(double(wins), -64);
}

}  // namespace

WinShares count_win_shares(const OutlookTree& tree, const std::vector<int>& games,
                           OutlookProgress* progress, const LeafOdds* odds) {
  WinShares result;
  const size_t players = size_t(tree.players);
  result.share.assign(players, 0.0);
  result.share_if.assign(games.size(),
                         {std::vector<double>(players, 0.0), std::vector<double>(players, 0.0)});
  if (players == 0) return result;
  const int undecided = int(tree.nodes.size());
  result.exact = undecided <= kExactShareGames;
  ShareCounter counter(tree, games, odds);
  const Wins wins = counter.count(result.exact, progress);
  const double outcomes = result.exact ? double(uint64_t(1) << undecided) : double(kShareSamples);
  for (size_t p = 0; p < players; ++p)
    result.share[p] = in_outcomes(wins.total[p]) / outcomes;
  for (size_t g = 0; g < games.size(); ++g)
    for (size_t side = 0; side < 2; ++side) {
      const double with_side = result.exact ? outcomes / 2 : double(wins.sides[g * 2 + side]);
      if (with_side == 0) continue;
      for (size_t p = 0; p < players; ++p)
        result.share_if[g][side][p] =
            in_outcomes(wins.by_side[(g * 2 + side) * players + p]) / with_side;
    }
  if (!odds) return result;
  const double drawn = result.exact ? 1.0 : double(kChanceSamples);
  result.chance.assign(players, 0.0);
  for (size_t p = 0; p < players; ++p)
    result.chance[p] = wins.chance[p] / drawn;
  result.chance_if.assign(games.size(),
                          {std::vector<double>(players, 0.0), std::vector<double>(players, 0.0)});
  for (size_t g = 0; g < games.size(); ++g) {
    const OutlookNode& node = tree.nodes[size_t(games[g])];
    for (size_t side = 0; side < 2; ++side) {
      const double with_side = result.exact ? (side == 0 ? odds->chance(node.lo, node.mid)
                                                         : odds->chance(node.mid, node.lo))
                                            : double(wins.chance_sides[g * 2 + side]);
      if (with_side == 0) continue;
      for (size_t p = 0; p < players; ++p)
        result.chance_if[g][side][p] =
            wins.chance_by_side[(g * 2 + side) * players + p] / with_side;
    }
  }
  return result;
}

}  // namespace brackivo
