// Scores are kept one byte per player (no total exceeds 192) in 16-byte vectors, so one
// game's points reach a whole pool in a few vector additions.
#include "outlook/outlook_share.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <mutex>
#include <random>

#include "outlook/outlook_threads.h"

namespace brackivo {

namespace {

typedef uint8_t Lanes __attribute__((vector_size(16)));
constexpr int kLanes = 16;

// Each lane the higher, or the lower, of the two.
Lanes most(Lanes a, Lanes b) {
#ifdef __SSE2__
  return (Lanes)_mm_max_epu8((__m128i)a, (__m128i)b);
#else
  const Lanes greater = (Lanes)(a > b);
  return (a & greater) | (b & ~greater);
#endif
}
Lanes least(Lanes a, Lanes b) {
#ifdef __SSE2__
  return (Lanes)_mm_min_epu8((__m128i)a, (__m128i)b);
#else
  const Lanes greater = (Lanes)(a > b);
  return (b & greater) | (a & ~greater);
#endif
}

// The lanes turned by `by`: lane i gets lane i + by (mod 16).
template <int by>
Lanes rotated(Lanes x) {
  if constexpr (by == 8)
    return __builtin_shufflevector(x, x, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
  else if constexpr (by == 4)
    return __builtin_shufflevector(x, x, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3);
  else if constexpr (by == 2)
    return __builtin_shufflevector(x, x, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1);
  else
    return __builtin_shufflevector(x, x, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0);
}

// The lanes moved down by `by`: lane i gets lane i + by, the top ones 0. Where only lane 0
// of a merge is read this does for rotated, in one instruction.
template <int by>
Lanes shifted(Lanes x) {
#ifdef __SSE2__
  return (Lanes)_mm_srli_si128((__m128i)x, by);
#else
  return rotated<by>(x) & (Lanes)(Lanes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} <
                                  Lanes{} + uint8_t(kLanes - by));
#endif
}

// what(i) for each lane i of a comparison's result that holds (a whole byte of ones), in
// order.
template <typename What>
void for_each_lane(Lanes hit, What what) {
  uint64_t half[2];
  std::memcpy(half, &hit, sizeof half);
  for (size_t h = 0; h < 2; ++h)
    for (uint64_t bits = half[h]; bits;) {
      const int at = __builtin_ctzll(bits) & ~7;
      what(h * 8 + size_t(at / 8));
      bits &= ~(uint64_t(0xff) << at);
    }
}

// The bits set in x (the lanes of lane_bits).
int count_bits(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0fu;
  return int((x * 0x01010101u) >> 24);
}

// One bit per lane of a comparison's result, lane i at bit i.
uint32_t lane_bits(Lanes hit) {
#ifdef __SSE2__
  return uint32_t(_mm_movemask_epi8((__m128i)hit));
#else
  uint32_t bits = 0;
  for (int i = 0; i < kLanes; ++i)
    bits |= uint32_t(hit[i] >> 7) << i;
  return bits;
#endif
}

// The highest lane.
uint8_t highest(Lanes x) {
#ifdef __SSE2__
  __m128i v = (__m128i)x;
  v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
  return uint8_t(_mm_cvtsi128_si32(v));
#else
  uint8_t top = 0;
  for (int i = 0; i < kLanes; ++i)
    top = std::max<uint8_t>(top, x[i]);
  return top;
#endif
}

// The highest lane of `blocks` below `under` (0 where none is).
uint8_t highest_below(const Lanes* v, size_t blocks, uint8_t under) {
  const Lanes limit = Lanes{} + under;
  Lanes top{};
  for (size_t b = 0; b < blocks; ++b)
    top = most(top, v[b] & (Lanes)(v[b] < limit));
  return highest(top);
}

// The k-th highest lane of `blocks` counted with its equals, where lanes of nothing are 0;
// 0 where fewer than k lanes are above 0.
uint8_t kth_highest(const Lanes* v, size_t blocks, size_t k) {
  Lanes top{};
  for (size_t b = 0; b < blocks; ++b)
    top = most(top, v[b]);
  uint8_t at = highest(top);
  for (size_t count = 0; at > 0; at = highest_below(v, blocks, at)) {
    for (size_t b = 0; b < blocks; ++b)
      count += size_t(count_bits(lane_bits((Lanes)(v[b] == at))));
    if (count >= k) return at;
  }
  return 0;
}

// Games left when the exact walk drops the players who can no longer matter.
constexpr size_t kPrunedLeft = 8;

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
  // With places asked for (PlacesCounted): as WinShares::place and money, and money by side
  // as by_side; weighed as chance where there are odds, else counted whole.
  std::vector<double> place, money, money_by_side;
  std::vector<uint32_t> members;  // scratch
};

// What a piece adds up in floating point, kept until every piece is done.
struct Weighed {
  std::vector<double> chance, chance_by_side, place, money, money_by_side;
};

void add_to(std::vector<double>& sum, const std::vector<double>& part) {
  for (size_t i = 0; i < part.size(); ++i)
    sum[i] += part[i];
}

// The last games of the exact walk on the players who can still matter there: only they
// are scored, and only they looked at in each outcome.
struct PrunedLanes {
  size_t blocks = 0;
  std::vector<uint32_t> player;  // per lane, its player (the pool's count for none)
  std::vector<uint32_t> root;    // per lane, its lane in the whole pool's
  std::vector<Lanes> lead;       // 0xff in the lanes of those who can lead
  std::vector<Lanes> contender;  // and of the contenders for the money, with places
  std::vector<Lanes> scores;     // per depth from the one it was made at
  std::vector<Lanes> rows;       // the gains of the results still possible there
  std::vector<uint32_t> row_of;  // per entry of those results, its row
};

// What one walk of the outcomes holds at each depth.
struct WalkState {
  std::vector<Lanes> scores;         // per depth, every player's points
  std::vector<int> winner;           // per node
  std::vector<double> weight;        // per depth, the chance of the games settled so far
  std::vector<Tally> below;          // the wins under the split, counted
  std::vector<double> below_chance;  // and weighed
  std::vector<double> below_money;   // the chances of the money under the split
  PrunedLanes pruned;                // from the depth of pruned_at_ on
  std::vector<uint32_t> kept;        // scratch: the lanes kept there
  std::vector<uint64_t> possible;    // per node, its leaves (from lo) that can still win it
  std::vector<Lanes> most_left, most_here, values;  // scratch, a block per lane block
  std::vector<uint8_t> member_points;               // scratch, per member
};

class ShareCounter {
 public:
  ShareCounter(const OutlookTree& tree, const std::vector<int>& games, const LeafOdds* odds,
               const PlacesCounted* places, const std::vector<bool>* can_lead)
      : tree_(tree),
        games_(games),
        odds_(odds),
        places_(places && places->paid > 0 ? places : nullptr),
        players_(size_t(tree.players)),
        blocks_((players_ + kLanes - 1) / kLanes) {
    // The lanes: those who can finish first first, so that first place looks at their
    // blocks only; then the other contenders for the money, so that the places look at
    // their blocks only; the sums per player do not depend on the lanes.
    auto leads = [&](size_t p) { return !can_lead || p >= can_lead->size() || (*can_lead)[p]; };
    auto paid = [&](size_t p) {
      return places_ && p < places_->contender.size() && places_->contender[p];
    };
    std::vector<uint32_t>& lane_of = lane_of_;
    lane_of.assign(players_, 0);
    player_of_.assign(blocks_ * kLanes, uint32_t(players_));
    size_t lane = 0;
    for (int pass = 0; pass < 3; ++pass)
      for (size_t p = 0; p < players_; ++p)
        if ((leads(p) ? 0 : paid(p) ? 1 : 2) == pass) {
          lane_of[p] = uint32_t(lane);
          player_of_[lane++] = uint32_t(p);
          if (pass == 0) lead_blocks_ = lane_of[p] / kLanes + 1;
        }
    if (lead_blocks_ == 0) lead_blocks_ = blocks_;
    lead_.assign(blocks_, Lanes{});
    for (size_t p = 0; p < players_; ++p)
      if (leads(p)) lead_[lane_of[p] / kLanes][lane_of[p] % kLanes] = 0xff;
    if (places_) {
      contender_.assign(blocks_, Lanes{});
      for (size_t p = 0; p < players_; ++p)
        leads_contend_ = leads_contend_ && (!leads(p) || paid(p));
      for (size_t p = 0; p < players_; ++p)
        if (paid(p)) {
          contender_[lane_of[p] / kLanes][lane_of[p] % kLanes] = 0xff;
          contender_blocks_ = std::max<size_t>(contender_blocks_, lane_of[p] / kLanes + 1);
        }
    }
    base_.assign(blocks_, Lanes{});
    for (size_t p = 0; p < players_; ++p)
      base_[lane_of[p] / kLanes][lane_of[p] % kLanes] = uint8_t(tree.now[p]);
    gain_.assign(tree.entries * blocks_, Lanes{});
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
        Lanes* row = gain(int(n), leaf);
        for (size_t p = 0; p < players_; ++p)
          row[lane_of[p] / kLanes][lane_of[p] % kLanes] = uint8_t(tree.hit(int(p), int(n), leaf));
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
    // The first place's search says who can lead (the plain count, without it, looks at
    // everyone to the end): the last games of the exact walk then look only at those who
    // can still lead or reach a paid place.
    position_.assign(tree.nodes.size(), 0);
    for (size_t d = 0; d < order_.size(); ++d)
      position_[size_t(order_[d])] = d;
    bool narrow = can_lead != nullptr;
    for (const OutlookNode& node : tree.nodes)
      narrow = narrow && node.hi - node.lo <= 64;
    if (narrow && order_.size() >= kPrunedLeft && order_.size() - kPrunedLeft >= split_)
      pruned_at_ = order_.size() - kPrunedLeft;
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
    std::vector<Weighed> weighed{size_t(pieces)};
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
      weighed[piece] = {std::move(wins.chance), std::move(wins.chance_by_side),
                        std::move(wins.place), std::move(wins.money),
                        std::move(wins.money_by_side)};
      if (progress) ++progress->done;
    });
    for (const Weighed& part : weighed) {
      add_to(sum.chance, part.chance);
      add_to(sum.chance_by_side, part.chance_by_side);
      add_to(sum.place, part.place);
      add_to(sum.money, part.money);
      add_to(sum.money_by_side, part.money_by_side);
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
    if (places_) {
      w.place.assign(players_ * size_t(places_->paid), 0.0);
      w.money.assign(players_, 0.0);
      w.money_by_side.assign(games_.size() * 2 * players_, 0.0);
      w.members.resize(players_);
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

  // One outcome's leaders into wins.leaders; returns how many. Only the blocks of those
  // who can lead are looked at: the highest score is one of theirs, and no other player
  // reaches it.
  size_t leaders(const Lanes* score, Wins& wins) const {
    Lanes top{};
    for (size_t b = 0; b < lead_blocks_; ++b)
      top = most(top, score[b]);
    top = most(top, rotated<8>(top));
    top = most(top, rotated<4>(top));
    top = most(top, rotated<2>(top));
    top = most(top, rotated<1>(top));
    size_t k = 0;
    for (size_t b = 0; b < lead_blocks_; ++b) {
      const Lanes hit = (Lanes)(score[b] == top);
      for_each_lane(hit, [&](size_t i) {
        const uint32_t p = player_of_[b * kLanes + i];
        if (p < players_) wins.leaders[k++] = p;
      });
    }
    return k;
  }

  // One outcome: a win alone counted whole, a shared one as its fraction, into `into` and
  // by the side of each asked game from `first_game` on; weighed by `weight` the same into
  // `weighed` when given. Returns how many lead (they stand in wins.leaders).
  size_t tally(const Lanes* score, const std::vector<int>& winner, size_t first_game, Tally* into,
               double weight, double* weighed, Wins& wins) const {
    const size_t k = leaders(score, wins);
    credit_leaders(k, winner, first_game, into, weight, weighed, wins);
    return k;
  }

  // The k leaders in wins.leaders credited as tally says.
  void credit_leaders(size_t k, const std::vector<int>& winner, size_t first_game, Tally* into,
                      double weight, double* weighed, Wins& wins) const {
    const Tally share = k == 1 ? kWhole : kWhole / k;
    for (size_t i = 0; i < k; ++i)
      into[wins.leaders[i]] += share;
    for (size_t g = first_game; g < games_.size(); ++g) {
      Tally* row = &wins.by_side[(g * 2 + size_t(side_of(g, winner))) * players_];
      for (size_t i = 0; i < k; ++i)
        row[wins.leaders[i]] += share;
    }
    if (!weighed) return;
    const double part = k == 1 ? weight : weight / double(k);  // the same: x / 1 is x
    for (size_t i = 0; i < k; ++i)
      weighed[wins.leaders[i]] += part;
    for (size_t g = first_game; g < games_.size(); ++g) {
      double* row = &wins.chance_by_side[(g * 2 + size_t(side_of(g, winner))) * players_];
      for (size_t i = 0; i < k; ++i)
        row[wins.leaders[i]] += part;
    }
  }

  // One outcome's paid places, weighed by `weight`: into wins.place, into `money` (per
  // player) and into the money by the side of each asked game from `first_game` on. Only
  // the contenders for the money are looked at, their scores one up (so that a lane of
  // nothing is no contender): each lane keeps the highest `paid` it sees, the lanes are
  // merged into the highest `paid` of all, and those at or above the last of them take the
  // places, level players (level in the tie-breaker's order too, where it orders them)
  // sharing the places they span.
  void tally_places(const Lanes* score, const std::vector<int>& winner, size_t first_game,
                    double weight, double* money, Wins& wins) const {
    switch (places_->paid) {
      case 1:
        return tally_paid<1>(score, winner, first_game, weight, money, wins);
      case 2:
        return tally_paid<2>(score, winner, first_game, weight, money, wins);
      case 3:
        return tally_paid<3>(score, winner, first_game, weight, money, wins);
      case 4:
        return tally_paid<4>(score, winner, first_game, weight, money, wins);
      default:
        return tally_paid<5>(score, winner, first_game, weight, money, wins);
    }
  }
  static_assert(kMaxPaidPlaces == 5);

  // The same for `paid` places, known when it is compiled, so that the lanes' highest
  // stay in registers.
  template <size_t paid>
  void tally_paid(const Lanes* score, const std::vector<int>& winner, size_t first_game,
                  double weight, double* money, Wins& wins) const {
    Lanes top[paid] = {};
    for (size_t b = 0; b < contender_blocks_; ++b) {
      Lanes v = (score[b] + 1) & contender_[b];
      keep_highest<paid>(top, v);
    }
    merge_lanes<paid>(top);
    // Everyone at or above the last paid place's score (at least a contender's one).
    const uint8_t floor = std::max<uint8_t>(top[paid - 1][0], 1);
    const Lanes below = Lanes{} + uint8_t(floor - 1);
    size_t k = 0;
    uint32_t* members = wins.members.data();  // by lane, then by player
    for (size_t b = 0; b < contender_blocks_; ++b) {
      const Lanes v = (score[b] + 1) & contender_[b];
      for_each_lane((Lanes)(v > below),
                    [&](size_t i) { members[k++] = player_of_[b * kLanes + i]; });
    }
    const std::vector<int>& order = places_->order;
    auto points = [&](uint32_t p) { return score[lane_of_[p] / kLanes][lane_of_[p] % kLanes]; };
    auto level = [&](uint32_t a, uint32_t b) {
      return points(a) == points(b) && (order.empty() || order[a] == order[b]);
    };
    std::sort(members, members + k, [&](uint32_t a, uint32_t b) {
      if (points(a) != points(b)) return points(a) > points(b);
      return !order.empty() && order[a] < order[b];
    });
    share_runs(
        members, k, paid, [&](size_t a, size_t b) { return level(members[a], members[b]); }, weight,
        money, winner, first_game, wins);
  }

  // The members (highest first, level ones together) share the `paid` places: each run of
  // level ones (level(i, j) of their indexes) the places it spans.
  template <typename Level>
  void share_runs(const uint32_t* members, size_t k, size_t paid, Level level, double weight,
                  double* money, const std::vector<int>& winner, size_t first_game,
                  Wins& wins) const {
    size_t ahead = 0;
    for (size_t from = 0; from < k && ahead < paid;) {
      size_t to = from + 1;
      while (to < k && level(to, from))
        ++to;
      const size_t m = to - from;
      const size_t last = std::min(ahead + m, paid);  // places ahead+1..last are paid
      const double share = m == 1 ? weight : weight / double(m);
      const double in_money = share * double(last - ahead);
      for (size_t i = from; i < to; ++i) {
        const uint32_t p = members[i];
        for (size_t place = ahead; place < last; ++place)
          wins.place[p * paid + place] += share;
        money[p] += in_money;
        for (size_t g = first_game; g < games_.size(); ++g)
          wins.money_by_side[(g * 2 + size_t(side_of(g, winner))) * players_ + p] += in_money;
      }
      ahead += m;
      from = to;
    }
  }

  // v's lanes kept among each lane's highest `paid` in top (highest first).
  template <size_t paid>
  static void keep_highest(Lanes* top, Lanes v) {
    for (size_t k = 0; k < paid; ++k) {
      const Lanes higher = most(top[k], v);
      v = least(top[k], v);
      top[k] = higher;
    }
  }

  // Lane 0 of each top[k] made the k-th highest of all the lanes' highest.
  template <size_t paid>
  static void merge_lanes(Lanes* top) {
    merge_rotated<paid>(top, shifted<8>);
    merge_rotated<paid>(top, shifted<4>);
    merge_rotated<paid>(top, shifted<2>);
    merge_rotated<paid>(top, shifted<1>);
  }

  // Each lane's highest `paid` (highest first) merged with those of the lane `rotate` brings
  // to it: the k-th highest of both is the highest over i + j = k of the lesser of one's
  // i-th and the other's j-th.
  template <size_t paid, typename Rotate>
  static void merge_rotated(Lanes* top, Rotate rotate) {
    Lanes other[paid], merged[paid];
    for (size_t k = 0; k < paid; ++k)
      other[k] = rotate(top[k]);
    for (size_t k = 0; k < paid; ++k) {
      Lanes v = most(top[k], other[k]);
      for (size_t i = 1; i <= k; ++i)
        v = most(v, least(top[i - 1], other[k - i]));
      merged[k] = v;
    }
    for (size_t k = 0; k < paid; ++k)
      top[k] = merged[k];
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
    walk.below_money.resize(places_ ? players_ : 0);
    walk.pruned.row_of.assign(tree_.entries, 0);
    walk.possible.assign(tree_.nodes.size(), 0);
    walk.most_left.resize(blocks_);
    walk.most_here.resize(blocks_);
    walk.values.resize(blocks_);
    walk.member_points.resize(players_);
    walk_down(0, piece, piece_bits, walk, wins);
  }

  void walk_down(size_t depth, int piece, int piece_bits, WalkState& walk, Wins& wins) {
    if (depth == split_) {
      // The games up to here are settled: what follows is added up, then split by them.
      std::fill(walk.below.begin(), walk.below.end(), Tally(0));
      std::fill(walk.below_chance.begin(), walk.below_chance.end(), 0.0);
      std::fill(walk.below_money.begin(), walk.below_money.end(), 0.0);
      settle(depth, piece, piece_bits, walk, wins);
      for (size_t p = 0; p < players_; ++p)
        wins.total[p] += walk.below[p];
      for (size_t p = 0; p < walk.below_chance.size(); ++p)
        wins.chance[p] += walk.below_chance[p];
      for (size_t p = 0; p < walk.below_money.size(); ++p)
        wins.money[p] += walk.below_money[p];
      for (size_t g = 0; g < split_; ++g) {
        const size_t side = g * 2 + size_t(side_of(g, walk.winner));
        if (places_) {
          double* money = &wins.money_by_side[side * players_];
          for (size_t p = 0; p < players_; ++p)
            money[p] += walk.below_money[p];
        }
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
    if (depth == pruned_at_) {
      prune(depth, walk);
      pruned_walk(depth, piece, piece_bits, walk, wins);
      return;
    }
    if (depth == order_.size()) {
      tally(&walk.scores[depth * blocks_], walk.winner, split_, walk.below.data(),
            walk.weight[depth], odds_ ? walk.below_chance.data() : nullptr, wins);
      if (places_)
        tally_places(&walk.scores[depth * blocks_], walk.winner, split_, walk.weight[depth],
                     walk.below_money.data(), wins);
      return;
    }
    step(depth, piece, piece_bits, walk,
         [&](size_t next) { settle(next, piece, piece_bits, walk, wins); });
  }

  // Who can still matter from `depth` on, 0xff in their lanes of walk.most_here: those who
  // can still reach the highest score now among those who can lead, or (with places) the
  // k-th highest now among the contenders, k the places paid, with the most each can gain
  // in the games left. Each of the others ends below that many players who are above it
  // already, whatever happens. Also the leaves that can still win each game left, in
  // walk.possible. Returns how many can.
  size_t live_lanes(size_t depth, WalkState& walk) const {
    const size_t blocks = blocks_;
    const Lanes* scores = &walk.scores[depth * blocks_];
    const Lanes* lead = lead_.data();
    const Lanes* contender = contender_.data();
    auto row = [&](int n, int leaf) { return &gain_[tree_.entry(n, leaf) * blocks_]; };
    Lanes* most_left = walk.most_left.data();
    Lanes* most_here = walk.most_here.data();
    std::copy(scores, scores + blocks, most_left);
    for (size_t d = depth; d < order_.size(); ++d) {
      const int n = order_[d];
      const OutlookNode& node = tree_.nodes[size_t(n)];
      uint64_t can = 0;
      for (int c = 0; c < 2; ++c) {
        const int down = node.child[size_t(c)];
        if (down >= 0 && position_[size_t(down)] >= depth) {
          can |= walk.possible[size_t(down)] << (tree_.nodes[size_t(down)].lo - node.lo);
        } else {
          const int leaf = down >= 0 ? walk.winner[size_t(down)] : node.fixed_leaf(c);
          can |= uint64_t(1) << (leaf - node.lo);
        }
      }
      walk.possible[size_t(n)] = can;
      std::fill(most_here, most_here + blocks, Lanes{});
      for (uint64_t bits = can; bits; bits &= bits - 1) {
        const Lanes* gains = row(n, node.lo + __builtin_ctzll(bits));
        for (size_t b = 0; b < blocks; ++b)
          most_here[b] = most(most_here[b], gains[b]);
      }
      for (size_t b = 0; b < blocks; ++b)
        most_left[b] += most_here[b];
    }
    Lanes* values = walk.values.data();
    for (size_t b = 0; b < blocks; ++b)
      values[b] = (scores[b] + 1) & lead[b];
    const Lanes lead_reach = Lanes{} + kth_highest(values, blocks, 1);
    for (size_t b = 0; b < blocks; ++b)
      most_here[b] = lead[b] & (Lanes)(most_left[b] + 1 >= lead_reach);
    if (places_) {
      for (size_t b = 0; b < blocks; ++b)
        values[b] = (scores[b] + 1) & contender[b];
      const Lanes reach = Lanes{} + kth_highest(values, blocks, size_t(places_->paid));
      for (size_t b = 0; b < blocks; ++b)
        most_here[b] |= contender[b] & (Lanes)(most_left[b] + 1 >= reach);
    }
    size_t live = 0;
    for (size_t b = 0; b < blocks; ++b)
      live += size_t(count_bits(lane_bits(most_here[b])));
    return live;
  }

  // The players who can still matter at `depth` into walk.pruned, with the gains of the
  // results still possible.
  void prune(size_t depth, WalkState& walk) const {
    const size_t live = live_lanes(depth, walk);
    PrunedLanes& into = walk.pruned;
    std::vector<uint32_t>& kept = walk.kept;
    kept.clear();
    for (size_t b = 0; b < blocks_; ++b)
      for (uint32_t bits = lane_bits(walk.most_here[b]); bits; bits &= bits - 1)
        kept.push_back(uint32_t(b * kLanes + size_t(__builtin_ctz(bits))));
    auto at = [](const std::vector<Lanes>& v, size_t lane) -> uint8_t {
      return v[lane / kLanes][lane % kLanes];
    };
    into.blocks = std::max<size_t>(1, (live + kLanes - 1) / kLanes);
    into.player.assign(into.blocks * kLanes, uint32_t(players_));
    into.root.assign(into.blocks * kLanes, 0);
    into.lead.assign(into.blocks, Lanes{});
    into.contender.assign(places_ ? into.blocks : 0, Lanes{});
    into.scores.resize((order_.size() - depth + 1) * into.blocks);
    std::fill(into.scores.begin(), into.scores.begin() + long(into.blocks), Lanes{});
    for (size_t j = 0; j < live; ++j) {
      const uint32_t i = kept[j];
      into.player[j] = player_of_[i];
      into.root[j] = i;
      into.scores[j / kLanes][j % kLanes] = at(walk.scores, depth * blocks_ * kLanes + i);
      into.lead[j / kLanes][j % kLanes] = at(lead_, i);
      if (places_) into.contender[j / kLanes][j % kLanes] = at(contender_, i);
    }
    size_t rows = 0;
    for (size_t d = depth; d < order_.size(); ++d) {
      const int n = order_[d];
      for (uint64_t bits = walk.possible[size_t(n)]; bits; bits &= bits - 1)
        into.row_of[tree_.entry(n, tree_.nodes[size_t(n)].lo + __builtin_ctzll(bits))] =
            uint32_t(rows++);
    }
    into.rows.assign(rows * into.blocks, Lanes{});
    for (size_t d = depth; d < order_.size(); ++d) {
      const int n = order_[d];
      for (uint64_t bits = walk.possible[size_t(n)]; bits; bits &= bits - 1) {
        const size_t entry = tree_.entry(n, tree_.nodes[size_t(n)].lo + __builtin_ctzll(bits));
        const uint8_t* gains = reinterpret_cast<const uint8_t*>(&gain_[entry * blocks_]);
        Lanes* to = &into.rows[size_t(into.row_of[entry]) * into.blocks];
        for (size_t x = 0; x < live; ++x)
          to[x / kLanes][x % kLanes] = gains[into.root[x]];
      }
    }
  }

  // The walk on from `depth` on the players of walk.pruned.
  void pruned_walk(size_t depth, int piece, int piece_bits, WalkState& walk, Wins& wins) {
    const PrunedLanes& lanes = walk.pruned;
    const size_t blocks = lanes.blocks;
    const size_t at = depth - pruned_at_;
    const Lanes* now = &lanes.scores[at * lanes.blocks];
    if (depth == order_.size()) {
      tally_pruned(lanes, now, depth, walk, wins);
      return;
    }
    const int n = order_[depth];
    const OutlookNode& node = tree_.nodes[size_t(n)];
    int first = 0, last = 1;
    if (depth < size_t(piece_bits)) first = last = (piece >> depth) & 1;
    for (int c = first; c <= last; ++c) {
      const int leaf = side_winner(node, c, walk.winner);
      walk.winner[size_t(n)] = leaf;
      const Lanes* gains = &lanes.rows[size_t(lanes.row_of[tree_.entry(n, leaf)]) * lanes.blocks];
      Lanes* next = &walk.pruned.scores[(at + 1) * lanes.blocks];
      for (size_t b = 0; b < blocks; ++b)
        next[b] = now[b] + gains[b];
      if (odds_) walk.weight[depth + 1] = walk.weight[depth] * side_chance(n, c, walk.winner);
      // The last game's outcomes are counted here, without a call for each.
      if (depth + 1 == order_.size())
        tally_pruned(lanes, next, depth + 1, walk, wins);
      else
        pruned_walk(depth + 1, piece, piece_bits, walk, wins);
    }
  }

  // One outcome on the pruned players, as tally and tally_places count it: the highest are
  // the leaders (no one else can reach them), and the paid places go to those at or above
  // the last paid place's score, found in one pass as tally_paid finds it.
  void tally_pruned(const PrunedLanes& lanes, const Lanes* score, size_t depth, WalkState& walk,
                    Wins& wins) const {
    if (!places_) {
      Lanes* values = walk.values.data();
      Lanes top{};
      for (size_t b = 0; b < lanes.blocks; ++b) {
        values[b] = (score[b] + 1) & lanes.lead[b];
        top = most(top, values[b]);
      }
      const size_t k = lanes_at(lanes, values, highest(top), wins.leaders.data());
      credit_leaders(k, walk.winner, split_, walk.below.data(), walk.weight[depth],
                     odds_ ? walk.below_chance.data() : nullptr, wins);
      return;
    }
    switch (places_->paid) {
      case 1:
        return tally_pruned_paid<1>(lanes, score, depth, walk, wins);
      case 2:
        return tally_pruned_paid<2>(lanes, score, depth, walk, wins);
      case 3:
        return tally_pruned_paid<3>(lanes, score, depth, walk, wins);
      case 4:
        return tally_pruned_paid<4>(lanes, score, depth, walk, wins);
      default:
        return tally_pruned_paid<5>(lanes, score, depth, walk, wins);
    }
  }

  // The players of the lanes of `values` equal to `at` into `into`; returns how many.
  static size_t lanes_at(const PrunedLanes& lanes, const Lanes* values, uint8_t at,
                         uint32_t* into) {
    size_t k = 0;
    for (size_t b = 0; b < lanes.blocks; ++b)
      for (uint32_t bits = lane_bits((Lanes)(values[b] == at)); bits; bits &= bits - 1)
        into[k++] = lanes.player[b * kLanes + size_t(__builtin_ctz(bits))];
    return k;
  }

  // tally_pruned with places, `paid` known when it is compiled. Each lane keeps the highest
  // `paid` of the contenders' scores (one up) it sees, merged into the highest `paid` of all;
  // those at or above the last of them take the places, highest first, level players (level
  // in the tie-breaker's order too, where it orders them) sharing the places they span.
  template <size_t paid>
  void tally_pruned_paid(const PrunedLanes& lanes, const Lanes* score, size_t depth,
                         WalkState& walk, Wins& wins) const {
    const size_t blocks = lanes.blocks;
    Lanes* values = walk.values.data();
    Lanes top[paid] = {};
    for (size_t b = 0; b < blocks; ++b) {
      Lanes v = (score[b] + 1) & lanes.contender[b];
      values[b] = v;
      keep_highest<paid>(top, v);
    }
    merge_lanes<paid>(top);
    const uint8_t high = top[0][0];
    const uint8_t floor = std::max<uint8_t>(top[paid - 1][0], 1);
    const Lanes below = Lanes{} + uint8_t(floor - 1);
    uint32_t* members = wins.members.data();
    uint8_t* points = walk.member_points.data();
    size_t count = 0, k = 0;
    // Where each who can lead contends, the contenders' highest are the leaders.
    const bool apart = !leads_contend_;
    for (size_t b = 0; b < blocks; ++b)
      for (uint32_t bits = lane_bits((Lanes)(values[b] > below)); bits; bits &= bits - 1) {
        const size_t lane = b * kLanes + size_t(__builtin_ctz(bits));
        const uint8_t at = values[b][lane % kLanes];
        const uint32_t p = lanes.player[lane];
        if (!apart && at == high) wins.leaders[k++] = p;
        // In order of points (highest first), then of the tie-breaker's order.
        size_t i = count++;
        for (; i > 0 && ahead_of(at, p, points[i - 1], members[i - 1]); --i) {
          members[i] = members[i - 1];
          points[i] = points[i - 1];
        }
        members[i] = p;
        points[i] = at;
      }
    if (apart) {
      Lanes lead_top{};
      for (size_t b = 0; b < blocks; ++b) {
        values[b] = (score[b] + 1) & lanes.lead[b];
        lead_top = most(lead_top, values[b]);
      }
      k = lanes_at(lanes, values, highest(lead_top), wins.leaders.data());
    }
    credit_leaders(k, walk.winner, split_, walk.below.data(), walk.weight[depth],
                   odds_ ? walk.below_chance.data() : nullptr, wins);
    const std::vector<int>& order = places_->order;
    share_runs(
        members, count, paid,
        [&](size_t a, size_t b) {
          return points[a] == points[b] &&
                 (order.empty() || order[members[a]] == order[members[b]]);
        },
        walk.weight[depth], walk.below_money.data(), walk.winner, split_, wins);
  }

  // Whether player p with `points` ranks before player q with `q_points` in the places.
  bool ahead_of(uint8_t p_points, uint32_t p, uint8_t q_points, uint32_t q) const {
    if (p_points != q_points) return p_points > q_points;
    const std::vector<int>& order = places_->order;
    return !order.empty() && order[p] < order[q];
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
      if (places_) tally_places(score.data(), winner, 0, 1.0, wins.money.data(), wins);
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
      // Without odds the places go by these samples; with odds, by the weighed ones.
      if (places_ && !odds_) tally_places(score.data(), winner, 0, 1.0, wins.money.data(), wins);
      for (size_t g = 0; g < games_.size(); ++g)
        ++wins.sides[g * 2 + size_t(side_of(g, winner))];
    }
  }

  const OutlookTree& tree_;
  const std::vector<int> games_;
  const LeafOdds* const odds_;         // null: every game a coin toss, nothing weighed
  const PlacesCounted* const places_;  // null: no places asked for
  std::vector<Lanes> contender_;       // with places: 0xff in the lanes of the contenders
  std::vector<Lanes> lead_;            // 0xff in the lanes of those who can lead
  bool leads_contend_ = true;          // whether each of them contends for the money too
  size_t contender_blocks_ = 0;        // the blocks that hold them, the first ones
  size_t lead_blocks_ = 0;             // the blocks that hold those who can lead
  std::vector<uint32_t> player_of_;    // per lane, its player (players_ for none)
  std::vector<uint32_t> lane_of_;      // per player, its lane
  std::vector<size_t> pair_offset_;    // per node
  std::vector<std::array<double, 2>> pair_chance_;  // per node, side 0's leaf against side 1's
  std::vector<uint64_t> pair_threshold_;
  const size_t players_;
  const size_t blocks_;
  std::vector<Lanes> base_;
  std::vector<Lanes> gain_;
  std::vector<int> order_;        // the exact walk's order of the nodes
  size_t split_ = 0;              // the asked games settled before the walk adds up
  std::vector<size_t> position_;  // per node, its depth in the exact walk
  size_t pruned_at_ = SIZE_MAX;   // the depth where the exact walk drops players, if any
};

double in_outcomes(Tally wins) {
  return std::ldexp(double(wins), -64);
}

}  // namespace

namespace {

// The paid places' sums over `drawn` outcomes (their weights' sum), into the answer.
void places_into(WinShares& result, const Wins& wins, const OutlookTree& tree,
                 const std::vector<int>& games, const LeafOdds* odds, double drawn) {
  const size_t players = size_t(tree.players);
  result.place.resize(wins.place.size());
  for (size_t i = 0; i < wins.place.size(); ++i)
    result.place[i] = wins.place[i] / drawn;
  result.money.resize(players);
  for (size_t p = 0; p < players; ++p)
    result.money[p] = wins.money[p] / drawn;
  result.money_if.assign(games.size(),
                         {std::vector<double>(players, 0.0), std::vector<double>(players, 0.0)});
  for (size_t g = 0; g < games.size(); ++g) {
    const OutlookNode& node = tree.nodes[size_t(games[g])];
    for (size_t side = 0; side < 2; ++side) {
      double with_side = 0;
      if (result.exact)
        with_side = !odds       ? drawn / 2
                    : side == 0 ? odds->chance(node.lo, node.mid)
                                : odds->chance(node.mid, node.lo);
      else
        with_side = double(odds ? wins.chance_sides[g * 2 + side] : wins.sides[g * 2 + side]);
      if (with_side == 0) continue;
      for (size_t p = 0; p < players; ++p)
        result.money_if[g][side][p] = wins.money_by_side[(g * 2 + side) * players + p] / with_side;
    }
  }
}

}  // namespace

WinShares count_win_shares(const OutlookTree& tree, const std::vector<int>& games,
                           OutlookProgress* progress, const LeafOdds* odds,
                           const PlacesCounted* places, const std::vector<bool>* can_lead) {
  WinShares result;
  const size_t players = size_t(tree.players);
  result.share.assign(players, 0.0);
  result.share_if.assign(games.size(),
                         {std::vector<double>(players, 0.0), std::vector<double>(players, 0.0)});
  if (players == 0) return result;
  const int undecided = int(tree.nodes.size());
  result.exact = undecided <= kExactShareGames;
  ShareCounter counter(tree, games, odds, places, can_lead);
  const Wins wins = counter.count(result.exact, progress);
  const double outcomes = result.exact ? double(uint64_t(1) << undecided) : double(kShareSamples);
  if (places && places->paid > 0)
    places_into(result, wins, tree, games, odds,
                odds ? (result.exact ? 1.0 : double(kChanceSamples)) : outcomes);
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
