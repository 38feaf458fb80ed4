#include "store/history_description.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "model/region_names.h"
#include "model/tournament.h"
#include "platform/file_layer.h"
#include "platform/line_ends.h"
#include "store/data_files.h"
#include "store/own_teams.h"
#include "store/prizes_file.h"
#include "store/ratings_file.h"
#include "store/region_names_file.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

constexpr size_t kRecordValues = size_t(kBracketValues);

// A data file's bytes and its values as the readers take them: a line ends at CR LF, a bare
// LF or a bare CR, a last line without an ending counts too, and a value is the line's
// first characters without their outer blanks. A kept version is mapped (history/ is only
// ever added to and pruned: no version is changed in place); the file as it stands is read,
// since a save may be under way. The players file's values are not split one by one: its
// records are (records_of).
struct FileValues {
  FileValues() = default;
  FileValues(const FileValues&) = delete;
  FileValues& operator=(const FileValues&) = delete;
  ~FileValues() { release(); }

  bool exists = false;
  bool readable = true;
  std::string_view bytes;  // into `read` or the mapping
  std::vector<std::string_view> values;

  std::string_view at(size_t i) const { return i < values.size() ? values[i] : std::string_view(); }

  void release() {
    if (mapped) ::munmap(mapped, mapped_size);
    mapped = nullptr;
    mapped_size = 0;
    bytes = {};
  }

  std::unique_ptr<char[]> read;  // its room, kept from file to file
  size_t read_room = 0;
  void* mapped = nullptr;
  size_t mapped_size = 0;
};

// Reads what is left of fd into f.read, growing it as needed; false after a read error.
bool read_bytes(int fd, FileValues& f, size_t expected) {
  constexpr size_t kReadRoom = 65536;
  size_t have = 0;
  for (;;) {
    if (f.read_room < have + kReadRoom) {
      const size_t room = std::max({f.read_room * 2, have + kReadRoom, expected + kReadRoom});
      std::unique_ptr<char[]> grown(new char[room]);
      if (have) std::memcpy(grown.get(), f.read.get(), have);
      f.read = std::move(grown);
      f.read_room = room;
    }
    const ssize_t n = ::read(fd, f.read.get() + have, f.read_room - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    have += size_t(n);
  }
  f.bytes = std::string_view(f.read.get(), have);
  return true;
}

// The pool's file of that name (`kept`: a version in history/) into `f`, whose memory the
// next file reuses: the values point into the bytes, so a FileValues stays where it was made.
void read_values(const std::string& name, FileValues& f, bool kept, bool split) {
  f.release();
  f.exists = false;
  f.readable = true;
  f.values.clear();
  const int fd = ::open(pool_path(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    f.readable = errno == ENOENT || errno == ENOTDIR;
    f.exists = !f.readable;
    return;
  }
  f.exists = true;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (kept && regular && st.st_size > 0) {
    void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      f.mapped = map;
      f.mapped_size = size_t(st.st_size);
      f.bytes = std::string_view(static_cast<const char*>(map), f.mapped_size);
    }
  }
  if (!f.mapped) f.readable = read_bytes(fd, f, regular ? size_t(st.st_size) : 0);
  ::close(fd);
  if (!f.readable || !split) return;

  const std::string_view all = f.bytes;
  LineEnds ends(all);
  size_t start = 0, end = 0, next = 0;
  while (ends.next(end, next)) {
    f.values.push_back(value_of_line(all.substr(start, end - start)));
    start = next;
  }
  if (start < all.size()) f.values.push_back(value_of_line(all.substr(start)));
}

std::string counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "Ann", "Ann and Bob", "Ann, Bob and Cy"; a long list names five and counts the rest.
std::string names_text(const std::vector<std::string_view>& names) {
  constexpr size_t kNamed = 5;
  std::vector<std::string> shown(names.begin(),
                                 names.begin() + long(std::min(names.size(), kNamed)));
  if (names.size() > kNamed) shown.push_back(std::to_string(names.size() - kNamed) + " more");
  std::string text;
  for (size_t i = 0; i < shown.size(); ++i)
    text += (i == 0 ? "" : i + 1 == shown.size() ? " and " : ", ") + shown[i];
  return text;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// ---- the players file: records of a name and 144 values ----

struct Record {
  std::string_view name;
  std::string_view values;  // its value lines as they stand, their line ends with them
  size_t lines;             // how many of its values the file holds (fewer at a cut end)
  bool first = true;        // the first record of its name (the one the program loads)
};

// The records of f into `records`, whose memory the next file reuses.
void records_of(const FileValues& f, std::vector<Record>& records) {
  records.clear();
  const std::string_view all = f.bytes;
  LineEnds ends(all);
  size_t start = 0, end = 0, next = 0;
  while (start < all.size()) {
    Record r{{}, {}, 0, true};
    if (!ends.next(end, next)) {
      r.name = value_of_line(all.substr(start));
      records.push_back(r);
      break;
    }
    r.name = value_of_line(all.substr(start, end - start));
    const size_t first = start = next;
    // The values' line ends, counted a block at a time; a last line without one counts too.
    r.lines = ends.skip(kRecordValues, start);
    if (r.lines < kRecordValues) {
      if (start < all.size()) ++r.lines;
      start = all.size();
    }
    r.values = all.substr(first, start - first);
    records.push_back(r);
  }
}

// A record's values one by one, "" for those a record cut short lacks.
void split_values(const Record& r, std::array<std::string_view, kRecordValues>& values) {
  values.fill({});
  LineEnds ends(r.values);
  size_t start = 0, end = 0, next = 0;
  for (size_t i = 0; i < r.lines; ++i) {
    if (!ends.next(end, next)) end = next = r.values.size();
    values[i] = value_of_line(r.values.substr(start, end - start));
    start = next;
  }
}

bool same_picks(const Record& a, const Record& b) {
  // Records that stand alike byte for byte are the most of any two versions.
  if (a.lines == b.lines && a.values == b.values) return true;
  std::array<std::string_view, kRecordValues> va, vb;
  split_values(a, va);
  split_values(b, vb);
  return va == vb;
}

// A players file's records, and each name once, at its first record (the one the program
// loads).
struct Players {
  std::vector<Record> records;
  std::unordered_map<std::string_view, const Record*> first;
};

void players_of(const FileValues& f, Players& p) {
  records_of(f, p.records);
  p.first.clear();
  p.first.reserve(p.records.size());
  for (Record& r : p.records)
    r.first = p.first.emplace(r.name, &r).second;
}

std::string players_held(const Players& players) {
  const std::vector<Record>& records = players.records;
  return records.empty() ? "holds no players"
                         : "holds " + counted(records.size(), "player", "players");
}

std::vector<std::string> players_undone(const Players& older, const Players& newer) {
  const auto& first_before = older.first;
  const auto& first_after = newer.first;
  std::vector<std::string_view> added, removed, changed;
  for (const Record& r : older.records) {
    if (!r.first) continue;
    auto it = first_after.find(r.name);
    if (it == first_after.end())
      removed.push_back(r.name);
    else if (!same_picks(r, *it->second))
      changed.push_back(r.name);
  }
  for (const Record& r : newer.records)
    if (r.first && !first_before.count(r.name)) added.push_back(r.name);
  std::vector<std::string> parts;
  if (!removed.empty()) parts.push_back("the removal of " + names_text(removed));
  if (!added.empty()) parts.push_back("the addition of " + names_text(added));
  if (changed.size() == 1)
    parts.push_back("the change to " + std::string(changed[0]) + "'s bracket");
  if (changed.size() > 1) parts.push_back("the changes to the brackets of " + names_text(changed));
  return parts;
}

// ---- the results file: 144 places, the field in slots 1 to 8 ----

bool field_place(size_t i) {
  return (i / 2) % size_t(kSlots) < 8;
}

std::string results_held(const FileValues& f) {
  size_t teams = 0, winners = 0;
  for (size_t i = 0; i < kRecordValues; ++i)
    if (!f.at(i).empty()) ++(field_place(i) ? teams : winners);
  const std::string field = teams == 64  ? "the field"
                            : teams == 0 ? "no teams"
                                         : std::to_string(teams) + " of the 64 teams";
  return "holds " + field + " and " +
         (winners ? counted(winners, "winner", "winners") : "no winners");
}

std::vector<std::string> results_undone(const FileValues& older, const FileValues& newer) {
  size_t filled = 0, cleared = 0, changed = 0;
  for (size_t i = 0; i < kRecordValues; ++i) {
    const std::string_view a = older.at(i), b = newer.at(i);
    if (a == b) continue;
    ++(a.empty() ? filled : b.empty() ? cleared : changed);
  }
  std::vector<std::string> parts;
  if (filled) parts.push_back("the filling of " + counted(filled, "place", "places"));
  if (cleared) parts.push_back("the clearing of " + counted(cleared, "place", "places"));
  if (changed) parts.push_back("the change to " + counted(changed, "place", "places"));
  return parts;
}

// ---- the scores file: a line a player ----

std::string scores_held(const FileValues& f) {
  const size_t lines = size_t(std::count_if(f.values.begin(), f.values.end(),
                                            [](std::string_view v) { return !v.empty(); }));
  return "holds the scores of " + counted(lines, "player", "players");
}

// ---- the pool's own teams and the regions' names: a name a line ----

size_t names_in(const FileValues& f) {
  return size_t(std::count_if(f.values.begin(), f.values.end(),
                              [](std::string_view v) { return !v.empty(); }));
}

std::string own_teams_held(const FileValues& f) {
  return "holds " + counted(names_in(f), "of the pool's own teams", "of the pool's own teams");
}

std::string region_names_held(const FileValues& f) {
  std::vector<std::string_view> names;
  for (std::string_view v : f.values)
    if (!v.empty()) names.push_back(v);
  return names.empty() ? "holds no region names" : "holds the regions " + names_text(names);
}

std::string ratings_held(const FileValues& f) {
  return "holds " + counted(names_in(f), "team's rating", "teams' ratings");
}

std::string tiebreak_held(const FileValues& f) {
  size_t guesses = 0;
  bool total = false;
  for (std::string_view v : f.values) {
    if (v.empty()) continue;
    if (v.substr(0, v.find('\t')) == kFinalTotalName)
      total = true;
    else
      ++guesses;
  }
  return "holds " + counted(guesses, "tie-breaker guess", "tie-breaker guesses") +
         (total ? " and the final's total" : "");
}

std::string prizes_held(const FileValues& f) {
  size_t places = 0;
  bool fee = false;
  for (std::string_view v : f.values) {
    if (v.empty()) continue;
    if (v.substr(0, v.find('\t')) == kFeeLineName)
      fee = true;
    else
      ++places;
  }
  return "holds " + counted(places, "paid place", "paid places") + (fee ? " and a fee" : "");
}

std::vector<std::string> names_undone(const FileValues& older, const FileValues& newer,
                                      const char* change) {
  if (older.values == newer.values) return {};
  return {change};
}

}  // namespace

std::vector<std::string> describe_versions(const std::string& file,
                                           const std::vector<HistoryVersion>& versions) {
  std::vector<std::string> texts;
  if (versions.empty()) return texts;
  const bool players = file == kPlayersFile, results = file == kResultsFile;
  const bool own_teams = file == kOwnTeamsFile, regions = file == kRegionNamesFile;
  const bool ratings = file == kRatingsFile;
  const bool tiebreak = file == kTiebreakFile;
  const bool prizes = file == kPrizesFile;
  // The records point into the bytes of their file, so each file stays where it was read.
  // Two files are held at a time, each read into the memory of the one before the last.
  auto older = std::make_unique<FileValues>(), newer = std::make_unique<FileValues>();
  read_values(history_path(versions[0].name), *older, true, !players);
  Players before, after;
  if (players) players_of(*older, before);
  for (size_t i = 0; i < versions.size(); ++i) {
    const bool newest = i + 1 == versions.size();
    read_values(newest ? file : history_path(versions[i + 1].name), *newer, !newest, !players);
    if (players) players_of(*newer, after);

    std::string text;
    if (!older->readable) {
      text = "cannot be read";
    } else {
      text = players     ? players_held(before)
             : results   ? results_held(*older)
             : own_teams ? own_teams_held(*older)
             : regions   ? region_names_held(*older)
             : ratings   ? ratings_held(*older)
             : tiebreak  ? tiebreak_held(*older)
             : prizes    ? prizes_held(*older)
                         : scores_held(*older);
      if (!newer->readable) {
        text += "; the version after it cannot be read";
      } else {
        std::vector<std::string> undone =
            players     ? players_undone(before, after)
            : results   ? results_undone(*older, *newer)
            : own_teams ? names_undone(*older, *newer, "the change to the pool's own teams")
            : regions   ? names_undone(*older, *newer, "the renaming of the regions")
            : ratings   ? names_undone(*older, *newer, "the change to the ratings")
            : tiebreak  ? names_undone(*older, *newer, "the change to the tie-breaker")
            : prizes    ? names_undone(*older, *newer, "the change to the prizes")
                        : std::vector<std::string>{"the score calculation after it"};
        if (undone.empty()) undone.push_back("a save that changed nothing");
        const size_t later = versions.size() - 1 - i;
        if (later == 1) undone.push_back("the save after it");
        if (later > 1) undone.push_back("the " + std::to_string(later) + " saves after it");
        text += "; restore to undo " + joined(undone);
      }
    }
    texts.push_back(std::move(text));
    std::swap(older, newer);
    std::swap(before, after);
  }
  return texts;
}

}  // namespace brackivo
