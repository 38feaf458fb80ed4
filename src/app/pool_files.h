#pragma once
// What the command front ends that work on players' picks need of the pool folder.

#include <string>

#include "core/pool.h"

namespace brackivo {

// Empty when PIKRATMS.DAT is there with all 64 teams of the field, else why not.
std::string field_problem(const Pool& pool);

}  // namespace brackivo
