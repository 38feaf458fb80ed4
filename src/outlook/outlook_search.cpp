// Branch and bound from the top of the bracket down. An outcome is built by naming the
// winner of an open subtree (its champion first), which settles every game on that team's
// way up and leaves the games hanging off that way open. A subtree meets the rest of the
// bracket only through its winner, so for every rival the best and the worst margin a
// still-open subtree can add are known in advance (one pass over the tree); the sum of the
// best over the open subtrees bounds each rival's final margin, and a branch stops as soon
// as one rival's bound says the player cannot stay ahead of that rival.
//
// Where most players copy one bracket, the rivals that still matter differ from the player
// in a few small games only, and the same dead end would be met again under every way the
// big games can go. So each branch first drops the rivals already beaten whatever happens,
// then splits the open subtrees into groups that no remaining rival spans: each group is
// searched on its own, and a group that fails is remembered by its subtrees and what its
// rivals still need, so that it fails at once when it comes back. Of the open subtrees the
// one with the fewest candidate winners is named first: a forced result, or a dead end, is
// met at once. A search that still branches past a budget is handed to the integer
// programme (outlook_model), which settles those in a millisecond or two: its linear
// bounds see the rivals together, where each rival's bound here sees one.
#include "outlook/outlook_search.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_set>

#include "outlook/outlook_model.h"

namespace brackivo {

namespace {

// A margin no rival can reach, for the player's own column.
constexpr int kUnbounded = 1 << 20;
// In the tables: a leaf that cannot win the node (a result ruled out below).
constexpr int kNever = INT_MIN / 4;
// Failed groups remembered per search at most.
constexpr size_t kMemoLimit = size_t(1) << 20;
// Branches a search may take before the integer programme is asked instead (the first
// round; the budget grows each round).
constexpr long kSearchBudget = 300;

struct KeyHash {
  size_t operator()(const std::vector<int>& key) const {
    uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (int v : key)
      h = (h ^ uint64_t(uint32_t(v))) * 0x100000001b3ULL + (h >> 29);
    return size_t(h);
  }
};

}  // namespace

class FirstPlaceSearch {
 public:
  // `who`: p and the rivals that can still come within a point of p (the others never
  // matter); the tables are kept for them only.
  FirstPlaceSearch(const OutlookTree& tree, int p, std::vector<int> who)
      : tree_(tree),
        p_(p),
        who_(std::move(who)),
        self_(size_t(std::find(who_.begin(), who_.end(), p) - who_.begin())),
        rivals_(who_.size()),
        stride_(rivals_),
        parent_(tree.nodes.size(), -1) {
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int c : tree.nodes[n].child)
        if (c >= 0) parent_[size_t(c)] = int(n);
    margin_.resize(tree.entries * stride_);
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf)
        fill_margins(int(n), leaf, 0);
    zero_.assign(stride_, 0);
    best_with_.assign(tree.entries * stride_, 0);
    worst_with_.assign(tree.entries * stride_, 0);
    best_.assign(tree.nodes.size() * stride_, 0);
    worst_.assign(tree.nodes.size() * stride_, 0);
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      fill(int(n));
  }

  // Keeps the tables for these players too, as they stand with the result ruled out now.
  void add_rivals(const std::vector<int>& more) {
    const size_t first = rivals_;
    if (rivals_ + more.size() > stride_) {
      const size_t stride = std::max(rivals_ + more.size(), 2 * stride_);
      for (std::vector<int>* table : {&margin_, &best_with_, &worst_with_, &best_, &worst_}) {
        std::vector<int> wider(table->size() / stride_ * stride, 0);
        for (size_t row = 0; row < table->size() / stride_; ++row)
          std::copy_n(table->begin() + long(row * stride_), rivals_,
                      wider.begin() + long(row * stride));
        table->swap(wider);
      }
      stride_ = stride;
      zero_.assign(stride_, 0);
    }
    who_.insert(who_.end(), more.begin(), more.end());
    rivals_ = who_.size();
    for (size_t n = 0; n < tree_.nodes.size(); ++n) {
      for (int leaf = tree_.nodes[n].lo; leaf < tree_.nodes[n].hi; ++leaf)
        fill_margins(int(n), leaf, first);
      fill(int(n), first);
    }
  }

  // Rules out (node, leaf) until the next call; {-1, -1} rules out nothing. Only the way
  // up from the node ruled out changes: the part of the last way that the new one does not
  // share is filled again as it was, then the new way as it is now.
  void rule_out(RuledOut without) {
    if (without.node == without_.node && without.leaf == without_.leaf) return;
    std::vector<bool> on_way(tree_.nodes.size(), false);
    for (int n = without.node; n >= 0; n = parent_[size_t(n)])
      on_way[size_t(n)] = true;
    without_ = {};
    for (int n = last_way_; n >= 0 && !on_way[size_t(n)]; n = parent_[size_t(n)])
      fill(n);
    without_ = without;
    last_way_ = without.node;
    for (int n = without.node; n >= 0; n = parent_[size_t(n)])
      fill(n);
  }

  // Whether an outcome leaves p at least `needed` points ahead of every rival. The integer
  // programme sees every player, or with `narrow` only those the tables are kept for.
  bool run(int needed, std::vector<int>& winner, bool narrow = false) {
    needed_ = needed;
    failed_.clear();
    winner_.assign(tree_.nodes.size(), -1);
    std::vector<int> bound(rivals_);
    for (size_t q = 0; q < rivals_; ++q) {
      bound[q] = tree_.now[size_t(p_)] - tree_.now[size_t(who_[q])];
      for (int r : tree_.roots)
        bound[q] += best(r)[q];
    }
    bound[self_] = kUnbounded;
    if (*std::min_element(bound.begin(), bound.end()) < needed_) return false;
    // The search and the integer programme (branching both ways) in turn, each with a
    // budget that grows each round, until one of them settles it: each kind of pool has
    // its own fastest way, and none of them takes much longer than that.
    for (long budget = kSearchBudget, milliseconds = 20;; budget *= 8, milliseconds *= 4) {
      budget_ = budget;
      calls_ = 0;
      if (solve(tree_.roots, bound)) {
        winner = winner_;
        return true;
      }
      if (calls_ <= budget_) return false;
      for (ModelBranching branching :
           {ModelBranching::kSmallGamesFirst, ModelBranching::kEstimated}) {
        switch (solve_first_place_model(tree_, p_, needed_, without_, winner, branching,
                                        int(milliseconds), narrow ? &who_ : nullptr)) {
          case ModelAnswer::kFound:
            return true;
          case ModelAnswer::kNone:
            return false;
          case ModelAnswer::kUnsettled:
          case ModelAnswer::kFailed:  // the search goes on alone, with a larger budget
            break;
        }
      }
    }
  }

 private:
  int* with(int n, int leaf) { return &best_with_[tree_.entry(n, leaf) * stride_]; }
  const int* margin(int n, int leaf) const { return &margin_[tree_.entry(n, leaf) * stride_]; }
  int* worst_with(int n, int leaf) { return &worst_with_[tree_.entry(n, leaf) * stride_]; }
  int* best(int n) { return &best_[size_t(n) * stride_]; }
  int* worst(int n) { return &worst_[size_t(n) * stride_]; }

  // What the result alone adds to p's margin over the rivals from `first` on.
  void fill_margins(int n, int leaf, size_t first) {
    const int mine = tree_.hit(p_, n, leaf);
    const uint8_t* theirs = tree_.gains_of(n, leaf);
    int* row = &margin_[tree_.entry(n, leaf) * stride_];
    for (size_t q = first; q < rivals_; ++q)
      row[q] = mine - theirs[who_[q]];
  }
  bool allowed(int n, int leaf) { return with(n, leaf)[0] != kNever; }

  // best_with_(n, leaf, q): the largest margin of p over q that the games of subtree n can
  // add when leaf wins it (kNever when leaf cannot); best_(n, q) the largest over its
  // leaves; worst_with_ and worst_ the smallest.
  // (The rivals from `first` on.)
  void fill(int n, size_t first = 0) {
    const OutlookNode& node = tree_.nodes[size_t(n)];
    int* hi = best(n);
    int* lo = worst(n);
    std::fill(hi + first, hi + rivals_, INT_MIN);
    std::fill(lo + first, lo + rivals_, INT_MAX);
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      int k = tree_.side(n, leaf);
      int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
      int* row = with(n, leaf);
      int* low = worst_with(n, leaf);
      if ((n == without_.node && leaf == without_.leaf) || (down >= 0 && !allowed(down, leaf))) {
        std::fill(row + first, row + rivals_, kNever);
        std::fill(low + first, low + rivals_, kNever);
        continue;
      }
      // Rows of zeros stand in for a side without games below.
      const int* gain = margin(n, leaf);
      const int* up = down >= 0 ? with(down, leaf) : zero_.data();
      const int* up_low = down >= 0 ? worst_with(down, leaf) : zero_.data();
      const int* off = other >= 0 ? best(other) : zero_.data();
      const int* off_low = other >= 0 ? worst(other) : zero_.data();
      for (size_t q = first; q < rivals_; ++q) {
        const int v = gain[q] + up[q] + off[q];
        const int w = gain[q] + up_low[q] + off_low[q];
        row[q] = v;
        low[q] = w;
        hi[q] = std::max(hi[q], v);
        lo[q] = std::min(lo[q], w);
      }
    }
  }

  // p's own points on leaf's way up from the bottom of subtree n.
  int mine(int n, int leaf) const {
    int points = 0;
    for (int x = n; x >= 0; x = tree_.nodes[size_t(x)].child[size_t(tree_.side(x, leaf))])
      points += tree_.hit(p_, x, leaf);
    return points;
  }

  // Names leaf the winner of subtree n: the games on its way up, and returns the subtrees
  // left hanging off that way.
  void settle_way(int n, int leaf, std::vector<int>& hanging) {
    for (int x = n; x >= 0;) {
      winner_[size_t(x)] = leaf;
      int k = tree_.side(x, leaf);
      int other = tree_.nodes[size_t(x)].child[size_t(1 - k)];
      if (other >= 0) hanging.push_back(other);
      x = tree_.nodes[size_t(x)].child[size_t(k)];
    }
  }

  // Any outcome of subtree n: the rivals' margins no longer matter there. p's own picks
  // first, so that the outcome shown reads like the player's bracket.
  void settle_freely(int n) {
    const OutlookNode& node = tree_.nodes[size_t(n)];
    int pick = -1, points = -1;
    for (int leaf = node.lo; leaf < node.hi; ++leaf)
      if (allowed(n, leaf) && mine(n, leaf) > points) pick = leaf, points = mine(n, leaf);
    std::vector<int> hanging;
    settle_way(n, pick, hanging);
    for (int h : hanging)
      settle_freely(h);
  }

  // The open subtrees, searched in groups that no rival still in the race spans.
  bool solve(const std::vector<int>& open, const std::vector<int>& bound) {
    if (open.empty()) return true;
    if (++calls_ > budget_) return false;
    // A rival is out of the race when even the worst of every open subtree keeps p ahead.
    std::vector<int> lowest = bound;
    for (int h : open) {
      const int* hi = best(h);
      const int* lo = worst(h);
      for (size_t q = 0; q < rivals_; ++q)
        lowest[q] -= hi[q] - lo[q];
    }
    std::vector<int> racing;
    for (size_t q = 0; q < rivals_; ++q)
      if (q != self_ && lowest[q] < needed_) racing.push_back(int(q));
    // Groups: subtrees joined by a racing rival whose margin can change in both.
    std::vector<int> group(open.size());
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](int i) {
      while (group[size_t(i)] != i)
        i = group[size_t(i)] = group[size_t(group[size_t(i)])];
      return i;
    };
    std::vector<int> first_of(racing.size(), -1);  // per racing rival, a subtree it spans
    for (size_t r = 0; r < racing.size(); ++r) {
      const size_t q = size_t(racing[r]);
      for (size_t i = 0; i < open.size(); ++i) {
        if (best(open[i])[q] == worst(open[i])[q]) continue;
        if (first_of[r] < 0)
          first_of[r] = int(i);
        else
          group[size_t(root(int(i)))] = root(first_of[r]);
      }
    }
    std::vector<std::vector<int>> members(open.size()), rivals_of(open.size());
    std::vector<bool> contested(open.size(), false);
    for (size_t r = 0; r < racing.size(); ++r)
      if (first_of[r] >= 0) {
        int g = root(first_of[r]);
        contested[size_t(g)] = true;
        rivals_of[size_t(g)].push_back(racing[r]);
      }
    for (size_t i = 0; i < open.size(); ++i)
      members[size_t(root(int(i)))].push_back(open[i]);
    for (size_t g = 0; g < open.size(); ++g) {
      if (members[g].empty()) continue;
      if (!contested[g]) {
        for (int h : members[g])
          settle_freely(h);
        continue;
      }
      // A group is known by its subtrees and by what each of its rivals can still reach.
      std::vector<int> key = members[g];
      std::sort(key.begin(), key.end());
      key.push_back(-1);
      for (int q : rivals_of[g]) {
        key.push_back(q);
        key.push_back(bound[size_t(q)]);
      }
      if (failed_.count(key)) return false;
      if (!branch(members[g], bound)) {
        if (calls_ <= budget_ && failed_.size() < kMemoLimit) failed_.insert(std::move(key));
        return false;
      }
    }
    return true;
  }

  // The candidates for the winner of open subtree n: the leaves that keep every rival's
  // bound, most room first.
  struct Candidate {
    int leaf;
    int worst;  // the smallest bound over the rivals once leaf wins n
    int mine;   // p's own points on leaf's way up
  };
  void candidates_of(int n, const std::vector<int>& bound, std::vector<Candidate>& out) {
    out.clear();
    const OutlookNode& node = tree_.nodes[size_t(n)];
    const int* drop = best(n);
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      if (!allowed(n, leaf)) continue;
      const int* add = with(n, leaf);
      int worst = INT_MAX;
      for (size_t q = 0; q < self_; ++q)
        worst = std::min(worst, bound[q] - drop[q] + add[q]);
      for (size_t q = self_ + 1; q < rivals_; ++q)
        worst = std::min(worst, bound[q] - drop[q] + add[q]);
      if (worst < needed_) continue;
      out.push_back({leaf, worst, mine(n, leaf)});
    }
  }

  // Names the winner of one of the group's subtrees, each candidate in turn: the subtree
  // with the fewest candidates (a forced result, or a dead end, is found at once), of those
  // the one worth the most points.
  bool branch(const std::vector<int>& open, const std::vector<int>& bound) {
    size_t pick = 0;
    std::vector<Candidate> candidates, trial;
    for (size_t i = 0; i < open.size(); ++i) {
      candidates_of(open[i], bound, trial);
      if (trial.empty()) return false;
      const bool fewer =
          i == 0 || trial.size() < candidates.size() ||
          (trial.size() == candidates.size() &&
           tree_.nodes[size_t(open[i])].points > tree_.nodes[size_t(open[pick])].points);
      if (fewer) {
        pick = i;
        candidates.swap(trial);
      }
    }
    const int n = open[pick];
    const int* drop = best(n);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                       return a.worst != b.worst ? a.worst > b.worst : a.mine > b.mine;
                     });

    std::vector<int> next_bound(rivals_);
    for (const Candidate& c : candidates) {
      const int* add = with(n, c.leaf);
      for (size_t q = 0; q < rivals_; ++q)
        next_bound[q] = bound[q] - drop[q] + add[q];
      next_bound[self_] = kUnbounded;
      std::vector<int> next_open;
      next_open.reserve(open.size() + 6);
      for (size_t i = 0; i < open.size(); ++i)
        if (i != pick) next_open.push_back(open[i]);
      settle_way(n, c.leaf, next_open);
      if (solve(next_open, next_bound)) return true;
    }
    return false;
  }

  const OutlookTree& tree_;
  const int p_;
  std::vector<int> who_;  // the players the tables are kept for, by their index there
  const size_t self_;     // p's index among them
  size_t rivals_;
  size_t stride_;  // the tables' rows are so long, rivals_ of it used
  std::vector<int> parent_;
  std::vector<int> margin_;  // per entry and rival, what the result alone adds
  std::vector<int> zero_;
  std::vector<int> best_with_, worst_with_;
  std::vector<int> best_, worst_;
  RuledOut without_;
  int last_way_ = -1;  // the node the tables' ruled-out result was last at, -1 none
  std::vector<int> winner_;
  int needed_ = 0;
  long calls_ = 0;
  long budget_ = kSearchBudget;
  std::unordered_set<std::vector<int>, KeyHash> failed_;
};

int max_possible_points(const OutlookTree& tree, int p) {
  return tree.most[size_t(p)];
}

// Most questions are settled by an outcome near p's own bracket (every player can still
// win alone early on, or a lost game changes nothing): such a probe costs one pass over the
// players, where the search's tables cost one per rival and team; the search is made only
// for the questions a probe leaves open.
FirstPlaceFinder::FirstPlaceFinder(const OutlookTree& tree, int p)
    : tree_(tree), p_(p), parent_(tree.nodes.size(), -1) {
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (int c : tree.nodes[n].child)
      if (c >= 0) parent_[size_t(c)] = int(n);
  // The most points per node and leaf (as max_possible_points), then its winners top down.
  std::vector<int> best(tree.entries), top(tree.nodes.size(), 0), top_leaf(tree.nodes.size());
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    top[n] = -1;
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      int k = tree.side(int(n), leaf);
      int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
      int v = tree.hit(p, int(n), leaf);
      if (down >= 0) v += best[tree.entry(down, leaf)];
      if (other >= 0) v += top[size_t(other)];
      best[tree.entry(int(n), leaf)] = v;
      if (v > top[n]) top[n] = v, top_leaf[n] = leaf;
    }
  }
  own_.assign(tree.nodes.size(), -1);
  std::vector<int> open = tree.roots;
  while (!open.empty()) {
    int n = open.back();
    open.pop_back();
    const int leaf = top_leaf[size_t(n)];
    for (int x = n; x >= 0;) {
      own_[size_t(x)] = leaf;
      const int k = tree.side(x, leaf);
      const int other = tree.nodes[size_t(x)].child[size_t(1 - k)];
      if (other >= 0) open.push_back(other);
      x = tree.nodes[size_t(x)].child[size_t(k)];
    }
  }
  least_ = tree.now[size_t(p)];
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    int fewest = INT_MAX;
    for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf)
      fewest = std::min(fewest, tree.hit(p, int(n), leaf));
    least_ += fewest;
  }
  scores_ = tree.now;
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const uint8_t* gains = tree.gains_of(int(n), own_[n]);
    for (size_t q = 0; q < scores_.size(); ++q)
      scores_[q] += gains[q];
  }
}

FirstPlaceFinder::~FirstPlaceFinder() = default;

FirstPlaceFinder::Probe FirstPlaceFinder::probe(RuledOut without, int needed,
                                                std::vector<int>& winner) {
  std::vector<int> changed;  // nodes whose winner differs from own_
  winner = own_;
  if (without.node >= 0 && own_[size_t(without.node)] == without.leaf) {
    const int n = without.node;
    const OutlookNode& node = tree_.nodes[size_t(n)];
    const int k = 1 - tree_.side(n, without.leaf);
    const int other = node.child[size_t(k)];
    const int instead = other >= 0 ? own_[size_t(other)] : node.fixed_leaf(k);
    for (int x = n; x >= 0 && own_[size_t(x)] == without.leaf; x = parent_[size_t(x)]) {
      winner[size_t(x)] = instead;
      changed.push_back(x);
    }
  }
  std::vector<int> scores = scores_;
  for (int x : changed) {
    const uint8_t* gains = tree_.gains_of(x, winner[size_t(x)]);
    const uint8_t* lost = tree_.gains_of(x, own_[size_t(x)]);
    for (size_t q = 0; q < scores.size(); ++q)
      scores[q] += int(gains[q]) - int(lost[q]);
  }
  // The rivals that keep p from it, the highest first: the likeliest to outscore p in
  // every outcome.
  std::vector<std::pair<int, int>> ahead;  // points, rival
  for (int q = 0; q < tree_.players; ++q)
    if (q != p_ && scores[size_t(p_)] - scores[size_t(q)] < needed)
      ahead.emplace_back(scores[size_t(q)], q);
  if (ahead.empty()) return Probe::kYes;
  constexpr size_t kTried = 3;
  const size_t tried = std::min(kTried, ahead.size());
  std::partial_sort(ahead.begin(), ahead.begin() + long(tried), ahead.end(),
                    [](auto a, auto b) { return a.first > b.first; });
  for (size_t i = 0; i < tried; ++i)
    if (best_margin(ahead[i].second, without) < needed) return Probe::kNo;
  return Probe::kOpen;
}

int FirstPlaceFinder::best_margin(int q, RuledOut without) const {
  std::vector<int> with(tree_.entries), top(tree_.nodes.size());
  for (size_t n = 0; n < tree_.nodes.size(); ++n) {
    const OutlookNode& node = tree_.nodes[n];
    top[n] = kNever;
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      const int k = tree_.side(int(n), leaf);
      const int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
      int& v = with[tree_.entry(int(n), leaf)];
      if ((int(n) == without.node && leaf == without.leaf) ||
          (down >= 0 && with[tree_.entry(down, leaf)] == kNever)) {
        v = kNever;
        continue;
      }
      v = tree_.hit(p_, int(n), leaf) - tree_.hit(q, int(n), leaf);
      if (down >= 0) v += with[tree_.entry(down, leaf)];
      if (other >= 0) v += top[size_t(other)];
      top[n] = std::max(top[n], v);
    }
  }
  int margin = tree_.now[size_t(p_)] - tree_.now[size_t(q)];
  for (int r : tree_.roots)
    margin += top[size_t(r)];
  return margin;
}

bool FirstPlaceFinder::run(RuledOut without, int needed, std::vector<int>& winner) {
  switch (probe(without, needed, winner)) {
    case Probe::kYes:
      return true;
    case Probe::kNo:
      return false;
    case Probe::kOpen:
      break;
  }
  if (without.node >= 0) return run_narrow(without, needed, winner);
  if (!search_) {
    // A rival whose most points stay more than a point below the fewest p can end with
    // is left out of the search; one whose fewest points are above p's most puts p out.
    const std::vector<int>& most = tree_.most;
    std::vector<int> who;
    for (int q = 0; q < tree_.players; ++q)
      if (q == p_ || most[size_t(q)] >= least_ - 1) who.push_back(q);
    search_ = std::make_unique<FirstPlaceSearch>(tree_, p_, std::move(who));
  }
  search_->rule_out(without);
  return search_->run(needed, winner);
}

bool FirstPlaceFinder::run_narrow(RuledOut without, int needed, std::vector<int>& winner) {
  if (!narrow_) narrow_ = std::make_unique<FirstPlaceSearch>(tree_, p_, std::vector<int>{p_});
  narrow_->rule_out(without);
  std::vector<int> scores, spoiling;
  for (;;) {
    if (!narrow_->run(needed, winner, true)) return false;  // not even against these
    scores = tree_.now;
    for (size_t n = 0; n < tree_.nodes.size(); ++n) {
      const uint8_t* gains = tree_.gains_of(int(n), winner[n]);
      for (size_t q = 0; q < scores.size(); ++q)
        scores[q] += gains[q];
    }
    spoiling.clear();
    for (size_t q = 0; q < scores.size(); ++q)
      if (int(q) != p_ && scores[size_t(p_)] - scores[q] < needed) spoiling.push_back(int(q));
    if (spoiling.empty()) return true;
    narrow_->add_rivals(spoiling);
  }
}

FirstPlaceFinding FirstPlaceFinder::find(RuledOut without) {
  FirstPlaceFinding found;
  // Nothing ruled out, the outcome found is the one shown, so it comes from the whole
  // search; that p cannot even share first is most often shown sooner by the narrow one.
  if (without.node < 0 && probe(without, 0, found.winner) == Probe::kOpen &&
      !run_narrow(without, 0, found.winner))
    return found;
  if (run(without, 1, found.winner))
    found.first_place = FirstPlace::kAlone;
  else if (run(without, 0, found.winner))
    found.first_place = FirstPlace::kShared;
  return found;
}

bool FirstPlaceFinder::can_share_first(RuledOut without, std::vector<int>& winner) {
  return run(without, 0, winner);
}

}  // namespace brackivo
