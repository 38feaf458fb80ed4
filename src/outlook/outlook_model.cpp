// Solved with GLPK's branch and cut: its linear bounds see what no rival's bound alone does,
// as when many rivals each differ from the player in a game or two.
#include "outlook/outlook_model.h"

#include <glpk.h>

#include <csetjmp>
#include <mutex>

namespace brackivo {

namespace {

// The library keeps one environment per thread and is not made to be entered by two at
// once: one call at a time, for the call only.
std::mutex& solver_lock() {
  static std::mutex lock;
  return lock;
}

// Where the library's error hook returns to: it would abort the program if the hook
// returned. Only C frames stand between the setjmp and the jump.
extern "C" void on_solver_error(void* info) {
  std::longjmp(*static_cast<std::jmp_buf*>(info), 1);
}

// The library writes nothing to the terminal (stdout is the commands' data), its error
// messages neither.
extern "C" int keep_quiet(void*, const char*) {
  return 1;
}

struct SolverRun {
  int ended = 0;   // glp_intopt's return code
  int status = 0;  // glp_mip_status
};

// Every library call of one solve, between the setjmp and the end: no C++ object with a
// destructor lives in this frame, so the jump from the hook skips nothing to undo. False
// when the library met an error (its environment is freed: the problem with it).
bool run_solver(const BinaryProgramme& programme, ModelBranching branching, int milliseconds,
                double* values, SolverRun& run) {
  static thread_local std::jmp_buf on_error;
  if (setjmp(on_error) != 0) {
    glp_error_hook(nullptr, nullptr);
    glp_free_env();
    return false;
  }
  glp_term_hook(keep_quiet, nullptr);
  glp_error_hook(on_solver_error, &on_error);
  glp_prob* lp = glp_create_prob();
  glp_add_cols(lp, programme.columns);
  for (int col = 1; col <= programme.columns; ++col)
    glp_set_col_kind(lp, col, GLP_BV);
  for (int col : programme.zero_columns)
    glp_set_col_bnds(lp, col, GLP_FX, 0, 0);
  if (!programme.rows.empty()) glp_add_rows(lp, int(programme.rows.size()));
  for (size_t r = 0; r < programme.rows.size(); ++r) {
    const BinaryProgramme::Row& row = programme.rows[r];
    const int kinds[] = {GLP_FX, GLP_LO, GLP_UP, GLP_FR};
    glp_set_row_bnds(lp, int(r) + 1, kinds[row.bound], row.value, row.value);
  }
  // The library reads the entries from index 1.
  glp_load_matrix(lp, int(programme.at_row.size()) - 1, programme.at_row.data(),
                  programme.at_column.data(), programme.at_value.data());
  glp_iocp parameters;
  glp_init_iocp(&parameters);
  parameters.presolve = GLP_ON;
  parameters.msg_lev = GLP_MSG_OFF;
  // The columns stand children before parents: branching on the first fractional one
  // settles the small games first, where rivals that differ from the player in a game or
  // two meet (on the slowest pools found, 30 times faster than the solver's own estimate;
  // on others the estimate wins, so the caller tries both).
  parameters.br_tech = branching == ModelBranching::kSmallGamesFirst ? GLP_BR_FFV : GLP_BR_DTH;
  // The cuts: Gomory's settle at once the pools where everyone is level and each differs
  // from the rest in a game or two, which branching alone leaves open for minutes; the
  // others halve what is left of the slowest pools.
  parameters.gmi_cuts = GLP_ON;
  parameters.mir_cuts = GLP_ON;
  parameters.cov_cuts = GLP_ON;
  parameters.clq_cuts = GLP_ON;
  if (milliseconds > 0) parameters.tm_lim = milliseconds;
  run.ended = glp_intopt(lp, &parameters);
  run.status = glp_mip_status(lp);
  if (run.ended != GLP_ENOPFS && (run.status == GLP_OPT || run.status == GLP_FEAS))
    for (int col = 1; col <= programme.columns; ++col)
      values[col - 1] = glp_mip_col_val(lp, col);
  glp_delete_prob(lp);
  glp_error_hook(nullptr, nullptr);
  return true;
}

}  // namespace

ModelAnswer solve_binary_programme(const BinaryProgramme& programme, ModelBranching branching,
                                   int milliseconds, std::vector<double>& values) {
  if (programme.at_row.empty() || programme.at_row.size() != programme.at_column.size() ||
      programme.at_row.size() != programme.at_value.size())
    return ModelAnswer::kFailed;
  values.assign(size_t(programme.columns), 0.0);
  SolverRun run;
  {
    std::lock_guard<std::mutex> one_at_a_time(solver_lock());
    if (!run_solver(programme, branching, milliseconds, values.data(), run))
      return ModelAnswer::kFailed;
  }
  if (run.ended == GLP_ENOPFS) return ModelAnswer::kNone;  // not even the linear bounds hold
  if (run.status == GLP_NOFEAS) return ModelAnswer::kNone;
  if (run.status != GLP_OPT && run.status != GLP_FEAS) return ModelAnswer::kUnsettled;
  return ModelAnswer::kFound;
}

ModelAnswer solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                                    std::vector<int>& winner, ModelBranching branching,
                                    int milliseconds) {
  BinaryProgramme programme;
  programme.columns = int(tree.entries);
  if (without.node >= 0)
    programme.zero_columns.push_back(int(tree.entry(without.node, without.leaf)) + 1);
  programme.at_row = {0};
  programme.at_column = {0};
  programme.at_value = {0};
  auto add_row = [&](BinaryProgramme::Bound bound, double value) {
    programme.rows.push_back({bound, value});
    return int(programme.rows.size());
  };
  auto put = [&](int row, int col, double value) {
    programme.at_row.push_back(row);
    programme.at_column.push_back(col);
    programme.at_value.push_back(value);
  };
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    // One winner.
    int row = add_row(BinaryProgramme::kFixed, 1);
    for (int leaf = node.lo; leaf < node.hi; ++leaf)
      put(row, int(tree.entry(int(n), leaf)) + 1, 1);
    // Who wins here won the game below on its side.
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      const int down = node.child[size_t(tree.side(int(n), leaf))];
      if (down < 0) continue;
      row = add_row(BinaryProgramme::kAtMost, 0);
      put(row, int(tree.entry(int(n), leaf)) + 1, 1);
      put(row, int(tree.entry(down, leaf)) + 1, -1);
    }
  }
  for (int q = 0; q < tree.players; ++q) {
    if (q == p) continue;
    const double least = needed - (tree.now[size_t(p)] - tree.now[size_t(q)]);
    const size_t first = programme.at_row.size();
    const int row = int(programme.rows.size()) + 1;
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
        const int margin = tree.hit(p, int(n), leaf) - tree.hit(q, int(n), leaf);
        if (margin != 0) put(row, int(tree.entry(int(n), leaf)) + 1, margin);
      }
    if (programme.at_row.size() == first && least <= 0)
      continue;  // ahead of this rival whatever happens: no row needed
    add_row(BinaryProgramme::kAtLeast, least);
  }
  std::vector<double> values;
  const ModelAnswer answer = solve_binary_programme(programme, branching, milliseconds, values);
  if (answer != ModelAnswer::kFound) return answer;
  winner.assign(tree.nodes.size(), -1);
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf)
      if (values[tree.entry(int(n), leaf)] > 0.5) winner[n] = leaf;
  return ModelAnswer::kFound;
}

}  // namespace brackivo
