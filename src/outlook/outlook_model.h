#pragma once
// The first-place question as an integer programme, for the few searches whose branches
// cannot be cut: per undecided game and team that can win it a 0/1 variable, one winner a
// game, a winner that won its feeder, and per rival a margin kept.

#include <string>
#include <vector>

#include "outlook/outlook_search.h"
#include "outlook/outlook_tree.h"

namespace brackivo {

// kFailed: the solver stopped on an error of its own (the programme's answer is unknown).
enum class ModelAnswer { kFound, kNone, kUnsettled, kFailed };

// How the solver branches: on the first fractional column (the small games first), or by
// its own estimate of each column's effect.
enum class ModelBranching { kSmallGamesFirst, kEstimated };

// A 0/1 programme as the solver takes it: columns 1..columns, rows 1..lower.size() with
// their bounds, the matrix as (row, column, value) triples.
struct BinaryProgramme {
  enum Bound { kFixed, kAtLeast, kAtMost, kFree };
  struct Row {
    Bound bound = kFree;
    double value = 0;
  };
  int columns = 0;
  std::vector<int> zero_columns;  // columns held at 0
  std::vector<Row> rows;
  std::vector<int> at_row, at_column;  // the matrix's entries, 1-based
  std::vector<double> at_value;
};

// Solves a feasibility programme; on kFound `values` holds each column's value (index
// column - 1). The solver's library is asked by one thread at a time (the lock is held for
// the call only), and an error inside it comes back as kFailed.
ModelAnswer solve_binary_programme(const BinaryProgramme& programme, ModelBranching branching,
                                   int milliseconds, std::vector<double>& values);

// Empty when the integer solver is at hand (linked in, or its module installed), else why
// not, in one line. Only the file is looked for: the solver's library loads when first asked.
// Without it the hardest searches could only go on branching, for minutes and gigabytes, so
// the commands that need it refuse to start.
std::string integer_solver_missing();

// Whether an outcome without `without` leaves p at least `needed` points ahead of every
// rival (of `rivals` only, when given), with its winner leaf per node; kUnsettled when the
// time is up first.
ModelAnswer solve_first_place_model(const OutlookTree& tree, int p, int needed, RuledOut without,
                                    std::vector<int>& winner,
                                    ModelBranching branching = ModelBranching::kSmallGamesFirst,
                                    int milliseconds = 0, const std::vector<int>* rivals = nullptr);

}  // namespace brackivo
