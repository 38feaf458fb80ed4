#pragma once
// The pool's own teams: names beyond the built-in catalogue, for a field that has teams the
// catalogue lacks. They live in TEAMS.DAT of the pool folder, one name a line; the catalogue
// itself never changes, and a pool without the file has none.

#include <string>
#include <vector>

#include "model/tournament.h"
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

}  // namespace brackivo
