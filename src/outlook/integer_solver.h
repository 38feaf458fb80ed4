#pragma once
// The part of the outlook that needs GLPK, built into a module of its own so that only what
// solves a programme loads it: solve_binary_programme (outlook/outlook_model.h) loads the
// module the first time it is called.

#include "outlook/outlook_model.h"

namespace brackivo {
inline constexpr char kIntegerSolverModule[] = "brackivo-integer-solver.so";
}  // namespace brackivo

// solve_binary_programme's answer (a ModelAnswer) once the programme is checked; `values`
// holds programme->columns entries.
extern "C" int brackivo_solve_binary_programme(const brackivo::BinaryProgramme* programme,
                                               int branching, int milliseconds, double* values);
