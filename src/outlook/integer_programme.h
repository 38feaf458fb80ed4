#pragma once
// A 0/1 integer programme as the outlook poses it, and the solver that answers it. The solver
// (through GLPK) is built into a module of its own, so that only what solves one loads GLPK:
// solve_integer_programme loads the module the first time it is called.

#include <vector>

namespace brackivo {

inline constexpr char kIntegerSolverModule[] = "brackivo-integer-solver.so";

struct IntegerProgramme {
  // A row: the sum of its terms within [least, most], either side open when not `bounded`.
  struct Row {
    bool bounded_below = false, bounded_above = false;
    double least = 0, most = 0;
  };
  struct Term {
    int row, column;
    double value;
  };
  int columns = 0;                // every column 0 or 1
  std::vector<int> held_at_zero;  // columns that must be 0
  std::vector<Row> rows;
  std::vector<Term> terms;
  bool first_fractional = true;  // branch on the first fractional column, else by estimate
  int milliseconds = 0;          // the time the solver may take; 0: no limit
};

struct IntegerSolution {
  enum Status { kFound, kNone, kUnsettled } status = kUnsettled;
  std::vector<char> columns;  // per column whether it is 1, when found
};

// kUnsettled also when the solver cannot be loaded.
IntegerSolution solve_integer_programme(const IntegerProgramme& programme);

}  // namespace brackivo

// The solver proper, as the module exports it.
extern "C" void brackivo_solve_integer_programme(const brackivo::IntegerProgramme* programme,
                                                 brackivo::IntegerSolution* solution);
