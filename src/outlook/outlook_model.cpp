// Solved by branch and cut (outlook/integer_solver.h): its linear bounds see what no rival's
// bound alone does, as when many rivals each differ from the player in a game or two.
#include "outlook/outlook_model.h"

#include "outlook/integer_solver.h"
#include "platform/loadable_module.h"

// A program that links the solver in (a benchmark) uses it; the program itself loads it from
// its module.
#pragma weak brackivo_solve_binary_programme

namespace brackivo {

ModelAnswer solve_binary_programme(const BinaryProgramme& programme, ModelBranching branching,
                                   int milliseconds, std::vector<double>& values) {
  if (programme.at_row.empty() || programme.at_row.size() != programme.at_column.size() ||
      programme.at_row.size() != programme.at_value.size())
    return ModelAnswer::kFailed;
  using Solver = int(const BinaryProgramme*, int, int, double*);
  static const ModuleFunction loaded =
      &brackivo_solve_binary_programme
          ? ModuleFunction{}
          : module_function(kIntegerSolverModule, "brackivo_solve_binary_programme");
  Solver* solver = &brackivo_solve_binary_programme ? &brackivo_solve_binary_programme
                                                    : reinterpret_cast<Solver*>(loaded.address);
  if (!solver) return ModelAnswer::kFailed;
  values.assign(size_t(programme.columns), 0.0);
  return ModelAnswer(solver(&programme, int(branching), milliseconds, values.data()));
}

std::string integer_solver_missing() {
  if (&brackivo_solve_binary_programme) return {};
  return module_file(kIntegerSolverModule).error;
}

ModelAnswer solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                                    std::vector<int>& winner, ModelBranching branching,
                                    int milliseconds, const std::vector<int>* rivals) {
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
  std::vector<int> everyone;
  if (!rivals) {
    for (int q = 0; q < tree.players; ++q)
      everyone.push_back(q);
    rivals = &everyone;
  }
  for (int q : *rivals) {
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
