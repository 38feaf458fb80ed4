// Solved by branch and cut (outlook/integer_programme.h): its linear bounds see what no
// rival's bound alone does, as when many rivals each differ from the player in a game or two.
#include "outlook/outlook_model.h"

#include "outlook/integer_programme.h"

namespace brackivo {

ModelAnswer solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                                    std::vector<int>& winner, ModelBranching branching,
                                    int milliseconds) {
  IntegerProgramme programme;
  programme.columns = int(tree.entries);
  if (without.node >= 0 && size_t(without.node) < tree.nodes.size() &&
      without.leaf >= tree.nodes[size_t(without.node)].lo &&
      without.leaf < tree.nodes[size_t(without.node)].hi)
    programme.held_at_zero.push_back(int(tree.entry(without.node, without.leaf)));
  auto add_row = [&](IntegerProgramme::Row row) {
    programme.rows.push_back(row);
    return int(programme.rows.size()) - 1;
  };
  auto put = [&](int row, int column, double value) {
    programme.terms.push_back({row, column, value});
  };
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    // One winner.
    int row = add_row({true, true, 1, 1});
    for (int leaf = node.lo; leaf < node.hi; ++leaf)
      put(row, int(tree.entry(int(n), leaf)), 1);
    // Who wins here won the game below on its side.
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      const int down = node.child[size_t(tree.side(int(n), leaf))];
      if (down < 0) continue;
      row = add_row({false, true, 0, 0});
      put(row, int(tree.entry(int(n), leaf)), 1);
      put(row, int(tree.entry(down, leaf)), -1);
    }
  }
  for (int q = 0; q < tree.players; ++q) {
    if (q == p) continue;
    const double least = needed - (tree.now[size_t(p)] - tree.now[size_t(q)]);
    const size_t first = programme.terms.size();
    const int row = int(programme.rows.size());
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
        const int margin = tree.hit(p, int(n), leaf) - tree.hit(q, int(n), leaf);
        if (margin != 0) put(row, int(tree.entry(int(n), leaf)), margin);
      }
    // Ahead of this rival whatever happens: no row needed.
    if (programme.terms.size() == first && least <= 0) continue;
    add_row({true, false, least, 0});
  }
  // The columns stand children before parents: branching on the first fractional one
  // settles the small games first, where rivals that differ from the player in a game or
  // two meet (on the slowest pools found, 30 times faster than the solver's own estimate;
  // on others the estimate wins, so the caller tries both).
  programme.first_fractional = branching == ModelBranching::kSmallGamesFirst;
  programme.milliseconds = milliseconds;
  const IntegerSolution solution = solve_integer_programme(programme);
  if (solution.status == IntegerSolution::kNone) return ModelAnswer::kNone;
  if (solution.status != IntegerSolution::kFound) return ModelAnswer::kUnsettled;
  winner.assign(tree.nodes.size(), -1);
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf)
      if (solution.columns[tree.entry(int(n), leaf)]) winner[n] = leaf;
  return ModelAnswer::kFound;
}

}  // namespace brackivo
