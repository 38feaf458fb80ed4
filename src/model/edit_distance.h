#pragma once
// How far apart two names are: the fewest single-character insertions, deletions and
// substitutions that turn one into the other.

#include <cstddef>
#include <string>

namespace brackivo {

size_t edit_distance(const std::string& a, const std::string& b);

}  // namespace brackivo
