// The data files of the pool folder. Readers never trust a file: a short file, a record cut
// short, NUL bytes, long lines and more records than the system shows all have a defined
// outcome, and none takes more memory than the program can use: files are read as a stream,
// lines are cut at a bound, lists stop at 100 players, and a rewrite that copies records
// copies them as it reads them. Every write goes through write_data_file.
#include "core/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/history.h"
#include "core/pool_lock.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// A line longer than this keeps its first characters only, so that a damaged file cannot
// make a single value take unbounded memory. No value the system writes comes near it.
constexpr size_t kMaxValueLength = 1024;
// What a rewrite gathers before it hands the bytes on.
constexpr size_t kWriteChunk = 256 * 1024;

enum class ReadOutcome { kMissing, kRead, kUnreadable };

// Calls on_line with each line as it stands (at most kMaxValueLength characters): a line ends
// at CR LF, a bare LF or a bare CR; a last line without an ending counts too. on_line returns
// false to stop. A name that is there but is no readable file (a folder, no permission) is
// kUnreadable, so that no save takes it for a missing file. `identity` gets the file read.
ReadOutcome scan_lines(const std::string& path,
                       const std::function<bool(const std::string&)>& on_line,
                       FileIdentity* identity = nullptr) {
  if (identity) *identity = {};
  if (!file_exists(path)) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? ReadOutcome::kUnreadable : ReadOutcome::kMissing;
  }
  int fd = open_file(path);
  if (fd < 0) return ReadOutcome::kUnreadable;
  if (identity) *identity = identify_handle(fd);
  std::string line;
  bool pending = false, after_cr = false, failed = false, stopped = false;
  char buffer[16384];
  while (!stopped) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n && !stopped; ++i) {
      char c = buffer[i];
      if (after_cr) {
        after_cr = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        after_cr = (c == '\r');
        stopped = !on_line(line);
        line.clear();
        pending = false;
      } else {
        pending = true;
        if (line.size() < kMaxValueLength) line.push_back(c);
      }
    }
  }
  close_file(fd);
  if (pending && !stopped) on_line(line);
  return failed ? ReadOutcome::kUnreadable : ReadOutcome::kRead;
}

// A record of the players file, with its 145 lines as they stand in the file.
struct StoredRecord {
  PlayerRecord record;
  std::vector<std::string> lines;
};
constexpr size_t kRecordLines = 1 + kBracketValues;

// The places of a record in file order, for the line-by-line scan.
struct Place {
  int r, s, c;
};
const std::vector<Place>& record_places() {
  static const std::vector<Place> places = [] {
    std::vector<Place> p;
    for_each_place([&](int r, int s, int c) { p.push_back({r, s, c}); });
    return p;
  }();
  return places;
}

// The record scan: a name line, then 144 values; a record cut short keeps "" for the rest.
// on_record returns false to stop. kMissing also for a file that holds no line (no record).
ReadOutcome scan_records(const std::function<bool(StoredRecord&)>& on_record,
                         FileIdentity* identity = nullptr, const std::string& path = kPlayersFile) {
  StoredRecord current;
  bool any = false, stopped = false;
  const auto& places = record_places();
  auto emit = [&] {
    any = true;
    stopped = !on_record(current);
    current = StoredRecord();
    return !stopped;
  };
  ReadOutcome outcome = scan_lines(
      path,
      [&](const std::string& raw) {
        size_t at = current.lines.size();
        if (at == 0)
          current.record.name = trim_blanks(raw);
        else
          current.record.bracket.at(places[at - 1].r, places[at - 1].s, places[at - 1].c) =
              trim_blanks(raw);
        current.lines.push_back(raw);
        return current.lines.size() < kRecordLines || emit();
      },
      identity);
  if (outcome == ReadOutcome::kRead && !stopped && !current.lines.empty()) emit();
  if (outcome == ReadOutcome::kRead && !any) return ReadOutcome::kMissing;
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
  for_each_place([&](int r, int s, int c) { append_value(out, bracket.at(r, s, c)); });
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
  if (!same_player(record.name, bracket.player_name())) return false;
  bool same = true;
  for_each_place([&](int r, int s, int c) {
    if (record.bracket.at(r, s, c) != trim_blanks(bracket.at(r, s, c))) same = false;
  });
  return same;
}

std::string temp_name_of(const std::string& name) {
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
  return SaveStatus::failure(refusal.held_elsewhere ? kPoolInUseMessage : refusal.why);
}

// The players file rewritten record by record: keep(stored, out) appends what becomes of
// each record on file, and `finish` what comes after them. Fails without writing when the
// file is there but cannot be read, or when it is no longer the file the caller decided on
// (`read_before`, when given).
SaveStatus rewrite_players(const std::function<void(const StoredRecord&, std::string&)>& keep,
                           const std::function<void(std::string&)>& finish,
                           const std::optional<FileIdentity>& read_before = std::nullopt) {
  return write_data_file(kPlayersFile,
                         [&](const DataFileSink& put, std::optional<FileIdentity>& read_as) {
                           std::string out;
                           SaveStatus status;
                           FileIdentity identity;
                           ReadOutcome outcome = scan_records(
                               [&](StoredRecord& stored) {
                                 keep(stored, out);
                                 if (out.size() >= kWriteChunk) {
                                   status = put(out);
                                   out.clear();
                                 }
                                 return bool(status);
                               },
                               &identity);
                           // A players file that is there but cannot be read must not be replaced.
                           if (outcome == ReadOutcome::kUnreadable)
                             return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
                           if (!status) return status;
                           if (read_before && identity != *read_before)
                             return SaveStatus::failure(kFileChangedMessage);
                           read_as = identity;
                           finish(out);
                           return put(out);
                         });
}

}  // namespace

SaveStatus write_data_file(const std::string& name, const DataFileProducer& produce) {
  std::optional<PoolLock> own_lock;
  if (SaveStatus status = check_pool_writable(own_lock); !status) return status;
  AtomicRewrite rewrite(name, temp_name_of(name));
  if (SaveStatus status = rewrite.begin(); !status) return status;
  ReplaceOptions options;
  SaveStatus status =
      produce([&](std::string_view bytes) { return rewrite.write(bytes); }, options.expected);
  if (!status) return status;
  if (identify_file(rewrite.target()).exists) options.keep_old_as = new_history_path(name);
  status = rewrite.commit(options);
  if (!status) return status;
  remember_file(name, identify_file(rewrite.target()));
  prune_history(name);
  return {};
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
  const std::string target = link_target(name);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
    return SaveStatus::failure(kReadOnlyFileMessage);
  if (read_as && identify_file(target) != *read_as) return SaveStatus::failure(kFileChangedMessage);
  std::string kept = new_history_path(name);
  bool linked = !kept.empty() && ::link(target.c_str(), kept.c_str()) == 0;
  if (!delete_file(target) && errno != ENOENT) {
    int error = errno;
    if (linked) ::unlink(kept.c_str());
    return SaveStatus::failure(describe_file_error(error));
  }
  remember_file(name, {});
  prune_history(name);
  return {};
}

std::optional<std::vector<std::string>> read_values(const std::string& path, size_t limit) {
  std::vector<std::string> values;
  auto outcome = scan_lines(path, [&](const std::string& line) {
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
  ReadOutcome outcome = scan_lines(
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
  for_each_place([&](int r, int s, int c) {
    table.at(r, s, c) = i < values.size() ? values[i] : std::string();
    ++i;
  });
}

SaveStatus save_results(BracketSlots& table) {
  // A results file that is there but cannot be read was never loaded: replacing it would
  // lose whatever it holds.
  if (scan_lines(kResultsFile, [](const std::string&) { return false; }) ==
      ReadOutcome::kUnreadable)
    return SaveStatus::failure("Cannot read " + std::string(kResultsFile));
  std::string bytes;
  bytes.reserve(kBracketValues * 12);
  for_each_place([&](int r, int s, int c) {
    std::string& value = table.at(r, s, c);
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
  const std::string& name = bracket.player_name();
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
          if (same_player(stored.record.name, brackets[i].player_name())) {
            replacement = &brackets[i];
            placed[i] = true;
          }
        }
        if (!replacement || same_values(stored.record, *replacement))
          append_stored_record(out, stored);
        else
          append_record(out, replacement->player_name(), *replacement);
      },
      [&](std::string& out) {
        for (size_t i = 0; i < brackets.size(); ++i)
          if (!placed[i]) append_record(out, brackets[i].player_name(), brackets[i]);
      },
      read_as);
}

SaveStatus delete_player(const std::string& name) {
  // A first look finds whether there is anything to do and whether a record stays.
  bool dropped = false, kept = false;
  FileIdentity identity;
  switch (scan_records(
      [&](StoredRecord& stored) {
        (same_player(stored.record.name, name) ? dropped : kept) = true;
        return !(dropped && kept);
      },
      &identity)) {
    case ReadOutcome::kUnreadable:
      return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
    case ReadOutcome::kMissing:
      return {};
    case ReadOutcome::kRead:
      break;
  }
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
  return file_size(kPlayersFile) > 0;
}

}  // namespace brackivo
