#include "outlook/integer_programme.h"

#include "platform/loadable_module.h"

// A program that links the solver in (a benchmark) uses it; the program itself loads it from
// its module.
#pragma weak brackivo_solve_integer_programme

namespace brackivo {

IntegerSolution solve_integer_programme(const IntegerProgramme& programme) {
  using Solver = void(const IntegerProgramme*, IntegerSolution*);
  static const ModuleFunction loaded =
      &brackivo_solve_integer_programme
          ? ModuleFunction{}
          : module_function(kIntegerSolverModule, "brackivo_solve_integer_programme");
  Solver* solver = &brackivo_solve_integer_programme ? &brackivo_solve_integer_programme
                                                     : reinterpret_cast<Solver*>(loaded.address);
  IntegerSolution solution;
  if (solver) solver(&programme, &solution);
  return solution;
}

}  // namespace brackivo
