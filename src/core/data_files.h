#pragma once
// The data files of the pool folder: one value a line, CR LF after every line.
//   BRACKIVO.CNF  configuration (read only)     PIKRATMS.DAT  the results table
//   PIKRAPLY.DAT  the players, 145 lines each   PIKRAPLY.TMP  its rewrite in progress
//   SCORES.DAT    the last score calculation
// Every rewrite goes through a temporary file that is flushed and renamed over the old
// one, so a crash or a full disk leaves the old file or the new one, never half of one.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/tournament.h"
#include "platform/save_status.h"

namespace brackivo {

inline constexpr const char* kConfigFile = "BRACKIVO.CNF";
inline constexpr const char* kResultsFile = "PIKRATMS.DAT";
inline constexpr const char* kPlayersFile = "PIKRAPLY.DAT";
inline constexpr const char* kPlayersTempFile = "PIKRAPLY.TMP";
inline constexpr const char* kScoresFile = "SCORES.DAT";
// The rewrites of the results and the scores go through these, as the players' through
// PIKRAPLY.TMP.
inline constexpr const char* kResultsTempFile = "PIKRATMS.TMP";
inline constexpr const char* kScoresTempFile = "SCORES.TMP";

// Reads a whole file as values: each line less its outer blanks, CR LF or bare LF. An
// unreadable file gives nullopt.
std::optional<std::vector<std::string>> read_values(const std::string& path);
// The value writer: the characters as they are, then CR LF.
void append_value(std::string& out, const std::string& value);

// The printer-line suffix from BRACKIVO.CNF: "\r\n" when the first value is LASERJET in any
// letter case, else "".
std::string load_configuration();

// Fills the table from PIKRATMS.DAT when it exists; a short file keeps what it holds and ""
// for the rest. Leaves the table as it was when there is no file.
void load_results(BracketSlots& table);
// Writes the table to PIKRATMS.DAT (144 lines); every "" in the table becomes " " first.
SaveStatus save_results(BracketSlots& table);

// One player record: the name line and the 144 values.
struct PlayerRecord {
  std::string name;
  PlayerBracket bracket;
};
// Every record of PIKRAPLY.DAT in file order; nullopt when there is no players file or it
// holds no record (0 bytes). A record cut short keeps "" for the missing values.
std::optional<std::vector<PlayerRecord>> read_players();
// The names of the first `limit` records (each trimmed).
std::vector<std::string> read_player_names(int limit = kMaxPlayers);
// The first record whose trimmed name equals the trimmed name goes into bracket; false (the
// bracket untouched) when none matches or there is no file.
bool load_player(const std::string& name, PlayerBracket& bracket);
// Replaces every record of the bracket's player (named in (1,18,2)) in place, or adds it
// at the end, through PIKRAPLY.TMP.
SaveStatus save_player_bracket(const PlayerBracket& bracket);
// Drops every record of that name through PIKRAPLY.TMP; removes the file when none is left.
SaveStatus delete_player(const std::string& name);
// True when PIKRAPLY.DAT exists and holds at least one record.
bool players_exist();

}  // namespace brackivo
