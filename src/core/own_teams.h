#pragma once
// The pool's own teams: names beyond the built-in catalogue, for a field that has teams the
// catalogue lacks. They live in TEAMS.DAT of the pool folder, one name a line; the catalogue
// itself never changes, and a pool without the file has none.

#include <optional>
#include <string>
#include <vector>

#include "core/tournament.h"
#include "platform/save_status.h"

namespace brackivo {

inline constexpr const char* kOwnTeamsFile = "TEAMS.DAT";
// A file holding more keeps the first ones.
inline constexpr int kMaxOwnTeams = 300;

// The names on file in file order (outer blanks removed; blank lines, doubles and names that
// do not start with a letter skipped); none without the file.
std::vector<std::string> load_own_teams();
// Writes the names through the pool's writer; no names removes the file.
SaveStatus save_own_teams(const std::vector<std::string>& names);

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
