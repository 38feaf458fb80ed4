#pragma once
// The pool's own teams: names beyond the built-in catalogue, for a field that has teams the
// catalogue lacks. They live in TEAMS.DAT of the pool folder, one name a line; the catalogue
// itself never changes, and a pool without the file has none.

#include <string>
#include <vector>

#include "model/tournament.h"
#include "platform/save_status.h"
#include "store/data_files.h"

namespace brackivo {

inline constexpr const char* kOwnTeamsFile = "TEAMS.DAT";
inline constexpr const char* kOwnTeamsTempFile = "TEAMS.TMP";
// More are refused: a file holding more is no teams file, and no command adds beyond it.
inline constexpr int kMaxOwnTeams = 300;

// The names on file in file order (outer blanks removed; blank lines and doubles skipped),
// each line checked as ShapeCheck checks a teams file; none without the file. `problem` says
// what is wrong with a file that is there (the line, or that it cannot be read), and then no
// name is taken from it.
CheckedRead read_own_teams(std::vector<std::string>& names,
                           const std::string& path = kOwnTeamsFile);
// read_own_teams' names; none when the file is wrong.
std::vector<std::string> load_own_teams();
// Writes the names through the pool's writer; no names removes the file.
SaveStatus save_own_teams(const std::vector<std::string>& names);

}  // namespace brackivo
