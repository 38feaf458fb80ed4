#pragma once
// Team names as people write them: the built-in spelling of a name in any letter case, the
// built-in name a typo is near, and what a name of the pool's own must be.

#include <optional>
#include <string>
#include <vector>

#include "model/tournament.h"

namespace brackivo {

// The catalogue's spelling of a name written in any letter case.
std::optional<std::string> builtin_spelling(const TeamCatalogue& catalogue,
                                            const std::string& name);
// The spelling on the list of a name written in any letter case.
std::optional<std::string> listed_spelling(const std::vector<std::string>& names,
                                           const std::string& name);
// A built-in name the name is probably meant to be: the same but for blanks, one or two
// characters off, or the catalogue's short form of its words ("Mich State" for "Michigan
// State"). Empty when none is close.
std::string near_builtin(const TeamCatalogue& catalogue, const std::string& name);
// Why the name (code page 437, outer blanks removed) cannot be one of the pool's own teams;
// empty when it can.
std::string own_team_problem(const TeamCatalogue& catalogue, const std::string& name);

}  // namespace brackivo
