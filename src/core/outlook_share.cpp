// Scores are kept one byte per player (no total exceeds 192) in 16-byte vectors, so one
// game's points reach a whole pool in a few vector additions.
#include "core/outlook_share.h"

#include <algorithm>
#include <random>

#include "core/outlook_threads.h"

namespace brackivo {

namespace {

typedef uint8_t Lanes __attribute__((vector_size(16)));
constexpr int kLanes = 16;

// The work is cut into a fixed number of pieces, each counted on its own and summed in a
// fixed order, so the figures do not depend on how many threads share it.
constexpr int kPieceBits = 6;

// One piece's counts, summed in the piece's own order.
struct Wins {
  std::vector<uint64_t> alone;
  std::vector<double> shared;
  std::vector<uint32_t> leaders;  // scratch
};

class ShareCounter {
 public:
  explicit ShareCounter(const OutlookTree& tree)
      : tree_(tree), players_(size_t(tree.players)), blocks_((players_ + kLanes - 1) / kLanes) {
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
  }

  // The sum over the outcomes of 1/k for each player who is one of k leaders.
  std::vector<double> count(bool exact) {
    const int nodes = int(tree_.nodes.size());
    const int piece_bits = exact ? std::min(kPieceBits, nodes) : kPieceBits;
    const int pieces = 1 << piece_bits;
    std::vector<Wins> piece_wins(static_cast<size_t>(pieces));
    share_out(size_t(pieces), [&](size_t piece) {
      Wins& wins = piece_wins[piece];
      wins.alone.assign(players_, 0);
      wins.shared.assign(players_, 0.0);
      wins.leaders.resize(players_);
      if (exact)
        count_every(int(piece), piece_bits, wins);
      else
        count_samples(int(piece), kShareSamples >> kPieceBits, wins);
    });
    std::vector<uint64_t> alone(players_, 0);
    std::vector<double> total(players_, 0.0);
    for (const Wins& wins : piece_wins)
      for (size_t p = 0; p < players_; ++p) {
        alone[p] += wins.alone[p];
        total[p] += wins.shared[p];
      }
    for (size_t p = 0; p < players_; ++p)
      total[p] += double(alone[p]);
    return total;
  }

 private:
  Lanes* gain(int n, int leaf) { return &gain_[tree_.entry(n, leaf) * blocks_]; }

  void add(Lanes* into, const Lanes* from, const Lanes* gain) const {
    for (size_t b = 0; b < blocks_; ++b)
      into[b] = from[b] + gain[b];
  }

  // One outcome's leaders: a win alone is counted whole, a shared one as its fraction.
  void tally(const Lanes* score, Wins& wins) const {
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
    if (k == 1) {
      ++wins.alone[wins.leaders[0]];
      return;
    }
    for (size_t i = 0; i < k; ++i)
      wins.shared[wins.leaders[i]] += 1.0 / double(k);
  }

  // Every outcome whose first piece_bits games go as the piece's bits say, walking the games
  // in order (children before parents), each both ways, one score vector per depth.
  void count_every(int piece, int piece_bits, Wins& wins) {
    std::vector<Lanes> scores((tree_.nodes.size() + 1) * blocks_);
    std::copy(base_.begin(), base_.end(), scores.begin());
    std::vector<int> winner(tree_.nodes.size(), 0);
    walk(0, piece, piece_bits, scores, winner, wins);
  }

  void walk(size_t depth, int piece, int piece_bits, std::vector<Lanes>& scores,
            std::vector<int>& winner, Wins& wins) {
    if (depth == tree_.nodes.size()) {
      tally(&scores[depth * blocks_], wins);
      return;
    }
    const OutlookNode& node = tree_.nodes[depth];
    int first = 0, last = 1;
    if (depth < size_t(piece_bits)) first = last = (piece >> depth) & 1;
    for (int c = first; c <= last; ++c) {
      int down = node.child[size_t(c)];
      int leaf = down >= 0 ? winner[size_t(down)] : node.fixed_leaf(c);
      winner[depth] = leaf;
      add(&scores[(depth + 1) * blocks_], &scores[depth * blocks_], gain(int(depth), leaf));
      walk(depth + 1, piece, piece_bits, scores, winner, wins);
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
      tally(score.data(), wins);
    }
  }

  const OutlookTree& tree_;
  const size_t players_;
  const size_t blocks_;
  std::vector<Lanes> base_;
  std::vector<Lanes> gain_;
};

}  // namespace

WinShares count_win_shares(const OutlookTree& tree) {
  WinShares result;
  const size_t players = size_t(tree.players);
  result.share.assign(players, 0.0);
  if (players == 0) return result;
  const int games = int(tree.nodes.size());
  result.exact = games <= kExactShareGames;
  ShareCounter counter(tree);
  std::vector<double> wins = counter.count(result.exact);
  double outcomes = result.exact ? double(uint64_t(1) << games) : double(kShareSamples);
  for (size_t p = 0; p < players; ++p)
    result.share[p] = wins[p] / outcomes;
  return result;
}

}  // namespace brackivo
