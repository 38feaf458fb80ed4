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
};

class ShareCounter {
 public:
  ShareCounter(const OutlookTree& tree, const std::vector<int>& games)
      : tree_(tree),
        games_(games),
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
  }

  // The sums over the outcomes of 1/k for each player who is one of k leaders, in all and
  // by the side of each game asked about; and how many outcomes each side had.
  Wins count(bool exact, OutlookProgress* progress) {
    const int nodes = int(tree_.nodes.size());
    const int piece_bits = exact ? std::min(kPieceBits, nodes) : kPieceBits;
    const int pieces = 1 << piece_bits;
    Wins sum = fresh();
    std::mutex merging;
    if (progress) progress->total = uint64_t(pieces);
    share_out(size_t(pieces), [&](size_t piece) {
      Wins wins = fresh();
      if (exact)
        count_every(int(piece), piece_bits, wins);
      else
        count_samples(int(piece), kShareSamples >> kPieceBits, wins);
      std::lock_guard<std::mutex> hold(merging);
      for (size_t i = 0; i < sum.total.size(); ++i)
        sum.total[i] += wins.total[i];
      for (size_t i = 0; i < sum.by_side.size(); ++i)
        sum.by_side[i] += wins.by_side[i];
      for (size_t i = 0; i < sum.sides.size(); ++i)
        sum.sides[i] += wins.sides[i];
      if (progress) ++progress->done;
    });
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
  // by the side of each asked game from `first_game` on.
  void tally(const Lanes* score, const std::vector<int>& winner, size_t first_game, Tally* into,
             Wins& wins) const {
    const size_t k = leaders(score, wins);
    const Tally share = k == 1 ? kWhole : kWhole / k;
    for (size_t i = 0; i < k; ++i)
      into[wins.leaders[i]] += share;
    for (size_t g = first_game; g < games_.size(); ++g) {
      Tally* row = &wins.by_side[(g * 2 + size_t(side_of(g, winner))) * players_];
      for (size_t i = 0; i < k; ++i)
        row[wins.leaders[i]] += share;
    }
  }

  // Every outcome whose first piece_bits games go as the piece's bits say, walking the games
  // in order, each both ways, one score vector per depth.
  void count_every(int piece, int piece_bits, Wins& wins) {
    std::vector<Lanes> scores((tree_.nodes.size() + 1) * blocks_);
    std::copy(base_.begin(), base_.end(), scores.begin());
    std::vector<int> winner(tree_.nodes.size(), 0);
    std::vector<Tally> below(players_);
    walk(0, piece, piece_bits, scores, winner, below, wins);
  }

  void walk(size_t depth, int piece, int piece_bits, std::vector<Lanes>& scores,
            std::vector<int>& winner, std::vector<Tally>& below, Wins& wins) {
    if (depth == split_) {
      // The games up to here are settled: what follows is added up, then split by them.
      std::fill(below.begin(), below.end(), Tally(0));
      settle(depth, piece, piece_bits, scores, winner, below, wins);
      for (size_t p = 0; p < players_; ++p)
        wins.total[p] += below[p];
      for (size_t g = 0; g < split_; ++g) {
        Tally* row = &wins.by_side[(g * 2 + size_t(side_of(g, winner))) * players_];
        for (size_t p = 0; p < players_; ++p)
          row[p] += below[p];
      }
      return;
    }
    step(depth, piece, piece_bits, scores, winner,
         [&](size_t next) { walk(next, piece, piece_bits, scores, winner, below, wins); });
  }

  void settle(size_t depth, int piece, int piece_bits, std::vector<Lanes>& scores,
              std::vector<int>& winner, std::vector<Tally>& below, Wins& wins) {
    if (depth == order_.size()) {
      tally(&scores[depth * blocks_], winner, split_, below.data(), wins);
      return;
    }
    step(depth, piece, piece_bits, scores, winner,
         [&](size_t next) { settle(next, piece, piece_bits, scores, winner, below, wins); });
  }

  // The game at this depth each way (one way only within the piece's fixed games).
  template <typename Then>
  void step(size_t depth, int piece, int piece_bits, std::vector<Lanes>& scores,
            std::vector<int>& winner, Then&& then) {
    const int n = order_[depth];
    const OutlookNode& node = tree_.nodes[size_t(n)];
    int first = 0, last = 1;
    if (depth < size_t(piece_bits)) first = last = (piece >> depth) & 1;
    for (int c = first; c <= last; ++c) {
      int down = node.child[size_t(c)];
      int leaf = down >= 0 ? winner[size_t(down)] : node.fixed_leaf(c);
      winner[size_t(n)] = leaf;
      add(&scores[(depth + 1) * blocks_], &scores[depth * blocks_], gain(n, leaf));
      then(depth + 1);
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
      tally(score.data(), winner, 0, wins.total.data(), wins);
      for (size_t g = 0; g < games_.size(); ++g)
        ++wins.sides[g * 2 + size_t(side_of(g, winner))];
    }
  }

  const OutlookTree& tree_;
  const std::vector<int> games_;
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
                           OutlookProgress* progress) {
  WinShares result;
  const size_t players = size_t(tree.players);
  result.share.assign(players, 0.0);
  result.share_if.assign(games.size(),
                         {std::vector<double>(players, 0.0), std::vector<double>(players, 0.0)});
  if (players == 0) return result;
  const int undecided = int(tree.nodes.size());
  result.exact = undecided <= kExactShareGames;
  ShareCounter counter(tree, games);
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
  return result;
}

}  // namespace brackivo
