#pragma once
// The names people write for the built-in teams beside the built-in spelling: the full name
// ("Michigan State" for "Mich State"), the short forms ("UConn", "BYU", "Ole Miss") and the
// everyday name where the built-in one carries more ("Memphis" for "Memphis St").

#include <span>

namespace brackivo {

struct OtherName {
  const char* name;     // as people write it
  const char* builtin;  // the built-in team it names
};

// Every other name, in the built-in list's order of the teams they name.
std::span<const OtherName> team_other_names();

}  // namespace brackivo
