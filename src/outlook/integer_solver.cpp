// Solved with GLPK's branch and cut.
#include <glpk.h>

#include <memory>

#include "outlook/integer_programme.h"

namespace {

struct ProblemDeleter {
  void operator()(glp_prob* p) const { glp_delete_prob(p); }
};

int row_kind(const brackivo::IntegerProgramme::Row& row) {
  if (row.bounded_below && row.bounded_above) return row.least == row.most ? GLP_FX : GLP_DB;
  if (row.bounded_below) return GLP_LO;
  return row.bounded_above ? GLP_UP : GLP_FR;
}

}  // namespace

void brackivo_solve_integer_programme(const brackivo::IntegerProgramme* programme,
                                      brackivo::IntegerSolution* solution) {
  using brackivo::IntegerSolution;
  std::unique_ptr<glp_prob, ProblemDeleter> problem(glp_create_prob());
  glp_prob* lp = problem.get();
  solution->status = IntegerSolution::kUnsettled;
  solution->columns.clear();
  if (programme->columns > 0) glp_add_cols(lp, programme->columns);
  for (int col = 1; col <= programme->columns; ++col)
    glp_set_col_kind(lp, col, GLP_BV);
  for (int col : programme->held_at_zero)
    glp_set_col_bnds(lp, col + 1, GLP_FX, 0, 0);
  if (!programme->rows.empty()) glp_add_rows(lp, int(programme->rows.size()));
  for (size_t r = 0; r < programme->rows.size(); ++r) {
    const auto& row = programme->rows[r];
    glp_set_row_bnds(lp, int(r) + 1, row_kind(row), row.least, row.most);
  }
  // GLPK counts rows and columns from 1, and its arrays from 1 too.
  std::vector<int> rows{0}, cols{0};
  std::vector<double> values{0};
  for (const auto& term : programme->terms) {
    rows.push_back(term.row + 1);
    cols.push_back(term.column + 1);
    values.push_back(term.value);
  }
  glp_load_matrix(lp, int(rows.size()) - 1, rows.data(), cols.data(), values.data());
  glp_iocp parameters;
  glp_init_iocp(&parameters);
  parameters.presolve = GLP_ON;
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.br_tech = programme->first_fractional ? GLP_BR_FFV : GLP_BR_DTH;
  if (programme->milliseconds > 0) parameters.tm_lim = programme->milliseconds;
  const int ended = glp_intopt(lp, &parameters);
  if (ended == GLP_ENOPFS) {  // not even the linear bounds hold
    solution->status = IntegerSolution::kNone;
    return;
  }
  const int status = glp_mip_status(lp);
  if (status == GLP_NOFEAS) solution->status = IntegerSolution::kNone;
  if (status != GLP_OPT && status != GLP_FEAS) return;
  solution->status = IntegerSolution::kFound;
  solution->columns.resize(size_t(programme->columns));
  for (int col = 1; col <= programme->columns; ++col)
    solution->columns[size_t(col) - 1] = glp_mip_col_val(lp, col) > 0.5;
}
