#pragma once
// The data files of the pool folder: one value a line, CR LF after every line.
//   BRACKIVO.CNF  configuration (read only)     PIKRATMS.DAT  the results table
//   PIKRAPLY.DAT  the players, 145 lines each   PIKRAPLY.TMP  its rewrite in progress
//   SCORES.DAT    the last score calculation
// Every rewrite goes through a temporary file that is flushed and renamed over the old
// one, so a crash or a full disk leaves the old file or the new one, never half of one. A
// rewrite takes the pool's lock (core/pool_lock.h) and keeps the file it replaces in
// history/ (core/history.h). A link is updated at its target; a read-only file is refused.
// Every name here is a name in the pool folder (platform/file_layer.h: pool_path), whatever
// the process's current directory.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/tournament.h"
#include "platform/file_identity.h"
#include "platform/save_status.h"
#include "store/pool_file_table.h"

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
enum class ReadResult { kMissing, kRead, kUnreadable };

using DataFileSink = std::function<SaveStatus(std::string_view bytes)>;
using DataFileProducer =
    std::function<SaveStatus(const DataFileSink& put, std::optional<FileIdentity>& read_as)>;
SaveStatus write_data_file(const std::string& name, const DataFileProducer& produce);
SaveStatus write_data_file(const std::string& name, const std::string& bytes,
                           std::optional<FileIdentity> read_as = std::nullopt);
// Removes a data file under the same checks, keeping it in history/.
SaveStatus remove_data_file(const std::string& name,
                            std::optional<FileIdentity> read_as = std::nullopt);

// A line's value as the readers take it: its first 1,024 characters less their outer blanks.
std::string_view value_of_line(std::string_view line);

// What the line reader noticed about one line.
struct LineFacts {
  bool bare_cr = false;  // it ended at a carriage return with no line feed after it
  bool cut = false;      // it was longer than a reader keeps (1,024 characters)
  bool nul = false;      // it holds a NUL byte
  bool unended = false;  // the file's last line, with no line end
};

// The shape of a data file checked as it is read: the results 144 lines, the players whole
// records of 145 lines, the scores one score line each, the pool's own teams one name a line
// (a letter first, at most 10 characters, no control character, at most 300 names), the
// region names at most 4 lines, each a region's name or blank. In any of them a line ended
// by a carriage return alone (a line end inside a value), a line too long to be read whole or
// a NUL byte (no text file holds one; a rewrite copies it back as it is) is wrong.
enum class ShapeUse { kReading, kRewrite };
class LineSplitter;
class ShapeCheck {
 public:
  ShapeCheck(DataKind kind, std::string file, ShapeUse use = ShapeUse::kReading);
  ~ShapeCheck();
  ShapeCheck(const ShapeCheck&) = delete;
  ShapeCheck& operator=(const ShapeCheck&) = delete;
  // The file's raw bytes, in as many pieces as they come.
  void feed(std::string_view bytes);
  // One line, for a reader that splits them itself; false once something is wrong.
  bool take(const std::string& line, const LineFacts& facts);
  // After the last line: "" when the file has its kind's shape, else "FILE line N: what is
  // wrong". problem_line() is then N.
  std::string finish();
  int64_t problem_line() const { return problem_line_; }
  // The refusal of a save or a restore for what finish() said: a short message that names
  // the file and the line, and the whole text as its detail.
  SaveStatus refusal(const std::string& verdict) const;

 private:
  bool wrong(int64_t line, const std::string& what);
  bool own_team_line(int64_t line, const std::string& text);
  DataKind kind_;
  std::string file_;
  ShapeUse use_;
  int64_t lines_ = 0;
  int64_t names_ = 0;
  bool fee_seen_ = false;  // a prizes file's fee line
  int64_t problem_line_ = 0;
  std::string problem_;
  bool finished_ = false;
  std::unique_ptr<LineSplitter> splitter_;
};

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

// The first 100 records of PIKRAPLY.DAT in file order (no list shows more); nullopt when
// there is no players file or it holds no record (0 bytes). A record cut short keeps "" for
// the missing values. The file layer remembers the file as read.
std::optional<std::vector<PlayerRecord>> read_players();
// Every record in file order, one at a time, whatever the file's size, until visit returns
// false.
// `path` reads a players file kept elsewhere (an earlier version in history/).
ReadResult scan_players(const std::function<bool(PlayerRecord&)>& visit,
                        const std::string& path = kPlayersFile);
// The reading of the command front ends: the whole file, checked for its kind's shape.
// `problem` says what stops a command from using it ("" when nothing does), naming the file
// and, where the fault is in a line, the line; a missing or empty file is kMissing.
struct CheckedRead {
  ReadResult result = ReadResult::kMissing;
  std::string problem;
  FileIdentity identity;  // the file that was read
};
CheckedRead read_results_checked(BracketSlots& table, const std::string& path = kResultsFile);
// Every record to visit, in file order, until visit returns false (then no shape is judged
// after that record).
CheckedRead scan_players_checked(const std::function<bool(PlayerRecord&)>& visit,
                                 const std::string& path = kPlayersFile);
// The same check of the players file's shape, without making its records.
CheckedRead check_players_file(const std::string& path = kPlayersFile);
// A record of the players file as views of the bytes read, valid while it is visited: the name
// and each game's pick (by the game's index, as Bracket::winner), each as the readers take it
// (its first 1,024 characters less their outer blanks); "" for what a record cut short lacks.
struct PlayerPicks {
  std::string_view name;
  std::array<std::string_view, kGames> winner;
};
// Every record's picks to visit, in file order, until visit returns false, the file judged
// in the same pass as check_players_file judges it, at about the speed of its bytes: when
// `problem` is not "" (what check_players_file would say), the records visited came from a
// file that is no whole records, and are not to be used. Nothing is judged after the record
// that visit stopped at.
CheckedRead scan_player_picks(const std::function<bool(const PlayerPicks&)>& visit,
                              const std::string& path = kPlayersFile);

// The first data file of the pool that is there but cannot be read (a folder of its name, no
// read permission), said as the commands say it; "" when every one reads or is missing.
std::string unreadable_data_file();
// A file of one value a line (the pool's own teams, the region names) checked for its kind's
// shape; `values` gets its lines less their outer blanks when nothing is wrong.
CheckedRead read_values_checked(DataKind kind, std::vector<std::string>& values,
                                const std::string& path);
// BRACKIVO.CNF as the commands read it: the printer-line suffix (its first line), the pool's
// title (a line `TITLE=NAME`, "" without one), and a file that is there but cannot be read
// is a problem.
CheckedRead read_configuration_checked(std::string& suffix, std::string* title = nullptr);
// The NAME of a `TITLE=NAME` line of BRACKIVO.CNF (any letter case for TITLE, outer blanks
// off, at most kPoolTitleWidth characters kept); nullopt for any other line.
std::optional<std::string> pool_title_line(const std::string& line);
inline constexpr size_t kPoolTitleWidth = 60;

// The names of the first `limit` records (each trimmed).
std::vector<std::string> read_player_names(int limit = kMaxPlayers);
// The first record (anywhere in the file) whose trimmed name equals the trimmed name goes into
// bracket; false (the bracket untouched) when none matches or there is no file.
bool load_player(const std::string& name, PlayerBracket& bracket);
// Replaces every record of the bracket's player (its player_name) in place, or adds it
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
