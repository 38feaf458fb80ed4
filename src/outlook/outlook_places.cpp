// The best place asks for the most rivals p can keep from finishing ahead in one outcome,
// the worst for the most that can finish ahead in one: both "the most rivals whose margin
// against p meets a threshold together". Each rival alone is settled by one pass over the
// forest (the most and the least its margin can be, as max_possible_points does for the
// points): a rival that meets it in every outcome or in none is counted or left out. For
// the rest, p's own extreme outcome and outcomes that weigh the rivals' margins together
// (the best of them bettered one game at a time) give a count to beat; then a branch and
// bound from the top of the bracket down, as the first-place search goes
// (outlook_search.cpp): naming the winner of an open subtree, with
// each rival's most and least margin over the open subtrees known in advance, and a branch
// given up as soon as the rivals that can still meet their thresholds are no more than the
// count already found. As there, the open subtrees fall into groups that no undecided rival
// spans, each searched on its own and remembered. A search that branches past its budget
// gives the most found so far (an outcome has it), marked as not settled.
#include "outlook/outlook_places.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace brackivo {

namespace {

// Rounds of weighed outcomes tried first, and the most weight a rival takes (the sums stay
// far within an int: 192 points a player).
constexpr int kWeighedRounds = 24;
constexpr int kMostWeight = 1 << 12;
// How many of the best of those outcomes are bettered one game at a time, and the most
// passes over the games each may take.
constexpr size_t kClimbs = 4;
constexpr int kClimbPasses = 8;
// Branches a search may take; one that takes more answers with the most found so far, said
// to be no more than that.
constexpr long kSearchBudget = 20000;
// What the groups remembered per search may hold at most, in numbers kept (4 bytes each):
// 16 MB a search, two searches at a time.
constexpr size_t kMemoLimit = size_t(1) << 22;
// What a rival not looked at needs: more than any margin, with any subtree's most added.
constexpr int kOutOfReach = 1 << 28;

// The most that sum over the games of gain(node, winner) reaches in any outcome, and when
// `winner` is given an outcome that reaches it.
template <typename Gain>
int most_of(const OutlookTree& tree, Gain gain, std::vector<int>* winner) {
  const size_t nodes = tree.nodes.size();
  std::vector<int> with(tree.entries), top(nodes, INT_MIN), top_leaf(nodes, -1);
  for (size_t n = 0; n < nodes; ++n) {
    const OutlookNode& node = tree.nodes[n];
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      const int k = tree.side(int(n), leaf);
      const int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
      int v = gain(int(n), leaf);
      if (down >= 0) v += with[tree.entry(down, leaf)];
      if (other >= 0) v += top[size_t(other)];
      with[tree.entry(int(n), leaf)] = v;
      if (v > top[n]) top[n] = v, top_leaf[n] = leaf;
    }
  }
  int total = 0;
  for (int r : tree.roots)
    total += top[size_t(r)];
  if (winner) {
    winner->assign(nodes, -1);
    std::vector<int> open = tree.roots;
    while (!open.empty()) {
      const int n = open.back();
      open.pop_back();
      const int leaf = top_leaf[size_t(n)];
      for (int x = n; x >= 0;) {
        (*winner)[size_t(x)] = leaf;
        const int k = tree.side(x, leaf);
        const int other = tree.nodes[size_t(x)].child[size_t(1 - k)];
        if (other >= 0) open.push_back(other);
        x = tree.nodes[size_t(x)].child[size_t(k)];
      }
    }
  }
  return total;
}

// How many i < n have add[i] >= need[i], four at a time.
int count_reaching(const int* add, const int* need, size_t n) {
  typedef int Four __attribute__((vector_size(16)));
  Four count{};
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Four a, b;
    std::memcpy(&a, add + i, sizeof a);
    std::memcpy(&b, need + i, sizeof b);
    count -= (Four)(a >= b);  // a lane that holds is all ones, -1
  }
  int total = count[0] + count[1] + count[2] + count[3];
  for (; i < n; ++i)
    total += add[i] >= need[i];
  return total;
}

// The rivals q of p whose margin sign * (points of p - points of q) is at least least[q].
class MarginCount {
 public:
  MarginCount(const OutlookTree& tree, int p, int sign, std::vector<int> least)
      : tree_(tree), p_(p), sign_(sign), least_(std::move(least)) {}

  // The most rivals that meet their thresholds together in one outcome; when the search
  // ends at its budget first (settled() false), the most found in an outcome.
  bool settled() const { return settled_; }
  int most() {
    int always = 0;
    for (int q = 0; q < tree_.players; ++q) {
      if (q == p_) continue;
      const int base = sign_ * (tree_.now[size_t(p_)] - tree_.now[size_t(q)]);
      const int highest =
          base + most_of(
                     tree_, [&](int n, int leaf) { return gain(q, n, leaf); }, nullptr);
      const int lowest =
          base - most_of(
                     tree_, [&](int n, int leaf) { return -gain(q, n, leaf); }, nullptr);
      if (lowest >= least_[size_t(q)])
        ++always;
      else if (highest >= least_[size_t(q)])
        open_.push_back({q, base, lowest, least_[size_t(q)]});
    }
    if (open_.empty()) return always;
    found_ = weighed_outcomes();
    if (found_ < int(open_.size())) search_all();
    return always + found_;
  }

 private:
  struct Open {
    int rival;
    int base;    // the margin now
    int lowest;  // the least it can be
    int least;   // the threshold
  };

  int gain(int q, int n, int leaf) const {
    return sign_ * (tree_.hit(p_, n, leaf) - tree_.hit(q, n, leaf));
  }

  // How many of the open rivals meet their threshold in the outcome (and which, in `meets`).
  int met(const std::vector<int>& winner, std::vector<bool>* meets = nullptr) const {
    int count = 0;
    if (meets) meets->clear();
    for (const Open& o : open_) {
      int margin = o.base;
      for (size_t n = 0; n < tree_.nodes.size(); ++n)
        margin += gain(o.rival, int(n), winner[n]);
      const bool meets_it = margin >= o.least;
      count += meets_it;
      if (meets) meets->push_back(meets_it);
    }
    return count;
  }

  // The most met in p's own extreme outcome (at its best p keeps the most rivals behind, at
  // its worst lets the most ahead) and in outcomes that weigh the open rivals' margins
  // together, the weight of each that misses its threshold doubled each round.
  int weighed_outcomes() const {
    std::vector<int> winner;
    most_of(
        tree_, [&](int n, int leaf) { return sign_ * tree_.hit(p_, n, leaf); }, &winner);
    std::vector<bool> meets;
    int found = met(winner, &meets);
    std::vector<std::pair<int, std::vector<int>>> starts{{found, winner}};
    std::vector<int> weight(open_.size(), 1), rows(tree_.entries);
    for (int round = 0; round < kWeighedRounds && found < int(open_.size()); ++round) {
      int whole = 0;
      for (size_t i = 0; i < open_.size(); ++i) {
        if (!meets[i]) weight[i] = std::min(weight[i] * 2, kMostWeight);
        whole += weight[i];
      }
      for (size_t n = 0; n < tree_.nodes.size(); ++n)
        for (int leaf = tree_.nodes[n].lo; leaf < tree_.nodes[n].hi; ++leaf) {
          int v = whole * tree_.hit(p_, int(n), leaf);
          for (size_t i = 0; i < open_.size(); ++i)
            v -= weight[i] * tree_.hit(open_[i].rival, int(n), leaf);
          rows[tree_.entry(int(n), leaf)] = sign_ * v;
        }
      most_of(
          tree_, [&](int n, int leaf) { return rows[tree_.entry(n, leaf)]; }, &winner);
      const int here = met(winner, &meets);
      found = std::max(found, here);
      starts.emplace_back(here, winner);
    }
    // The outcomes that met the most, each bettered one game at a time.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t s = 0; s < starts.size() && s < kClimbs && found < int(open_.size()); ++s) {
      if (s > 0 && starts[s].second == starts[s - 1].second) continue;
      found = std::max(found, climb(starts[s].second));
    }
    return found;
  }

  // Betters the outcome one game at a time: a game's winner given to the other side's
  // winner (and so every game above it that the old winner won), kept when more rivals
  // meet their thresholds, or as many and the rest fall short by less. Gives the count met.
  int climb(std::vector<int> winner) const {
    const size_t r = open_.size(), nodes = tree_.nodes.size();
    std::vector<int> parent(nodes, -1);
    for (size_t n = 0; n < nodes; ++n)
      for (int c : tree_.nodes[n].child)
        if (c >= 0) parent[size_t(c)] = int(n);
    std::vector<int> margin(r), next(r);
    for (size_t i = 0; i < r; ++i) {
      margin[i] = open_[i].base;
      for (size_t n = 0; n < nodes; ++n)
        margin[i] += gain(open_[i].rival, int(n), winner[n]);
    }
    // More met first, then the least shortfall of those that miss.
    auto score = [&](const std::vector<int>& m) {
      long count = 0, short_by = 0;
      for (size_t i = 0; i < r; ++i) {
        if (m[i] >= open_[i].least)
          ++count;
        else
          short_by += open_[i].least - m[i];
      }
      return std::make_pair(count, -short_by);
    };
    auto now = score(margin);
    for (int pass = 0; pass < kClimbPasses && now.first < long(r); ++pass) {
      bool moved = false;
      for (size_t n = 0; n < nodes && now.first < long(r); ++n) {
        const OutlookNode& node = tree_.nodes[n];
        const int old_leaf = winner[n], k = tree_.side(int(n), old_leaf);
        const int other = node.child[size_t(1 - k)];
        const int new_leaf = other >= 0 ? winner[size_t(other)] : node.fixed_leaf(1 - k);
        next = margin;
        for (int x = int(n); x >= 0 && winner[size_t(x)] == old_leaf; x = parent[size_t(x)]) {
          const uint8_t* was = tree_.gains_of(x, old_leaf);
          const uint8_t* is = tree_.gains_of(x, new_leaf);
          const int mine = sign_ * (int(is[p_]) - int(was[p_]));
          for (size_t i = 0; i < r; ++i) {
            const int q = open_[i].rival;
            next[i] += mine - sign_ * (int(is[q]) - int(was[q]));
          }
        }
        const auto then = score(next);
        if (then <= now) continue;
        for (int x = int(n); x >= 0 && winner[size_t(x)] == old_leaf; x = parent[size_t(x)])
          winner[size_t(x)] = new_leaf;
        margin.swap(next);
        now = then;
        moved = true;
      }
      if (!moved) break;
    }
    return int(now.first);
  }

  // --- The branch and bound. ---

  int* with(int n, int leaf) { return &best_with_[tree_.entry(n, leaf) * open_.size()]; }
  int* worst_with(int n, int leaf) { return &worst_with_[tree_.entry(n, leaf) * open_.size()]; }
  int* best(int n) { return &best_[size_t(n) * open_.size()]; }
  int* worst(int n) { return &worst_[size_t(n) * open_.size()]; }

  // The most and the least margin over each open rival that the games of each subtree can
  // add, per winner of it and over all of them.
  void fill_tables() {
    const size_t r = open_.size();
    best_with_.assign(tree_.entries * r, 0);
    worst_with_.assign(tree_.entries * r, 0);
    best_.assign(tree_.nodes.size() * r, INT_MIN);
    worst_.assign(tree_.nodes.size() * r, INT_MAX);
    for (size_t n = 0; n < tree_.nodes.size(); ++n) {
      const OutlookNode& node = tree_.nodes[n];
      int* hi = best(int(n));
      int* lo = worst(int(n));
      for (int leaf = node.lo; leaf < node.hi; ++leaf) {
        const int k = tree_.side(int(n), leaf);
        const int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
        int* row = with(int(n), leaf);
        int* low = worst_with(int(n), leaf);
        for (size_t i = 0; i < r; ++i) {
          int v = gain(open_[i].rival, int(n), leaf), w = v;
          if (down >= 0) v += with(down, leaf)[i], w += worst_with(down, leaf)[i];
          if (other >= 0) v += best(other)[i], w += worst(other)[i];
          row[i] = v;
          low[i] = w;
          hi[i] = std::max(hi[i], v);
          lo[i] = std::min(lo[i], w);
        }
      }
    }
    least_open_.resize(r);
    for (size_t i = 0; i < r; ++i)
      least_open_[i] = open_[i].least;
    words_ = (r + 63) / 64;
    flat_.assign(tree_.nodes.size() * words_, 0);
    for (size_t n = 0; n < tree_.nodes.size(); ++n)
      for (size_t i = 0; i < r; ++i)
        if (best(int(n))[i] == worst(int(n))[i])
          flat_[n * words_ + i / 64] |= uint64_t(1) << (i % 64);
  }

  void search_all() {
    fill_tables();
    std::vector<int> hi(open_.size()), lo(open_.size()), rivals(open_.size());
    for (size_t i = 0; i < open_.size(); ++i) {
      hi[i] = lo[i] = open_[i].base;
      for (int r : tree_.roots)
        hi[i] += best(r)[i], lo[i] += worst(r)[i];
      rivals[i] = int(i);
    }
    calls_ = 0;
    const int most = best_count(tree_.roots, rivals, hi, lo, found_);
    settled_ = calls_ <= kSearchBudget;
    if (settled_) found_ = std::max(found_, most);
  }

  // What one call of the search at a depth keeps while it goes deeper: a call names its
  // subtrees and rivals to the calls below by these, so they stay put (a deque) as the
  // search goes deeper than before.
  struct Frame {
    std::vector<int> undecided, first_of, root, groups, key, next_hi, next_lo, next_open;
    std::vector<bool> matters;
    std::vector<std::vector<int>> subtrees, members;
    std::vector<std::pair<int, int>> order, trial;
  };
  Frame& frame() {
    if (frames_.size() < depth_) frames_.resize(depth_);
    return frames_[depth_ - 1];
  }

  // The most of `rivals` (indexes into open_) that meet their thresholds together over the
  // outcomes of the `open` subtrees, when that is more than `floor`; else a count no more
  // than floor. `hi`, `lo`: per open rival, the most and the least margin it can still end
  // with, given the winners named so far (read for `rivals` only).
  int best_count(const std::vector<int>& open, const std::vector<int>& rivals,
                 const std::vector<int>& hi, const std::vector<int>& lo, int floor) {
    if (++calls_ > kSearchBudget) return floor;
    ++depth_;
    const int got = count_at(open, rivals, hi, lo, floor);
    --depth_;
    return got;
  }

  int count_at(const std::vector<int>& open, const std::vector<int>& rivals,
               const std::vector<int>& hi, const std::vector<int>& lo, int floor) {
    Frame& f = frame();
    int certain = 0;
    std::vector<int>& undecided = f.undecided;
    undecided.clear();
    for (int i : rivals) {
      if (lo[size_t(i)] >= least_open_[size_t(i)])
        ++certain;
      else if (hi[size_t(i)] >= least_open_[size_t(i)])
        undecided.push_back(i);
    }
    const int possible = certain + int(undecided.size());
    if (possible <= floor || undecided.empty() || open.empty()) return possible;
    // Groups: subtrees joined by an undecided rival whose margin can change in both; a
    // subtree no undecided rival's margin changes in no longer matters.
    // Most often one rival's margin can change in every subtree, so they are one group:
    // branched on as it is.
    for (int i : undecided) {
      const size_t word = size_t(i) / 64;
      const uint64_t bit = uint64_t(1) << (i % 64);
      size_t j = 0;
      while (j < open.size() && !(flat_[size_t(open[j]) * words_ + word] & bit))
        ++j;
      if (j == open.size()) return branch(open, undecided, hi, lo, floor - certain) + certain;
    }
    // Each group is named by one of its subtrees: where a rival joins two groups, the name
    // of its first subtree's names both.
    std::vector<int>& first_of = f.first_of;
    std::vector<int>& root = f.root;
    first_of.assign(undecided.size(), -1);
    root.resize(open.size());
    for (size_t j = 0; j < open.size(); ++j)
      root[j] = int(j);
    auto find = [&](int j) { return root[size_t(j)]; };
    std::vector<bool>& matters = f.matters;
    matters.assign(open.size(), false);
    for (size_t r = 0; r < undecided.size(); ++r) {
      const size_t i = size_t(undecided[r]);
      const size_t word = i / 64;
      const uint64_t bit = uint64_t(1) << (i % 64);
      for (size_t j = 0; j < open.size(); ++j) {
        if (flat_[size_t(open[j]) * words_ + word] & bit) continue;
        matters[j] = true;
        if (first_of[r] < 0) {
          first_of[r] = int(j);
        } else if (root[j] != root[size_t(first_of[r])]) {
          const int joined = root[j], into = root[size_t(first_of[r])];
          for (int& x : root)
            if (x == joined) x = into;
        }
      }
    }
    // Or one group holds every subtree all the same.
    bool one = true;
    for (size_t j = 0; j < open.size() && one; ++j)
      one = matters[j] && find(int(j)) == find(0);
    if (one) return branch(open, undecided, hi, lo, floor - certain) + certain;
    std::vector<std::vector<int>>& subtrees = f.subtrees;
    std::vector<std::vector<int>>& members = f.members;
    if (subtrees.size() < open.size()) subtrees.resize(open.size()), members.resize(open.size());
    for (size_t j = 0; j < open.size(); ++j)
      subtrees[j].clear(), members[j].clear();
    for (size_t j = 0; j < open.size(); ++j)
      if (matters[j]) subtrees[size_t(find(int(j)))].push_back(open[j]);
    for (size_t r = 0; r < undecided.size(); ++r)
      members[size_t(find(first_of[r]))].push_back(undecided[r]);
    std::vector<int>& groups = f.groups;
    groups.clear();
    for (size_t j = 0; j < open.size(); ++j)
      if (!subtrees[j].empty()) groups.push_back(int(j));
    if (groups.size() > 1 || subtrees[size_t(groups[0])].size() < open.size()) {
      // Each group on its own: what one gains no other can lose.
      int rest = 0;
      for (int g : groups)
        rest += int(members[size_t(g)].size());
      int total = certain;
      for (int g : groups) {
        rest -= int(members[size_t(g)].size());
        const int need = floor - total - rest;  // what the group must beat
        const int got = remembered(subtrees[size_t(g)], members[size_t(g)], hi, lo, need);
        if (got <= need) return floor;
        total += got;
      }
      return total;
    }
    return branch(open, undecided, hi, lo, floor - certain) + certain;
  }

  // A group's count through the memo of groups met before: its subtrees and what each of
  // its rivals can still reach and must keep.
  int remembered(const std::vector<int>& open, const std::vector<int>& rivals,
                 const std::vector<int>& hi, const std::vector<int>& lo, int floor) {
    std::vector<int>& key = frame().key;
    key.assign(open.begin(), open.end());
    std::sort(key.begin(), key.end());
    key.push_back(-1);
    for (int i : rivals) {
      key.push_back(i);
      key.push_back(hi[size_t(i)]);
      key.push_back(lo[size_t(i)]);
    }
    auto it = memo_.find(key);
    if (it != memo_.end() && (it->second.exact || it->second.count <= floor))
      return it->second.count;
    const int got = best_count(open, rivals, hi, lo, floor);
    if (calls_ <= kSearchBudget && memo_held_ + key.size() <= kMemoLimit) {
      memo_held_ += key.size() + 8;  // and the entry's own
      memo_[key] = {got > floor ? got : floor, got > floor};
    }
    return got;
  }

  // One group: names the winner of its subtree worth the most points (the champion first),
  // each winner in turn, those that leave the most rivals able to meet their thresholds
  // first.
  int branch(const std::vector<int>& open, const std::vector<int>& rivals,
             const std::vector<int>& hi, const std::vector<int>& lo, int floor) {
    Frame& f = frame();
    // The subtree with the fewest winners that keep more than `floor` of the rivals able to
    // meet their thresholds (a forced result, or a dead end, is met at once), of those the
    // one worth the most points.
    size_t pick = 0;
    std::vector<std::pair<int, int>>& order = f.order;  // rivals still able, leaf
    std::vector<std::pair<int, int>>& trial = f.trial;
    order.clear();
    // A rival stays able with a winner when what the winner adds to its margin reaches
    // what it still needs (the subtree's own most added back). When the rivals are most of
    // the open ones, every open rival is looked at in a row, the others needing more than
    // any margin, rather than each looked up.
    const size_t r = open_.size();
    const bool dense = rivals.size() * 4 >= r;
    std::vector<int>& need = need_;
    need.assign(dense ? r : rivals.size(), kOutOfReach);
    for (size_t x = 0; x < rivals.size(); ++x) {
      const size_t i = size_t(rivals[x]);
      need[dense ? i : x] = least_open_[i] - hi[i];
    }
    std::vector<int>& need_here = need_here_;
    need_here.resize(need.size());
    for (size_t j = 0; j < open.size(); ++j) {
      const int n = open[j];
      const OutlookNode& node = tree_.nodes[size_t(n)];
      const int* drop = best(n);
      if (dense) {
        for (size_t i = 0; i < r; ++i)
          need_here[i] = need[i] + drop[i];
      } else {
        for (size_t x = 0; x < rivals.size(); ++x)
          need_here[x] = need[x] + drop[rivals[size_t(x)]];
      }
      trial.clear();
      for (int leaf = node.lo; leaf < node.hi; ++leaf) {
        const int* add = with(n, leaf);
        int able = 0;
        if (dense) {
          able = count_reaching(add, need_here.data(), r);
        } else {
          for (size_t x = 0; x < rivals.size(); ++x)
            able += add[rivals[x]] >= need_here[x];
        }
        if (able > floor) trial.emplace_back(able, leaf);
      }
      if (trial.empty()) return floor;
      const bool fewer = j == 0 || trial.size() < order.size() ||
                         (trial.size() == order.size() &&
                          tree_.nodes[size_t(n)].points > tree_.nodes[size_t(open[pick])].points);
      if (fewer) {
        pick = j;
        order.swap(trial);
      }
    }
    const int n = open[pick];
    const int* drop = best(n);
    const int* drop_low = worst(n);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    int found = floor;
    // Only the rivals' own entries are read below.
    std::vector<int>& next_hi = f.next_hi;
    std::vector<int>& next_lo = f.next_lo;
    next_hi.resize(hi.size());
    next_lo.resize(lo.size());
    std::vector<int>& next_open = f.next_open;
    for (const auto& [able, leaf] : order) {
      if (able <= found || calls_ > kSearchBudget) break;
      const int* add = with(n, leaf);
      const int* add_low = worst_with(n, leaf);
      for (int i : rivals) {
        next_hi[size_t(i)] = hi[size_t(i)] - drop[i] + add[i];
        next_lo[size_t(i)] = lo[size_t(i)] - drop_low[i] + add_low[i];
      }
      next_open.clear();
      for (size_t j = 0; j < open.size(); ++j)
        if (j != pick) next_open.push_back(open[j]);
      // The subtrees left hanging off the winner's way up.
      for (int x = n; x >= 0;) {
        const int k = tree_.side(x, leaf);
        const int other = tree_.nodes[size_t(x)].child[size_t(1 - k)];
        if (other >= 0) next_open.push_back(other);
        x = tree_.nodes[size_t(x)].child[size_t(k)];
      }
      found = std::max(found, best_count(next_open, rivals, next_hi, next_lo, found));
    }
    return found;
  }

  const OutlookTree& tree_;
  const int p_;
  const int sign_;
  const std::vector<int> least_;
  std::vector<Open> open_;  // the rivals that meet it in some outcomes, not in all
  int found_ = 0;           // the most of them met together in an outcome found
  long calls_ = 0;
  bool settled_ = true;
  struct Known {
    int count;   // the group's count, or a bound above it
    bool exact;  // whether it is the count itself
  };
  struct KeyHash {
    size_t operator()(const std::vector<int>& key) const {
      uint64_t h = 0x9e3779b97f4a7c15ULL;
      for (int v : key)
        h = (h ^ uint64_t(uint32_t(v))) * 0x100000001b3ULL + (h >> 29);
      return size_t(h);
    }
  };
  std::unordered_map<std::vector<int>, Known, KeyHash> memo_;
  size_t memo_held_ = 0;
  std::vector<int> best_with_, worst_with_, best_, worst_;  // [entry or node][open rival]
  std::vector<int> need_, need_here_;  // branch's scratch, filled before it goes deeper
  std::vector<int> least_open_;        // per open rival, its threshold
  size_t words_ = 0;                   // of flat_ per node
  std::vector<uint64_t> flat_;  // per node, a bit per open rival whose margin it cannot change
  std::deque<Frame> frames_;    // per depth of the search
  size_t depth_ = 0;
};

}  // namespace

PlaceRange place_range(const OutlookTree& tree, int p, const std::vector<int>& order, bool first) {
  // p stands behind q when q has more points, or as many and comes first in the order.
  std::vector<int> held(size_t(tree.players), 0), ahead(size_t(tree.players), 1);
  if (!order.empty())
    for (int q = 0; q < tree.players; ++q)
      if (order[size_t(q)] < order[size_t(p)]) held[size_t(q)] = 1, ahead[size_t(q)] = 0;
  PlaceRange range;
  const int rivals = tree.players - 1;
  if (first && order.empty()) {
    range.best = 1;
  } else {
    MarginCount behind(tree, p, 1, held);
    range.best = 1 + rivals - behind.most();
    range.best_settled = behind.settled();
  }
  MarginCount before(tree, p, -1, ahead);
  range.worst = 1 + before.most();
  range.worst_settled = before.settled();
  return range;
}

}  // namespace brackivo
