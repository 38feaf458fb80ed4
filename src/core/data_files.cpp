// The data files of the pool folder. Readers never trust a file: a short file, a record cut
// short, NUL bytes, long lines and more records than the system shows all have a defined
// outcome. Writers build the whole new file in memory and hand it to the crash-safe rewrite.
#include "core/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "ui/text_helpers.h"

namespace brackivo {

namespace {

// A line longer than this keeps its first characters only, so that a damaged file cannot
// make a single value take unbounded memory. No value the system writes comes near it.
constexpr size_t kMaxValueLength = 64 * 1024;

enum class ReadOutcome { kMissing, kRead, kUnreadable };

// Splits the bytes into values: a line ends at CR LF, a bare LF or a bare CR; a last line
// without an ending counts too. Each value loses its outer blanks; the lines as they stand
// are kept too when asked for, so that a rewrite can copy a record unchanged.
class ValueSplitter {
 public:
  ValueSplitter(std::vector<std::string>& values, std::vector<std::string>* raw)
      : values_(values), raw_(raw) {}

  void feed(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      char c = p[i];
      if (after_cr_) {
        after_cr_ = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        after_cr_ = (c == '\r');
        end_line();
      } else {
        pending_ = true;
        if (line_.size() < kMaxValueLength) line_.push_back(c);
      }
    }
  }
  void finish() {
    if (pending_) end_line();
  }

 private:
  void end_line() {
    values_.push_back(trim_blanks(line_));
    if (raw_) raw_->push_back(line_);
    line_.clear();
    pending_ = false;
  }

  std::vector<std::string>& values_;
  std::vector<std::string>* raw_;
  std::string line_;
  bool pending_ = false;
  bool after_cr_ = false;
};

ReadOutcome read_value_file(const std::string& path, std::vector<std::string>& values,
                            std::vector<std::string>* raw = nullptr) {
  values.clear();
  if (raw) raw->clear();
  if (!file_exists(path)) return ReadOutcome::kMissing;
  int fd = open_file(path);
  if (fd < 0) return ReadOutcome::kUnreadable;
  ValueSplitter splitter(values, raw);
  char buffer[16384];
  bool failed = false;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    splitter.feed(buffer, size_t(n));
  }
  close_file(fd);
  splitter.finish();
  return failed ? ReadOutcome::kUnreadable : ReadOutcome::kRead;
}

// A record of the players file, with its 145 lines as they stand in the file.
struct StoredRecord {
  PlayerRecord record;
  std::vector<std::string> lines;
};
constexpr size_t kRecordLines = 1 + kBracketValues;

// The record scan: a name line, then 144 values; a record cut short keeps "" for the rest.
std::vector<StoredRecord> split_records(const std::vector<std::string>& values,
                                        const std::vector<std::string>& raw) {
  std::vector<StoredRecord> records;
  size_t i = 0;
  while (i < values.size()) {
    StoredRecord& stored = records.emplace_back();
    size_t first = i;
    stored.record.name = values[i++];
    for_each_place([&](int r, int s, int c) {
      if (i < values.size()) stored.record.bracket.at(r, s, c) = values[i++];
    });
    stored.lines.assign(raw.begin() + long(first), raw.begin() + long(i));
  }
  return records;
}

// The players file as it stands: kMissing also for a file of 0 bytes (no record).
ReadOutcome read_stored_records(std::vector<StoredRecord>& records) {
  records.clear();
  std::vector<std::string> values, raw;
  ReadOutcome outcome = read_value_file(kPlayersFile, values, &raw);
  if (outcome != ReadOutcome::kRead) return outcome;
  if (values.empty()) return ReadOutcome::kMissing;
  records = split_records(values, raw);
  return ReadOutcome::kRead;
}

ReadOutcome read_player_records(std::vector<PlayerRecord>& records) {
  std::vector<StoredRecord> stored;
  ReadOutcome outcome = read_stored_records(stored);
  records.clear();
  for (StoredRecord& s : stored)
    records.push_back(std::move(s.record));
  return outcome;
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

SaveStatus write_players(const std::string& bytes) {
  return write_file_atomically(kPlayersFile, bytes, kPlayersTempFile);
}

bool same_player(const std::string& a, const std::string& b) {
  return trim_blanks(a) == trim_blanks(b);
}

}  // namespace

std::optional<std::vector<std::string>> read_values(const std::string& path) {
  std::vector<std::string> values;
  if (read_value_file(path, values) != ReadOutcome::kRead) return std::nullopt;
  return values;
}

void append_value(std::string& out, const std::string& value) {
  out += value;
  out += "\r\n";
}

std::string load_configuration() {
  std::vector<std::string> values;
  if (read_value_file(kConfigFile, values) == ReadOutcome::kRead && !values.empty() &&
      upper_case(values[0]) == "LASERJET")
    return "\r\n";
  return "";
}

void load_results(BracketSlots& table) {
  std::vector<std::string> values;
  if (read_value_file(kResultsFile, values) != ReadOutcome::kRead) return;
  size_t i = 0;
  for_each_place([&](int r, int s, int c) {
    table.at(r, s, c) = i < values.size() ? values[i] : std::string();
    ++i;
  });
}

SaveStatus save_results(BracketSlots& table) {
  std::string bytes;
  bytes.reserve(kBracketValues * 12);
  for_each_place([&](int r, int s, int c) {
    std::string& value = table.at(r, s, c);
    if (value.empty()) value = " ";
    append_value(bytes, value);
  });
  return write_file_atomically(kResultsFile, bytes, kResultsTempFile);
}

std::optional<std::vector<PlayerRecord>> read_players() {
  std::vector<PlayerRecord> records;
  if (read_player_records(records) != ReadOutcome::kRead) return std::nullopt;
  return records;
}

std::vector<std::string> read_player_names(int limit) {
  std::vector<std::string> names;
  std::vector<PlayerRecord> records;
  if (read_player_records(records) != ReadOutcome::kRead) return names;
  for (const PlayerRecord& record : records) {
    if (int(names.size()) >= limit) break;
    names.push_back(trim_blanks(record.name));
  }
  return names;
}

bool load_player(const std::string& name, PlayerBracket& bracket) {
  std::vector<PlayerRecord> records;
  if (read_player_records(records) != ReadOutcome::kRead) return false;
  for (PlayerRecord& record : records) {
    if (same_player(record.name, name)) {
      bracket = std::move(record.bracket);
      return true;
    }
  }
  return false;
}

SaveStatus save_player_bracket(const PlayerBracket& bracket) {
  const std::string& name = bracket.player_name();
  std::vector<StoredRecord> records;
  // A players file that is there but cannot be read must not be replaced by this one record.
  if (read_stored_records(records) == ReadOutcome::kUnreadable)
    return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
  std::string bytes;
  bool replaced = false;
  for (const StoredRecord& stored : records) {
    if (same_player(stored.record.name, name)) {
      append_record(bytes, name, bracket);
      replaced = true;
    } else {
      append_stored_record(bytes, stored);
    }
  }
  if (!replaced) append_record(bytes, name, bracket);
  return write_players(bytes);
}

SaveStatus delete_player(const std::string& name) {
  std::vector<StoredRecord> records;
  switch (read_stored_records(records)) {
    case ReadOutcome::kUnreadable:
      return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
    case ReadOutcome::kMissing:
      return {};
    case ReadOutcome::kRead:
      break;
  }
  std::string bytes;
  bool dropped = false;
  for (const StoredRecord& stored : records) {
    if (same_player(stored.record.name, name))
      dropped = true;
    else
      append_stored_record(bytes, stored);
  }
  if (!dropped) return {};
  if (!bytes.empty()) return write_players(bytes);
  // The last player gone: no players file at all, so that every reader says so.
  if (!delete_file(kPlayersFile) && errno != ENOENT)
    return SaveStatus::failure(describe_file_error(errno));
  return {};
}

bool players_exist() {
  return file_size(kPlayersFile) > 0;
}

}  // namespace brackivo
