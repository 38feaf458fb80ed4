#pragma once
// The data files of the pool folder: one value a line, CR LF after every line.
//   BRACKIVO.CNF  configuration (read only)     PIKRATMS.DAT  the results table
//   PIKRAPLY.DAT  the players, 145 lines each   PIKRAPLY.TMP  its rewrite in progress
//   SCORES.DAT    the last score calculation
// Every rewrite goes through a temporary file that is flushed and renamed over the old
// one, so a crash or a full disk leaves the old file or the new one, never half of one. A
// rewrite takes the pool's lock (core/pool_lock.h) and keeps the file it replaces in
// history/ (core/history.h). A link is updated at its target; a read-only file is refused.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tournament.h"
#include "platform/file_identity.h"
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

// The one writer of the data files. It refuses while the pool is open read-only or another
// process holds its lock, writes NAME's .TMP file exclusively, and when the file it replaces
// is no longer the one the caller read (`read_as`, when given) refuses and leaves both alone.
// The producer hands the new contents to the sink in as many pieces as it likes, so that a
// big file never needs to be held whole, and may set read_as once it has read the old file.
using DataFileSink = std::function<SaveStatus(std::string_view bytes)>;
using DataFileProducer =
    std::function<SaveStatus(const DataFileSink& put, std::optional<FileIdentity>& read_as)>;
SaveStatus write_data_file(const std::string& name, const DataFileProducer& produce);
SaveStatus write_data_file(const std::string& name, const std::string& bytes,
                           std::optional<FileIdentity> read_as = std::nullopt);
// Removes a data file under the same checks, keeping it in history/.
SaveStatus remove_data_file(const std::string& name,
                            std::optional<FileIdentity> read_as = std::nullopt);

// Reads a file as values: each line less its outer blanks, CR LF or bare LF, at most `limit`
// of them, each cut at 1024 characters. An unreadable file gives nullopt.
std::optional<std::vector<std::string>> read_values(const std::string& path,
                                                    size_t limit = size_t(-1));
// The value writer: the characters as they are, then CR LF.
void append_value(std::string& out, const std::string& value);

// The printer-line suffix from BRACKIVO.CNF: "\r\n" when the first value is LASERJET in any
// letter case, else "".
std::string load_configuration();

// Fills the table from PIKRATMS.DAT when it exists; a short file keeps what it holds and ""
// for the rest. Leaves the table as it was when there is no file or it cannot be read.
void load_results(BracketSlots& table);
// Writes the table to PIKRATMS.DAT (144 lines); every "" in the table becomes " " first.
// Refused when PIKRATMS.DAT is there but cannot be read, or was replaced since it was loaded.
SaveStatus save_results(BracketSlots& table);

// One player record: the name line and the 144 values.
struct PlayerRecord {
  std::string name;
  PlayerBracket bracket;
};
// The first 100 records of PIKRAPLY.DAT in file order (no list shows more); nullopt when
// there is no players file or it holds no record (0 bytes). A record cut short keeps "" for
// the missing values. The file layer remembers the file as read.
std::optional<std::vector<PlayerRecord>> read_players();
// Every record in file order, one at a time, whatever the file's size, until visit returns
// false.
enum class ReadResult { kMissing, kRead, kUnreadable };
// `path` reads a players file kept elsewhere (an earlier version in history/).
ReadResult scan_players(const std::function<bool(PlayerRecord&)>& visit,
                        const std::string& path = kPlayersFile);
// The names of the first `limit` records (each trimmed).
std::vector<std::string> read_player_names(int limit = kMaxPlayers);
// The first record (anywhere in the file) whose trimmed name equals the trimmed name goes into
// bracket; false (the bracket untouched) when none matches or there is no file.
bool load_player(const std::string& name, PlayerBracket& bracket);
// Replaces every record of the bracket's player (named in (1,18,2)) in place, or adds it
// at the end, through PIKRAPLY.TMP. Records are copied as they are read.
SaveStatus save_player_bracket(const PlayerBracket& bracket);
// save_player_bracket for many players in one rewrite: each bracket replaces every record
// of its player in place or is added at the end, in the given order. A record whose values
// already are the bracket's stays line for line as it stands. When the file is no longer
// the one the brackets were decided on (`read_as`, when given), nothing is written.
SaveStatus save_player_brackets(const std::vector<PlayerBracket>& brackets,
                                const std::optional<FileIdentity>& read_as = std::nullopt);
// Drops every record of that name through PIKRAPLY.TMP; removes the file when none is left.
SaveStatus delete_player(const std::string& name);
// True when PIKRAPLY.DAT exists and holds at least one record.
bool players_exist();

}  // namespace brackivo
