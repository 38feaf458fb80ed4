// The data files of the pool folder. Readers never trust a file: a short file, a record cut
// short, NUL bytes, long lines and more records than the system shows all have a defined
// outcome, and none takes more memory than the program can use: files are read as a stream,
// lines are cut at a bound, lists stop at 100 players, and a rewrite that copies records
// copies them as it reads them. Every write goes through write_data_file.
#include "store/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "model/prizes.h"
#include "model/region_names.h"
#include "model/tiebreak.h"
#include "platform/dos_files.h"
#include "platform/line_ends.h"
#include "platform/text_helpers.h"
#include "store/bracket_places.h"
#include "store/field_journal.h"
#include "store/history.h"
#include "store/own_teams.h"
#include "store/pool_lock.h"
#include "store/ratings_file.h"

namespace brackivo {

namespace {

// A line longer than this keeps its first characters only, so that a damaged file cannot
// make a single value take unbounded memory. No value the system writes comes near it.
constexpr size_t kMaxValueLength = 1024;
// What a rewrite gathers before it hands the bytes on.
constexpr size_t kWriteChunk = 256 * 1024;

enum class ReadOutcome { kMissing, kRead, kUnreadable };

}  // namespace

// A line's value as the readers take it: its first 1,024 characters less their outer blanks.
std::string_view value_of_line(std::string_view line) {
  const char* first = line.data();
  const char* last = first + std::min(line.size(), kMaxValueLength);
  while (first < last && *first == ' ')
    ++first;
  while (last > first && last[-1] == ' ')
    --last;
  return std::string_view(first, size_t(last - first));
}

// Splits bytes into lines as they come: a line ends at CR LF, a bare LF or a bare CR, and a
// last line without an ending counts too. Each line is handed on as it stands (at most
// kMaxValueLength characters) with what the reader noticed about it. The characters between
// line ends are taken a run at a time: a file of many short lines is split at about the
// speed it is read.
template <typename OnLine>
class BasicLineSplitter {
 public:
  explicit BasicLineSplitter(OnLine on_line) : on_line_(std::forward<OnLine>(on_line)) {}
  // False once on_line has asked to stop.
  bool feed(std::string_view bytes) {
    const size_t n = bytes.size();
    for (size_t i = 0; i < n && !stopped_;) {
      if (!after_cr_) {
        // The run up to the next CR, LF or NUL.
        size_t end = i;
        while (end < n && !special(bytes[end]))
          ++end;
        if (end > i) {
          pending_ = true;
          const size_t room = kMaxValueLength - std::min(line_.size(), kMaxValueLength);
          line_.append(bytes.data() + i, std::min(room, end - i));
          if (end - i > room) facts_.cut = true;
          i = end;
          if (i == n) break;
        }
      }
      const char c = bytes[i++];
      if (after_cr_) {
        after_cr_ = false;
        // The line before ended at the CR; only now is it known whether a LF completed it.
        facts_.bare_cr = (c != '\n');
        emit();
        if (c == '\n' || stopped_) continue;
      }
      if (c == '\r') {
        after_cr_ = true;
      } else if (c == '\n') {
        emit();
      } else {
        pending_ = true;
        facts_.nul |= c == '\0';
        if (line_.size() < kMaxValueLength)
          line_.push_back(c);
        else
          facts_.cut = true;
      }
    }
    return !stopped_;
  }
  void finish() {
    if (stopped_) return;
    if (after_cr_) {
      after_cr_ = false;
      facts_.bare_cr = true;
      emit();
    } else if (pending_) {
      facts_.unended = true;
      emit();
    }
  }

 private:
  static bool special(char c) { return c == '\r' || c == '\n' || c == '\0'; }
  void emit() {
    stopped_ = !on_line_(std::as_const(line_), std::as_const(facts_));
    line_.clear();
    facts_ = {};
    pending_ = false;
  }
  OnLine on_line_;
  std::string line_;
  LineFacts facts_;
  bool pending_ = false, after_cr_ = false, stopped_ = false;
};

class LineSplitter
    : public BasicLineSplitter<std::function<bool(const std::string&, const LineFacts&)>> {
  using BasicLineSplitter::BasicLineSplitter;
};

namespace {

// What a buffer reader keeps at most: room for the longest record a checked players file
// holds (145 lines of 1,024 characters and their ends) and a read after it. It starts smaller,
// with room enough for most files' records: a buffer's memory is new to the process page by
// page, and a small one is taken from the memory the process already has.
constexpr size_t kBufferRoom = 256 * 1024;
constexpr size_t kFirstBufferRoom = 64 * 1024;
constexpr size_t kStop = size_t(-1);

// Calls consume with the bytes of the file at that path in a buffer: what consume left of the
// buffer before (its tail, not yet whole) and then what was read since. consume says how many
// bytes from the buffer's start it is done with, or kStop to stop; `at_end` says the buffer
// holds the rest of the file, and consume then takes all of it. A consume that can use nothing
// of a full buffer stops the read (kStop is then taken as said). A path that is there but is
// no readable file (a folder, no permission) is kUnreadable, so that no save takes it for a
// missing file; `error` then says why. `identity` gets the file read.
template <typename Consume>
ReadOutcome scan_file_buffers(const std::string& path, Consume&& consume,
                              FileIdentity* identity = nullptr, int* error = nullptr) {
  if (identity) *identity = {};
  if (error) *error = 0;
  // A change of several files left unfinished: they read as they were before it.
  if (auto kept = journal_view(path)) {
    if (!*kept) return ReadOutcome::kMissing;
    if (identity) {
      identity->exists = true;
      identity->size = int64_t((*kept)->size());
    }
    consume(std::string_view(**kept), true);
    return ReadOutcome::kRead;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (error) *error = errno;
    return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return ReadOutcome::kUnreadable;
  }
  int fd = open_file(path);
  if (fd < 0) {
    if (error) *error = errno ? errno : EINVAL;
    return ReadOutcome::kUnreadable;
  }
  if (identity) *identity = identify_handle(fd);
  size_t room = kFirstBufferRoom;
  std::unique_ptr<char[]> buffer(new char[room]);
  size_t held = 0;
  bool failed = false;
  for (;;) {
    ssize_t n = ::read(fd, buffer.get() + held, room - held);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      if (error) *error = errno;
      break;
    }
    held += size_t(n);
    const size_t done = consume(std::string_view(buffer.get(), held), n == 0);
    if (n == 0 || done == kStop) break;
    if (done == 0 && held == room) {
      if (room == kBufferRoom) break;
      // A piece longer than the buffer: more room, up to the bound.
      room = std::min(2 * room, kBufferRoom);
      std::unique_ptr<char[]> bigger(new char[room]);
      std::memcpy(bigger.get(), buffer.get(), held);
      buffer = std::move(bigger);
      continue;
    }
    std::memmove(buffer.get(), buffer.get() + done, held - done);
    held -= done;
  }
  close_file(fd);
  return failed ? ReadOutcome::kUnreadable : ReadOutcome::kRead;
}

// Calls on_line with each line of the file at that path (see LineSplitter); on_line
// returns false to stop. Read as scan_file_buffers reads.
template <typename OnLine>
ReadOutcome scan_file_lines(const std::string& path, OnLine&& on_line,
                            FileIdentity* identity = nullptr, int* error = nullptr) {
  BasicLineSplitter<OnLine&> lines(on_line);
  bool stopped = false;
  const ReadOutcome outcome = scan_file_buffers(
      path,
      [&](std::string_view bytes, bool) {
        stopped = !lines.feed(bytes);
        return stopped ? kStop : bytes.size();
      },
      identity, error);
  if (outcome == ReadOutcome::kRead && !stopped) lines.finish();
  return outcome;
}

// The same for the pool's file of that name.
template <typename OnLine>
ReadOutcome scan_lines(const std::string& name, OnLine&& on_line, FileIdentity* identity = nullptr,
                       int* error = nullptr) {
  return scan_file_lines(pool_path(name), on_line, identity, error);
}

// The same, each line without what the reader noticed about it.
template <typename OnLine>
ReadOutcome scan_plain_lines(const std::string& name, OnLine&& on_line,
                             FileIdentity* identity = nullptr) {
  return scan_lines(
      name, [&](const std::string& line, const LineFacts&) { return on_line(line); }, identity);
}

// A record of the players file, with its 145 lines as they stand in the file.
struct StoredRecord {
  PlayerRecord record;
  std::vector<std::string> lines;
};
constexpr size_t kRecordLines = 1 + kBracketValues;

// The places of a record in file order, for the line-by-line scan.
const std::vector<GamePlace>& record_places() {
  static const std::vector<GamePlace> places = [] {
    std::vector<GamePlace> p;
    for_each_place([&](int r, int s, int c) { p.push_back({r, s, c}); });
    return p;
  }();
  return places;
}

// A line less its outer blanks, into `value` (whose room is kept from record to record).
void assign_trimmed(std::string& value, const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos)
    value.clear();
  else
    value.assign(line, first, line.find_last_not_of(' ') - first + 1);
}

// The record scan: a name line, then 144 values; a record cut short keeps "" for the rest.
// on_record returns false to stop. kMissing also for a file that holds no line (no record).
// With `shape`, every line is checked too and the scan stops at the first that is wrong.
// The lines as they stand are kept in StoredRecord::lines only `with_lines` (a rewrite).
template <typename OnRecord>
ReadOutcome scan_records(OnRecord&& on_record, FileIdentity* identity = nullptr,
                         const std::string& path = kPlayersFile, ShapeCheck* shape = nullptr,
                         int* error = nullptr, bool with_lines = false) {
  StoredRecord current;
  // The value each line of a record goes to, in file order: the name, then the places. The
  // record's values stand in arrays, so these stay where they are from record to record.
  std::array<std::string*, kRecordLines> value_of_line;
  value_of_line[0] = &current.record.name;
  const auto& places = record_places();
  for (size_t i = 1; i < kRecordLines; ++i)
    value_of_line[i] = &value_at(current.record.bracket, places[i - 1]);
  size_t at = 0;  // the lines of the current record so far
  bool any = false, stopped = false;
  auto emit = [&] {
    any = true;
    stopped = !on_record(current);
    // What on_record took away is made anew; what it left is cleared for the next record.
    for (std::string* value : value_of_line)
      value->clear();
    current.lines.clear();
    at = 0;
    return !stopped;
  };
  ReadOutcome outcome = scan_lines(
      path,
      [&](const std::string& raw, const LineFacts& facts) {
        if (shape && !shape->take(raw, facts)) {
          stopped = true;
          return false;
        }
        assign_trimmed(*value_of_line[at], raw);
        if (with_lines) current.lines.push_back(raw);
        return ++at < kRecordLines || emit();
      },
      identity, error);
  if (outcome == ReadOutcome::kRead && !stopped && at > 0) emit();
  if (outcome == ReadOutcome::kRead && !any && !stopped) return ReadOutcome::kMissing;
  return outcome;
}

// The first `limit` records.
ReadOutcome read_player_records(std::vector<PlayerRecord>& records, int limit = kMaxPlayers,
                                FileIdentity* identity = nullptr) {
  records.clear();
  return scan_records(
      [&](StoredRecord& stored) {
        records.push_back(std::move(stored.record));
        return int(records.size()) < limit;
      },
      identity);
}

void append_record(std::string& out, const std::string& name, const PlayerBracket& bracket) {
  append_value(out, name);
  for_each_value(bracket, [&](const std::string& value) { append_value(out, value); });
}

// A record that the rewrite keeps goes back line for line; one cut short is completed with
// empty lines so that the records after it stay aligned.
void append_stored_record(std::string& out, const StoredRecord& stored) {
  for (const std::string& line : stored.lines)
    append_value(out, line);
  for (size_t n = stored.lines.size(); n < kRecordLines; ++n)
    append_value(out, "");
}

bool same_player(const std::string& a, const std::string& b) {
  return trim_blanks(a) == trim_blanks(b);
}

// The record read back holds the bracket's values: the same name and the same value at
// every place, outer blanks aside.
bool same_values(const PlayerRecord& record, const PlayerBracket& bracket) {
  if (!same_player(record.name, bracket.player_name)) return false;
  bool same = true;
  for_each_place([&](int r, int s, int c) {
    const GamePlace place{r, s, c};
    if (value_at(record.bracket, place) != trim_blanks(value_at(bracket, place))) same = false;
  });
  return same;
}

std::string temp_name_of(const std::string& name) {
  if (const PoolFile* file = find_data_file(name)) return file->partner;
  return name.substr(0, name.rfind('.') + 1) + "TMP";
}

// What every change to a data file checks first: the pool opened for writing, and its lock
// held (by this process for its run, or taken here for this change alone).
SaveStatus check_pool_writable(std::optional<PoolLock>& own_lock) {
  if (pool_read_only()) return SaveStatus::failure(kReadOnlyPoolMessage);
  if (pool_lock_held()) return {};
  LockRefusal refusal;
  if (auto taken = PoolLock::try_take(&refusal)) {
    own_lock.emplace(std::move(*taken));
    return {};
  }
  if (refusal.held_elsewhere) return SaveStatus::failure(kPoolInUseMessage);
  // The box has room for the error; the commands say which file it was about.
  return SaveStatus::failure(refusal.error ? describe_file_error(refusal.error) : "Bad lock file",
                             refusal.why);
}

// The players file rewritten record by record: keep(stored, out) appends what becomes of
// each record on file, and `finish` what comes after them. Fails without writing when the
// file is there but cannot be read, does not read as whole records (writing back what such
// a file seems to hold would tear a record and lose a player), or is no longer the file the
// caller decided on (`read_before`, when given).
SaveStatus rewrite_players(const std::function<void(const StoredRecord&, std::string&)>& keep,
                           const std::function<void(std::string&)>& finish,
                           const std::optional<FileIdentity>& read_before = std::nullopt) {
  return write_data_file(kPlayersFile,
                         [&](const DataFileSink& put, std::optional<FileIdentity>& read_as) {
                           std::string out;
                           SaveStatus status;
                           FileIdentity identity;
                           ShapeCheck shape(DataKind::kPlayers, kPlayersFile, ShapeUse::kRewrite);
                           ReadOutcome outcome = scan_records(
                               [&](StoredRecord& stored) {
                                 keep(stored, out);
                                 if (out.size() >= kWriteChunk) {
                                   status = put(out);
                                   out.clear();
                                 }
                                 return bool(status);
                               },
                               &identity, kPlayersFile, &shape, nullptr, true);
                           // A players file that is there but cannot be read must not be replaced.
                           if (outcome == ReadOutcome::kUnreadable)
                             return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
                           if (!status) return status;
                           if (std::string verdict = shape.finish(); !verdict.empty())
                             return shape.refusal(verdict);
                           if (read_before && identity != *read_before)
                             return SaveStatus::failure(kFileChangedMessage);
                           read_as = identity;
                           finish(out);
                           return put(out);
                         });
}

}  // namespace

namespace {

const char* kind_text(DataKind kind) {
  switch (kind) {
    case DataKind::kResults:
      return "results file";
    case DataKind::kPlayers:
      return "players file";
    case DataKind::kScores:
      return "scores file";
    case DataKind::kOwnTeams:
      return "teams file";
    case DataKind::kRegionNames:
      return "regions file";
    case DataKind::kRatings:
      return "ratings file";
    case DataKind::kTiebreak:
      return "tie-breaker file";
    case DataKind::kPrizes:
      return "prizes file";
  }
  return "data file";
}

// A data file that is a link is updated at its target, but only when the target reads as
// that kind of file: a link to something else (a password file) is never written through.
SaveStatus check_link_target(const std::string& name) {
  struct stat st;
  const PoolFile* file = find_data_file(name);
  if (!file || ::lstat(pool_path(name).c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  const std::string target = link_target(pool_path(name));
  ShapeCheck shape(file->kind, target, ShapeUse::kRewrite);
  int error = 0;
  ReadOutcome outcome = scan_file_lines(
      target,
      [&](const std::string& line, const LineFacts& facts) { return shape.take(line, facts); },
      nullptr, &error);
  if (outcome == ReadOutcome::kMissing) return {};
  if (outcome == ReadOutcome::kUnreadable) return SaveStatus::failure("Cannot read " + name);
  if (identify_file(target).size == 0) return {};
  if (std::string verdict = shape.finish(); !verdict.empty())
    return SaveStatus::failure("Bad link " + name, name + " is a link to " + target +
                                                       ", which is no " + kind_text(file->kind) +
                                                       ": " + verdict);
  return {};
}

}  // namespace

SaveStatus write_data_file(const std::string& name, const DataFileProducer& produce) {
  std::optional<PoolLock> own_lock;
  if (SaveStatus status = check_pool_writable(own_lock); !status) return status;
  if (SaveStatus status = check_link_target(name); !status) return status;
  AtomicRewrite rewrite(pool_path(name), temp_name_of(name));
  if (SaveStatus status = rewrite.begin(); !status) return status;
  ReplaceOptions options;
  SaveStatus status =
      produce([&](std::string_view bytes) { return rewrite.write(bytes); }, options.expected);
  if (!status) return status;
  int unkept = 0;
  if (identify_file(rewrite.target()).exists) options.keep_old_as = new_history_path(name, &unkept);
  status = rewrite.commit(options);
  if (!status) return status;
  remember_file(name, identify_file(rewrite.target()));
  prune_history(name);
  if (!unkept) unkept = rewrite.keep_error();
  if (unkept) status.version_not_kept = unkept_version_reason(unkept);
  return status;
}

SaveStatus write_data_file(const std::string& name, const std::string& bytes,
                           std::optional<FileIdentity> read_as) {
  return write_data_file(name, [&](const DataFileSink& put, std::optional<FileIdentity>& expected) {
    expected = read_as;
    return put(bytes);
  });
}

SaveStatus remove_data_file(const std::string& name, std::optional<FileIdentity> read_as) {
  std::optional<PoolLock> own_lock;
  if (SaveStatus status = check_pool_writable(own_lock); !status) return status;
  const std::string target = link_target(pool_path(name));
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
    return SaveStatus::failure(kReadOnlyFileMessage);
  if (read_as && identify_file(target) != *read_as) return SaveStatus::failure(kFileChangedMessage);
  int unkept = 0;
  std::string kept = new_history_path(name, &unkept);
  bool linked = !kept.empty() && ::link(target.c_str(), kept.c_str()) == 0;
  if (!kept.empty() && !linked && errno != ENOENT) unkept = errno;
  if (!delete_file(target) && errno != ENOENT) {
    int error = errno;
    if (linked) ::unlink(kept.c_str());
    return SaveStatus::failure(describe_file_error(error));
  }
  remember_file(name, {});
  prune_history(name);
  SaveStatus removed;
  if (unkept) removed.version_not_kept = unkept_version_reason(unkept);
  return removed;
}

std::optional<std::vector<std::string>> read_values(const std::string& path, size_t limit) {
  std::vector<std::string> values;
  auto outcome = scan_plain_lines(path, [&](const std::string& line) {
    values.push_back(trim_blanks(line));
    return values.size() < limit;
  });
  if (outcome != ReadOutcome::kRead) return std::nullopt;
  return values;
}

void append_value(std::string& out, const std::string& value) {
  out += value;
  out += "\r\n";
}

std::string load_configuration() {
  auto values = read_values(kConfigFile, 1);
  if (values && !values->empty() && upper_case((*values)[0]) == "LASERJET") return "\r\n";
  return "";
}

void load_results(BracketSlots& table) {
  std::vector<std::string> values;
  FileIdentity identity;
  ReadOutcome outcome = scan_plain_lines(
      kResultsFile,
      [&](const std::string& line) {
        values.push_back(trim_blanks(line));
        return values.size() < size_t(kBracketValues);
      },
      &identity);
  if (outcome == ReadOutcome::kUnreadable) return;
  remember_file(kResultsFile, identity);
  if (outcome != ReadOutcome::kRead) return;
  size_t i = 0;
  for_each_value(table, [&](std::string& value) {
    value = i < values.size() ? values[i] : std::string();
    ++i;
  });
}

SaveStatus save_results(BracketSlots& table) {
  // A results file that is there but cannot be read was never loaded: replacing it would
  // lose whatever it holds.
  if (scan_plain_lines(kResultsFile, [](const std::string&) { return false; }) ==
      ReadOutcome::kUnreadable)
    return SaveStatus::failure("Cannot read " + std::string(kResultsFile));
  std::string bytes;
  bytes.reserve(kBracketValues * 12);
  for_each_value(table, [&](std::string& value) {
    if (value.empty()) value = " ";
    append_value(bytes, value);
  });
  return write_data_file(kResultsFile, bytes, remembered_file(kResultsFile));
}

std::optional<std::vector<PlayerRecord>> read_players() {
  std::vector<PlayerRecord> records;
  FileIdentity identity;
  ReadOutcome outcome = read_player_records(records, kMaxPlayers, &identity);
  if (outcome != ReadOutcome::kUnreadable) remember_file(kPlayersFile, identity);
  if (outcome != ReadOutcome::kRead) return std::nullopt;
  return records;
}

ReadResult scan_players(const std::function<bool(PlayerRecord&)>& visit, const std::string& path) {
  switch (scan_records([&](StoredRecord& stored) { return visit(stored.record); }, nullptr, path)) {
    case ReadOutcome::kMissing:
      return ReadResult::kMissing;
    case ReadOutcome::kRead:
      return ReadResult::kRead;
    case ReadOutcome::kUnreadable:
      break;
  }
  return ReadResult::kUnreadable;
}

std::vector<std::string> read_player_names(int limit) {
  std::vector<std::string> names;
  std::vector<PlayerRecord> records;
  if (read_player_records(records, limit) != ReadOutcome::kRead) return names;
  for (const PlayerRecord& record : records)
    names.push_back(trim_blanks(record.name));
  return names;
}

bool load_player(const std::string& name, PlayerBracket& bracket) {
  bool found = false;
  scan_records([&](StoredRecord& stored) {
    if (!same_player(stored.record.name, name)) return true;
    bracket = std::move(stored.record.bracket);
    found = true;
    return false;
  });
  return found;
}

SaveStatus save_player_bracket(const PlayerBracket& bracket) {
  const std::string& name = bracket.player_name;
  bool replaced = false;
  return rewrite_players(
      [&](const StoredRecord& stored, std::string& out) {
        if (same_player(stored.record.name, name)) {
          append_record(out, name, bracket);
          replaced = true;
        } else {
          append_stored_record(out, stored);
        }
      },
      [&](std::string& out) {
        if (!replaced) append_record(out, name, bracket);
      });
}

SaveStatus save_player_brackets(const std::vector<PlayerBracket>& brackets,
                                const std::optional<FileIdentity>& read_as) {
  std::vector<bool> placed(brackets.size(), false);
  return rewrite_players(
      [&](const StoredRecord& stored, std::string& out) {
        const PlayerBracket* replacement = nullptr;
        for (size_t i = 0; i < brackets.size() && !replacement; ++i) {
          if (same_player(stored.record.name, brackets[i].player_name)) {
            replacement = &brackets[i];
            placed[i] = true;
          }
        }
        if (!replacement || same_values(stored.record, *replacement))
          append_stored_record(out, stored);
        else
          append_record(out, replacement->player_name, *replacement);
      },
      [&](std::string& out) {
        for (size_t i = 0; i < brackets.size(); ++i)
          if (!placed[i]) append_record(out, brackets[i].player_name, brackets[i]);
      },
      read_as);
}

SaveStatus delete_player(const std::string& name) {
  // A first look finds whether there is anything to do and whether a record stays.
  bool dropped = false, kept = false;
  FileIdentity identity;
  ShapeCheck shape(DataKind::kPlayers, kPlayersFile, ShapeUse::kRewrite);
  switch (scan_records(
      [&](StoredRecord& stored) {
        (same_player(stored.record.name, name) ? dropped : kept) = true;
        return true;
      },
      &identity, kPlayersFile, &shape)) {
    case ReadOutcome::kUnreadable:
      return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
    case ReadOutcome::kMissing:
      return {};
    case ReadOutcome::kRead:
      break;
  }
  if (std::string verdict = shape.finish(); !verdict.empty()) return shape.refusal(verdict);
  if (!dropped) return {};
  // The last player gone: no players file at all, so that every reader says so.
  if (!kept) return remove_data_file(kPlayersFile, identity);
  return rewrite_players(
      [&](const StoredRecord& stored, std::string& out) {
        if (!same_player(stored.record.name, name)) append_stored_record(out, stored);
      },
      [](std::string&) {});
}

bool players_exist() {
  return file_size(pool_path(kPlayersFile)) > 0;
}

namespace {

// A line of SCORES.DAT as the calculation writes it: the name padded to at least 21
// characters, a blank, then the total with its sign place (a blank or "-") before the digits.
bool is_score_line(const std::string& line) {
  size_t digits = 0;
  while (digits < line.size() &&
         std::isdigit(static_cast<unsigned char>(line[line.size() - 1 - digits])))
    ++digits;
  if (digits == 0 || digits > 4 || line.size() < size_t(kNameWidth) + 2 + digits) return false;
  const size_t sign = line.size() - 1 - digits;
  return (line[sign] == ' ' || line[sign] == '-') && line[sign - 1] == ' ';
}

std::string lines_text(int64_t n) {
  return std::to_string(n) + (n == 1 ? " line" : " lines");
}

}  // namespace

ShapeCheck::ShapeCheck(DataKind kind, std::string file, ShapeUse use)
    : kind_(kind), file_(std::move(file)), use_(use) {}

ShapeCheck::~ShapeCheck() = default;

bool ShapeCheck::wrong(int64_t line, const std::string& what) {
  if (problem_.empty()) {
    problem_line_ = line;
    problem_ = file_ + " line " + std::to_string(line) + ": " + what;
  }
  return false;
}

void ShapeCheck::feed(std::string_view bytes) {
  if (!splitter_)
    splitter_ = std::make_unique<LineSplitter>(
        [this](const std::string& line, const LineFacts& facts) { return take(line, facts); });
  splitter_->feed(bytes);
}

bool ShapeCheck::take(const std::string& line, const LineFacts& facts) {
  if (!problem_.empty()) return false;
  const int64_t n = ++lines_;
  if (facts.bare_cr)
    return wrong(n,
                 "a carriage return with no line feed after it ends this line in the middle "
                 "of a value");
  if (facts.cut) return wrong(n, "longer than " + std::to_string(kMaxValueLength) + " characters");
  if (facts.nul && use_ == ShapeUse::kReading) return wrong(n, "a NUL byte: this is no text file");
  switch (kind_) {
    case DataKind::kResults:
      if (n > kBracketValues)
        return wrong(n, "a results file has " + lines_text(kBracketValues) + ", this one more");
      break;
    case DataKind::kScores:
      if (!is_score_line(line))
        return wrong(n, "not a score line (a name, a blank, then the points)");
      break;
    case DataKind::kPlayers:
      break;
    case DataKind::kOwnTeams:
      return own_team_line(n, line);
    case DataKind::kRegionNames:
      if (n > kRegions)
        return wrong(n, "a regions file has " + lines_text(kRegions) + ", this one more");
      if (std::string name = trim_blanks(line); !name.empty())
        if (std::string why = region_name_problem(name); !why.empty())
          return wrong(n, "\"" + name + "\" " + why);
      break;
    case DataKind::kRatings:
      if (trim_blanks(line).empty()) break;
      if (std::string why; !parse_rating_line(line, why)) return wrong(n, why);
      if (++names_ > kMaxRatings)
        return wrong(n, "a ratings file has at most " + std::to_string(kMaxRatings) +
                            " ratings; this is rating " + std::to_string(names_));
      break;
    case DataKind::kTiebreak:
      if (std::string why = tiebreak_line_problem(line); !why.empty()) return wrong(n, why);
      break;
    case DataKind::kPrizes:
      if (std::string why = prize_line_problem(line, int(names_)); !why.empty())
        return wrong(n, why);
      if (trim_blanks(line).empty()) break;
      if (is_place_line(line)) {
        if (fee_seen_) return wrong(n, "a place's line after the fee's");
        ++names_;
      } else if (fee_seen_) {
        return wrong(n, "a second fee line");
      } else {
        fee_seen_ = true;
      }
      break;
  }
  return true;
}

bool ShapeCheck::own_team_line(int64_t n, const std::string& line) {
  const std::string name = trim_blanks(line);
  if (name.empty()) return true;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return wrong(n, "a control character (code " +
                          std::to_string(int(static_cast<unsigned char>(c))) +
                          "): a team's name holds none");
  if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return wrong(n, "a team's name starts with a letter");
  if (name.size() > size_t(kTeamNameWidth))
    return wrong(n, "\"" + name + "\" has " + std::to_string(name.size()) +
                        " characters; a team's name has at most " + std::to_string(kTeamNameWidth));
  if (++names_ > kMaxOwnTeams)
    return wrong(n, "the pool keeps at most " + std::to_string(kMaxOwnTeams) +
                        " teams of its own; this is name " + std::to_string(names_));
  return true;
}

std::string ShapeCheck::finish() {
  if (!finished_) {
    finished_ = true;
    if (splitter_) splitter_->finish();
  }
  if (!problem_.empty()) return problem_;
  switch (kind_) {
    case DataKind::kResults:
      if (lines_ < kBracketValues) {
        if (lines_ == 0)
          return file_ + " is empty; a results file has " + lines_text(kBracketValues);
        wrong(lines_, "the file ends here, after " + lines_text(lines_) + "; a results file has " +
                          lines_text(kBracketValues));
      }
      break;
    case DataKind::kPlayers:
      if (int64_t part = lines_ % int64_t(kRecordLines); part != 0)
        wrong(lines_ - part + 1, "the record that starts here is cut short: the file ends " +
                                     lines_text(part) + " into it, and a record has " +
                                     lines_text(int64_t(kRecordLines)));
      break;
    case DataKind::kScores:
    case DataKind::kOwnTeams:
    case DataKind::kRegionNames:
    case DataKind::kRatings:
    case DataKind::kTiebreak:
      break;
    case DataKind::kPrizes:
      if (fee_seen_ && names_ == 0) wrong(lines_, "a fee without any place's share");
      break;
  }
  return problem_;
}

SaveStatus ShapeCheck::refusal(const std::string& verdict) const {
  std::string where = problem_line_ > 0 ? file_ + " line " + std::to_string(problem_line_) : file_;
  return SaveStatus::failure("Bad " + where, verdict);
}

namespace {

std::string unreadable_text(const std::string& file, int error) {
  if (error == EISDIR) return file + " is a folder, not a file";
  if (error == EACCES || error == EPERM) return "cannot read " + file + ": permission denied";
  if (error == EINVAL || error == 0) return file + " is not a plain file";
  return "cannot read " + file + ": " + std::strerror(error);
}

}  // namespace

std::string unreadable_data_file() {
  for (const PoolFile& file : pool_file_table()) {
    if (file.role != PoolFileRole::kData) continue;
    int error = 0;
    if (scan_lines(
            file.name, [](const std::string&, const LineFacts&) { return false; }, nullptr,
            &error) == ReadOutcome::kUnreadable)
      return unreadable_text(file.name, error);
  }
  return {};
}

CheckedRead read_results_checked(BracketSlots& table, const std::string& path) {
  std::vector<std::string> values;
  CheckedRead read = read_values_checked(DataKind::kResults, values, path);
  // An empty results file holds no results, as a missing one.
  if (read.result == ReadResult::kRead && read.identity.size == 0) {
    read.result = ReadResult::kMissing;
    read.problem.clear();
    return read;
  }
  if (read.result != ReadResult::kRead || !read.problem.empty()) return read;
  size_t i = 0;
  for_each_value(table, [&](std::string& value) { value = values[i++]; });
  return read;
}

CheckedRead read_values_checked(DataKind kind, std::vector<std::string>& values,
                                const std::string& path) {
  CheckedRead read;
  ShapeCheck shape(kind, path);
  std::vector<std::string> found;
  int error = 0;
  ReadOutcome outcome = scan_lines(
      path,
      [&](const std::string& line, const LineFacts& facts) {
        if (!shape.take(line, facts)) return false;
        found.push_back(trim_blanks(line));
        return true;
      },
      &read.identity, &error);
  if (outcome == ReadOutcome::kMissing) return read;
  if (outcome == ReadOutcome::kUnreadable) {
    read.result = ReadResult::kUnreadable;
    read.problem = unreadable_text(path, error);
    return read;
  }
  read.result = ReadResult::kRead;
  read.problem = shape.finish();
  if (read.problem.empty()) values = std::move(found);
  return read;
}

std::optional<std::string> pool_title_line(const std::string& line) {
  const std::string text = trim_blanks(line);
  if (text.size() < 6 || upper_case(text.substr(0, 6)) != "TITLE=") return std::nullopt;
  std::string title = trim_blanks(text.substr(6));
  if (title.size() > kPoolTitleWidth) title = trim_blanks(title.substr(0, kPoolTitleWidth));
  return title;
}

CheckedRead read_configuration_checked(std::string& suffix, std::string* title) {
  std::vector<std::string> values;
  CheckedRead read;
  int error = 0;
  if (title) title->clear();
  // The settings are a few lines; what stands beyond the first 64 is no setting.
  ReadOutcome outcome = scan_lines(
      kConfigFile,
      [&](const std::string& line, const LineFacts&) {
        values.push_back(trim_blanks(line));
        if (title)
          if (auto named = pool_title_line(line)) *title = *named;
        return title != nullptr && values.size() < 64;
      },
      &read.identity, &error);
  if (outcome == ReadOutcome::kUnreadable) {
    read.result = ReadResult::kUnreadable;
    read.problem = unreadable_text(kConfigFile, error);
    return read;
  }
  if (outcome == ReadOutcome::kRead) read.result = ReadResult::kRead;
  suffix = !values.empty() && upper_case(values[0]) == "LASERJET" ? "\r\n" : "";
  return read;
}

namespace {

// The players file judged line by line (ShapeCheck), for a file that PlayersShapeScan did not
// find plain.
CheckedRead check_players_file_by_line(const std::string& path) {
  CheckedRead read;
  ShapeCheck shape(DataKind::kPlayers, path);
  bool any = false;
  int error = 0;
  const ReadOutcome outcome = scan_lines(
      path,
      [&](const std::string& line, const LineFacts& facts) {
        any = true;
        return shape.take(line, facts);
      },
      &read.identity, &error);
  if (outcome == ReadOutcome::kUnreadable) {
    read.result = ReadResult::kUnreadable;
    read.problem = unreadable_text(path, error);
    return read;
  }
  std::string verdict = shape.finish();
  if ((outcome == ReadOutcome::kMissing || !any) && verdict.empty()) return read;
  read.result = ReadResult::kRead;
  read.problem = verdict;
  return read;
}

// ---- the players file at the speed of its bytes, for the commands that read every player ----

// Whether the players file is plain, found 64 bytes at a time: whole records of lines that
// ShapeCheck takes without a look, none with a bare CR, a NUL or more than 1,024 characters
// (a CR LF line of exactly 1,024 is left to the line-by-line check too). Most files are;
// what is wrong with any other the line-by-line check says in its words.
class PlayersShapeScan {
 public:
  size_t consume(std::string_view bytes, bool at_end) {
    const char* p = bytes.data();
    const size_t n = bytes.size();
    size_t i = 0, line_start = line_start_;
    int64_t lines = lines_;
    for (; i + 64 < n; i += 64) {
      bool unplain = false;
      const uint64_t lf = plain_line_feeds64(p + i, unplain);
      if (unplain) return refuse();
      // A line longer than a block can only be the one the block's first LF ends; the lines
      // inside a block are shorter. So the lengths are judged once a block.
      if (lf == 0) continue;
      if (base_ + i + size_t(__builtin_ctzll(lf)) - line_start > kMaxValueLength) return refuse();
      lines += int64_t(bits_set(lf));
      line_start = base_ + i + size_t(64 - __builtin_clzll(lf));
    }
    line_start_ = line_start;
    lines_ = lines;
    if (!at_end) {
      base_ += i;
      return i;
    }
    for (; i < n; ++i) {
      if (p[i] == '\0' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'))) return refuse();
      if (p[i] == '\n') end_line(base_ + i);
    }
    base_ += n;
    if (base_ > line_start_) end_line(base_);  // a last line without its end
    if (lines_ % int64_t(kRecordLines) != 0) plain_ = false;
    return plain_ ? n : kStop;
  }
  bool plain() const { return plain_; }
  int64_t lines() const { return lines_; }

 private:
  size_t refuse() {
    plain_ = false;
    return kStop;
  }
  // `at` is where the line's end (its LF) stands in the file.
  void end_line(size_t at) {
    if (at - line_start_ > kMaxValueLength) plain_ = false;
    line_start_ = at + 1;
    ++lines_;
  }
  size_t base_ = 0;        // where the buffer starts in the file
  size_t line_start_ = 0;  // where the line being read starts in the file
  int64_t lines_ = 0;
  bool plain_ = true;
};

// The line (1 to 144) of a record that holds each game's winner, by the game's index.
const std::array<size_t, kGames>& winner_lines() {
  static const std::array<size_t, kGames> lines = [] {
    // A record's values stand in the files' order of places, after its name line.
    std::array<size_t, kGames> out{};
    for (const Game& g : games())
      out[size_t(g.index)] = size_t(g.file_position) + 1;
    return out;
  }();
  return lines;
}

// The records of the players file handed on as views of the buffer, a record at a time, the
// file judged in the same pass as check_players_file judges it, 64 bytes at a time: a NUL, a
// bare CR, a line of more than 1,024 characters or a record cut short stops the reading as
// a fault (the line-by-line check then says what it is). The line ends of a record are
// gathered first, then only the lines that hold the name and the picks are looked at.
class CheckedPicksScan {
 public:
  explicit CheckedPicksScan(const std::function<bool(const PlayerPicks&)>& visit) : visit_(visit) {
    taken_[0] = {0, &picks_.name};
    const auto& winner_at = winner_lines();
    for (size_t g = 0; g < size_t(kGames); ++g)
      taken_[g + 1] = {winner_at[g], &picks_.winner[g]};
    std::sort(taken_.begin(), taken_.end(),
              [](const Taken& a, const Taken& b) { return a.line < b.line; });
  }

  // Each call starts at a record's start: it takes the whole records the bytes hold and says
  // where the first it could not take whole starts (the next call begins there).
  size_t consume(std::string_view bytes, bool at_end) {
    const char* p = bytes.data();
    const size_t n = bytes.size();
    size_t record_start = 0, line_start = 0;
    // ends_[0] is where the line before the record ends (before the bytes: wrapped below 0),
    // ends_[1 + k] where the record's line k ends (its LF).
    ends_[0] = size_t(-1);
    size_t held = 1;
    size_t i = 0;
    for (; i + 64 < n; i += 64) {
      bool unplain = false;
      uint64_t lf = plain_line_feeds64(p + i, unplain);
      if (unplain) return fault();
      if (lf == 0) {
        // No line end since line_start: a line too long whatever CR stands before its LF.
        if (i + 64 - line_start > kMaxValueLength + 1) return fault();
        continue;
      }
      // Only the block's first LF can end a line that started before the block.
      if (line_length(p, line_start, i + size_t(__builtin_ctzll(lf))) > kMaxValueLength)
        return fault();
      line_start = i + size_t(64 - __builtin_clzll(lf));
      size_t* end = ends_.data() + held;
      do {
        *end++ = i + size_t(__builtin_ctzll(lf));
        lf &= lf - 1;
      } while (lf != 0);
      held = size_t(end - ends_.data());
      if (held > kRecordLines) {
        if (!take_record(p)) return kStop;
        held = keep_after_record(held);
        record_start = ends_[0] + 1;
      }
    }
    if (!at_end) return record_start;
    // The last bytes one at a time, and a last line without its end.
    for (; i <= n; ++i) {
      if (i < n && (p[i] == '\0' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'))))
        return fault();
      if (i < n ? p[i] != '\n' : i == line_start) continue;
      if (line_length(p, line_start, i) > kMaxValueLength) return fault();
      line_start = i + 1;
      ends_[held++] = i;
      if (held <= kRecordLines) continue;
      if (!take_record(p)) return kStop;
      held = keep_after_record(held);
    }
    return held == 1 ? n : fault();
  }
  int64_t records() const { return records_; }
  bool faulty() const { return faulty_; }

 private:
  size_t fault() {
    faulty_ = true;
    return kStop;
  }
  // The characters of the line from `start` that ends at `at` (its LF, or the end of the
  // bytes), less a CR before the LF.
  static size_t line_length(const char* p, size_t start, size_t at) {
    return at - start - size_t(at > start && p[at - 1] == '\r');
  }
  // The record whose line ends ends_ holds; false to stop.
  bool take_record(const char* p) {
    for (const Taken& t : taken_) {
      const char* first = p + (ends_[t.line] + 1);
      const char* last = p + ends_[t.line + 1];
      if (last > first && last[-1] == '\r') --last;
      while (first < last && *first == ' ')
        ++first;
      while (last > first && last[-1] == ' ')
        --last;
      *t.value = std::string_view(first, size_t(last - first));
    }
    ++records_;
    return visit_(picks_);
  }
  // After a record is taken: the line ends held beyond it move up behind its last; how many
  // ends_ then holds.
  size_t keep_after_record(size_t held) {
    std::copy(ends_.begin() + kRecordLines, ends_.begin() + ptrdiff_t(held), ends_.begin());
    return held - kRecordLines;
  }

  // A line of the record that is read, and where its value goes.
  struct Taken {
    size_t line;
    std::string_view* value;
  };
  const std::function<bool(const PlayerPicks&)>& visit_;
  std::array<Taken, 1 + kGames> taken_;  // in the lines' order
  // The line ends of the record being read and of those of the block that follow it.
  std::array<size_t, 1 + kRecordLines + 64> ends_;
  PlayerPicks picks_;
  int64_t records_ = 0;
  bool faulty_ = false;
};

}  // namespace

CheckedRead check_players_file(const std::string& path) {
  CheckedRead read;
  PlayersShapeScan scan;
  const ReadOutcome outcome = scan_file_buffers(
      pool_path(path),
      [&](std::string_view bytes, bool at_end) { return scan.consume(bytes, at_end); },
      &read.identity);
  if (outcome == ReadOutcome::kMissing) return read;
  if (outcome == ReadOutcome::kRead && scan.plain()) {
    if (scan.lines() > 0) read.result = ReadResult::kRead;
    return read;
  }
  return check_players_file_by_line(path);
}

CheckedRead scan_player_picks(const std::function<bool(const PlayerPicks&)>& visit,
                              const std::string& path) {
  CheckedRead read;
  CheckedPicksScan scan(visit);
  int error = 0;
  const ReadOutcome outcome = scan_file_buffers(
      pool_path(path),
      [&](std::string_view bytes, bool at_end) { return scan.consume(bytes, at_end); },
      &read.identity, &error);
  if (outcome == ReadOutcome::kUnreadable) {
    read.result = ReadResult::kUnreadable;
    read.problem = unreadable_text(path, error);
    return read;
  }
  if (outcome == ReadOutcome::kMissing) return read;
  if (scan.faulty()) {
    // What is wrong, in the line-by-line check's words; a file it finds whole is not the one
    // read.
    CheckedRead judged = check_players_file_by_line(path);
    if (judged.problem.empty()) judged.problem = path + " changed while it was read";
    return judged;
  }
  if (scan.records() > 0) read.result = ReadResult::kRead;
  return read;
}

CheckedRead scan_players_checked(const std::function<bool(PlayerRecord&)>& visit,
                                 const std::string& path) {
  CheckedRead read;
  ShapeCheck shape(DataKind::kPlayers, path);
  bool stopped = false;
  int error = 0;
  ReadOutcome outcome = scan_records(
      [&](StoredRecord& stored) {
        stopped = !visit(stored.record);
        return !stopped;
      },
      &read.identity, path, &shape, &error);
  if (outcome == ReadOutcome::kUnreadable) {
    read.result = ReadResult::kUnreadable;
    read.problem = unreadable_text(path, error);
    return read;
  }
  std::string verdict = stopped ? std::string() : shape.finish();
  if (outcome == ReadOutcome::kMissing && verdict.empty()) return read;
  read.result = ReadResult::kRead;
  read.problem = verdict;
  return read;
}

}  // namespace brackivo
