// Solved with GLPK's branch and cut.
#include "outlook/integer_solver.h"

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

}  // namespace brackivo

int brackivo_solve_binary_programme(const brackivo::BinaryProgramme* programme, int branching,
                                    int milliseconds, double* values) {
  using brackivo::ModelAnswer;
  brackivo::SolverRun run;
  {
    std::lock_guard<std::mutex> one_at_a_time(brackivo::solver_lock());
    if (!brackivo::run_solver(*programme, brackivo::ModelBranching(branching), milliseconds, values,
                              run))
      return int(ModelAnswer::kFailed);
  }
  if (run.ended == GLP_ENOPFS) return int(ModelAnswer::kNone);  // not even the linear bounds hold
  if (run.status == GLP_NOFEAS) return int(ModelAnswer::kNone);
  if (run.status != GLP_OPT && run.status != GLP_FEAS) return int(ModelAnswer::kUnsettled);
  return int(ModelAnswer::kFound);
}
