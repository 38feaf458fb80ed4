// Branch and bound from the top of the bracket down. An outcome is built by naming the
// winner of an open subtree (its champion first), which settles every game on that team's
// way up and leaves the games hanging off that way open. A subtree meets the rest of the
// bracket only through its winner, so for every rival the best margin a still-open subtree
// can add is known in advance (one pass over the tree); the sum over the open subtrees
// bounds each rival's final margin, and a branch stops as soon as one rival's bound says
// the player cannot stay ahead of that rival.
#include "core/outlook_search.h"

#include <algorithm>
#include <climits>

namespace brackivo {

namespace {

// A margin no rival can reach, for the player's own column.
constexpr int kUnbounded = 1 << 20;

class FirstPlaceSearch {
 public:
  FirstPlaceSearch(const OutlookTree& tree, int p)
      : tree_(tree), p_(p), rivals_(size_t(tree.players)) {
    best_with_.assign(tree.entries * rivals_, 0);
    best_.assign(tree.nodes.size() * rivals_, INT_MIN);
    // best_with_(n, leaf, q): the largest margin of p over q that the games of subtree n can
    // add when leaf wins it; best_(n, q) the largest over its leaves.
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
      const OutlookNode& node = tree.nodes[n];
      for (int leaf = node.lo; leaf < node.hi; ++leaf) {
        int k = tree.side(int(n), leaf);
        int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
        int* row = with(int(n), leaf);
        int mine = tree.hit(p, int(n), leaf);
        for (size_t q = 0; q < rivals_; ++q) {
          int v = mine - tree.hit(int(q), int(n), leaf);
          if (down >= 0) v += with(down, leaf)[q];
          if (other >= 0) v += best(other)[q];
          row[q] = v;
          best(int(n))[q] = std::max(best(int(n))[q], v);
        }
      }
    }
  }

  // Whether an outcome leaves p at least `needed` points ahead of every rival.
  bool run(int needed, std::vector<int>& winner) {
    needed_ = needed;
    winner_.assign(tree_.nodes.size(), -1);
    std::vector<int> bound(rivals_);
    for (size_t q = 0; q < rivals_; ++q) {
      bound[q] = tree_.now[size_t(p_)] - tree_.now[q];
      for (int r : tree_.roots)
        bound[q] += best(r)[q];
    }
    bound[size_t(p_)] = kUnbounded;
    if (*std::min_element(bound.begin(), bound.end()) < needed_) return false;
    if (!search(tree_.roots, bound)) return false;
    winner = winner_;
    return true;
  }

 private:
  int* with(int n, int leaf) { return &best_with_[tree_.entry(n, leaf) * rivals_]; }
  int* best(int n) { return &best_[size_t(n) * rivals_]; }

  bool search(const std::vector<int>& open, const std::vector<int>& bound) {
    if (open.empty()) return true;
    // The open subtree worth the most points first: it constrains the most.
    size_t pick = 0;
    for (size_t i = 1; i < open.size(); ++i)
      if (tree_.nodes[size_t(open[i])].points > tree_.nodes[size_t(open[pick])].points) pick = i;
    const int n = open[pick];
    const OutlookNode& node = tree_.nodes[size_t(n)];

    struct Candidate {
      int leaf;
      int worst;  // the smallest bound over the rivals once leaf wins n
      int mine;   // p's own points on leaf's way up
    };
    std::vector<Candidate> candidates;
    const int* drop = best(n);
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      const int* add = with(n, leaf);
      int worst = INT_MAX;
      for (size_t q = 0; q < rivals_; ++q)
        if (q != size_t(p_)) worst = std::min(worst, bound[q] - drop[q] + add[q]);
      if (worst < needed_) continue;
      int mine = 0;
      for (int x = n; x >= 0; x = tree_.nodes[size_t(x)].child[size_t(tree_.side(x, leaf))])
        mine += tree_.hit(p_, x, leaf);
      candidates.push_back({leaf, worst, mine});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                       return a.worst != b.worst ? a.worst > b.worst : a.mine > b.mine;
                     });

    std::vector<int> next_bound(rivals_);
    for (const Candidate& c : candidates) {
      const int* add = with(n, c.leaf);
      for (size_t q = 0; q < rivals_; ++q)
        next_bound[q] = bound[q] - drop[q] + add[q];
      next_bound[size_t(p_)] = kUnbounded;
      std::vector<int> next_open;
      next_open.reserve(open.size() + 6);
      for (size_t i = 0; i < open.size(); ++i)
        if (i != pick) next_open.push_back(open[i]);
      for (int x = n; x >= 0;) {
        winner_[size_t(x)] = c.leaf;
        int k = tree_.side(x, c.leaf);
        int other = tree_.nodes[size_t(x)].child[size_t(1 - k)];
        if (other >= 0) next_open.push_back(other);
        x = tree_.nodes[size_t(x)].child[size_t(k)];
      }
      if (search(next_open, next_bound)) return true;
    }
    return false;
  }

  const OutlookTree& tree_;
  const int p_;
  const size_t rivals_;
  std::vector<int> best_with_;
  std::vector<int> best_;
  std::vector<int> winner_;
  int needed_ = 0;
};

}  // namespace

int max_possible_points(const OutlookTree& tree, int p) {
  // best[entry(n, leaf)]: the most points the games of subtree n give p when leaf wins it.
  std::vector<int> best(tree.entries), top(tree.nodes.size(), 0);
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      int k = tree.side(int(n), leaf);
      int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
      int v = tree.hit(p, int(n), leaf);
      if (down >= 0) v += best[tree.entry(down, leaf)];
      if (other >= 0) v += top[size_t(other)];
      best[tree.entry(int(n), leaf)] = v;
      top[n] = std::max(top[n], v);
    }
  }
  int total = tree.now[size_t(p)];
  for (int r : tree.roots)
    total += top[size_t(r)];
  return total;
}

FirstPlaceFinding find_first_place(const OutlookTree& tree, int p) {
  FirstPlaceSearch search(tree, p);
  FirstPlaceFinding found;
  if (search.run(1, found.winner))
    found.first_place = FirstPlace::kAlone;
  else if (search.run(0, found.winner))
    found.first_place = FirstPlace::kShared;
  return found;
}

}  // namespace brackivo
