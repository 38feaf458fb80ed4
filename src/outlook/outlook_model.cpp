// Solved with GLPK's branch and cut: its linear bounds see what no rival's bound alone does,
// as when many rivals each differ from the player in a game or two.
#include "outlook/outlook_model.h"

#include <glpk.h>

#include <memory>

namespace brackivo {

namespace {

struct ProblemDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};

}  // namespace

ModelAnswer solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                                    std::vector<int>& winner, ModelBranching branching,
                                    int milliseconds) {
  std::unique_ptr<glp_prob, ProblemDeleter> problem(glp_create_prob());
  glp_prob* lp = problem.get();
  const int columns = int(tree.entries);
  glp_add_cols(lp, columns);
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
      const int col = int(tree.entry(int(n), leaf)) + 1;
      glp_set_col_kind(lp, col, GLP_BV);
      if (int(n) == without.node && leaf == without.leaf) glp_set_col_bnds(lp, col, GLP_FX, 0, 0);
    }
  std::vector<int> rows{0}, cols{0};
  std::vector<double> values{0};
  auto put = [&](int row, int col, double value) {
    rows.push_back(row);
    cols.push_back(col);
    values.push_back(value);
  };
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    // One winner.
    int row = glp_add_rows(lp, 1);
    glp_set_row_bnds(lp, row, GLP_FX, 1, 1);
    for (int leaf = node.lo; leaf < node.hi; ++leaf)
      put(row, int(tree.entry(int(n), leaf)) + 1, 1);
    // Who wins here won the game below on its side.
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      const int down = node.child[size_t(tree.side(int(n), leaf))];
      if (down < 0) continue;
      row = glp_add_rows(lp, 1);
      glp_set_row_bnds(lp, row, GLP_UP, 0, 0);
      put(row, int(tree.entry(int(n), leaf)) + 1, 1);
      put(row, int(tree.entry(down, leaf)) + 1, -1);
    }
  }
  for (int q = 0; q < tree.players; ++q) {
    if (q == p) continue;
    const double least = needed - (tree.now[size_t(p)] - tree.now[size_t(q)]);
    bool any = false;
    const size_t first = rows.size();
    int row = glp_add_rows(lp, 1);
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
        const int margin = tree.hit(p, int(n), leaf) - tree.hit(q, int(n), leaf);
        if (margin == 0) continue;
        put(row, int(tree.entry(int(n), leaf)) + 1, margin);
        any = true;
      }
    if (!any && least <= 0) {
      // Ahead of this rival whatever happens: no row needed.
      rows.resize(first);
      cols.resize(first);
      values.resize(first);
      glp_set_row_bnds(lp, row, GLP_FR, 0, 0);
      continue;
    }
    glp_set_row_bnds(lp, row, GLP_LO, least, 0);
  }
  glp_load_matrix(lp, int(rows.size()) - 1, rows.data(), cols.data(), values.data());
  glp_iocp parameters;
  glp_init_iocp(&parameters);
  parameters.presolve = GLP_ON;
  parameters.msg_lev = GLP_MSG_OFF;
  // The columns stand children before parents: branching on the first fractional one
  // settles the small games first, where rivals that differ from the player in a game or
  // two meet (on the slowest pools found, 30 times faster than the solver's own estimate;
  // on others the estimate wins, so the caller tries both).
  parameters.br_tech = branching == ModelBranching::kSmallGamesFirst ? GLP_BR_FFV : GLP_BR_DTH;
  if (milliseconds > 0) parameters.tm_lim = milliseconds;
  const int ended = glp_intopt(lp, &parameters);
  if (ended == GLP_ENOPFS) return ModelAnswer::kNone;  // not even the linear bounds hold
  const int status = glp_mip_status(lp);
  if (status == GLP_NOFEAS) return ModelAnswer::kNone;
  if (status != GLP_OPT && status != GLP_FEAS) return ModelAnswer::kUnsettled;
  winner.assign(tree.nodes.size(), -1);
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf)
      if (glp_mip_col_val(lp, int(tree.entry(int(n), leaf)) + 1) > 0.5) winner[n] = leaf;
  return ModelAnswer::kFound;
}

}  // namespace brackivo
