// The history folder: names, the bound, the listing.
#include "core/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>

#include "core/data_files.h"
#include "core/own_teams.h"
#include "core/region_names.h"
#include "platform/dos_files.h"

namespace brackivo {

namespace {

constexpr const char* kDataFiles[] = {kPlayersFile, kResultsFile, kScoresFile, kOwnTeamsFile,
                                      kRegionNamesFile};

std::string stamp_of(int64_t ns) {
  std::time_t seconds = std::time_t(ns / 1000000000);
  std::tm tm{};
  ::gmtime_r(&seconds, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%06dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                int(ns % 1000000000 / 1000));
  return text;
}

std::optional<int64_t> parse_stamp(const std::string& stamp) {
  std::tm tm{};
  int micro = 0;
  char zone = 0;
  int used = 0;
  if (stamp.size() != 23 ||
      std::sscanf(stamp.c_str(), "%4d%2d%2dT%2d%2d%2d.%6d%c%n", &tm.tm_year, &tm.tm_mon,
                  &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &micro, &zone, &used) != 8 ||
      zone != 'Z' || used != 23)
    return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return int64_t(::timegm(&tm)) * 1000000000 + int64_t(micro) * 1000;
}

int64_t now_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::optional<HistoryVersion> parse_version(const std::string& name) {
  for (const char* file : kDataFiles) {
    std::string prefix = std::string(file) + ".";
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    auto replaced = parse_stamp(name.substr(prefix.size()));
    if (!replaced) return std::nullopt;
    struct stat st;
    if (::lstat(history_path(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return HistoryVersion{name, file, *replaced,
                          int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return std::nullopt;
}

}  // namespace

std::string history_path(const std::string& name) {
  return std::string(kHistoryFolder) + "/" + name;
}

std::string new_history_path(const std::string& file, int* error) {
  if (error) *error = 0;
  if (::mkdir(kHistoryFolder, 0777) != 0 && errno != EEXIST) {
    if (error) *error = errno;
    return {};
  }
  int64_t ns = now_ns();
  // Two saves of one file within a microsecond get stamps a microsecond apart.
  for (int attempt = 0; attempt < 100; ++attempt, ns += 1000) {
    std::string path = history_path(file + "." + stamp_of(ns));
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return path;
  }
  if (error) *error = EEXIST;
  return {};
}

std::string unkept_version_reason(int error) {
  switch (error) {
    case ENOTDIR:
    case EEXIST:
      return "history is not a folder";
    case EACCES:
    case EROFS:
      return "history is not writable";
    case EXDEV:
      return "File is on another disk";
    case EPERM:
      return "No hard links allowed";
    case EMLINK:
      return "Too many links to file";
    default:
      return describe_file_error(error);
  }
}

std::vector<std::string> history_problems() {
  std::vector<std::string> problems;
  const std::string none = ": the saves keep no earlier versions";
  struct stat folder;
  bool there = ::lstat(kHistoryFolder, &folder) == 0;
  if (there && !S_ISDIR(folder.st_mode)) {
    problems.push_back(std::string(kHistoryFolder) + " is a file, not a folder" + none);
    return problems;
  }
  if (there && ::access(kHistoryFolder, W_OK | X_OK) != 0)
    problems.push_back(std::string(kHistoryFolder) + "/ is not writable" + none);
  // A version is a second name of the file, which only its own file system can give.
  struct stat home;
  if (!there && ::stat(".", &home) == 0) folder = home;
  if (!there && ::stat(".", &home) != 0) return problems;
  for (const char* file : kDataFiles) {
    struct stat st;
    if (::stat(file, &st) == 0 && st.st_dev != folder.st_dev)
      problems.push_back(std::string(file) +
                         " is a link to another file system: its saves keep no earlier versions");
  }
  return problems;
}

void prune_history(const std::string& file) {
  std::vector<std::string> names;
  for (const HistoryVersion& v : list_history())
    if (v.file == file) names.push_back(v.name);
  for (size_t i = 0; i + kHistoryVersionsKept < names.size(); ++i)
    ::unlink(history_path(names[i]).c_str());
}

std::vector<HistoryVersion> list_history() {
  std::vector<HistoryVersion> versions;
  DIR* dir = ::opendir(kHistoryFolder);
  if (!dir) return versions;
  while (dirent* entry = ::readdir(dir))
    if (auto v = parse_version(entry->d_name)) versions.push_back(std::move(*v));
  ::closedir(dir);
  // The stamps have a fixed width, so name order is file order, then age.
  std::sort(versions.begin(), versions.end(),
            [](const HistoryVersion& a, const HistoryVersion& b) { return a.name < b.name; });
  return versions;
}

std::optional<HistoryVersion> find_history_version(const std::string& name) {
  if (name.find('/') != std::string::npos) return std::nullopt;
  return parse_version(name);
}

namespace {

struct PlayersOnFile {
  std::map<std::string, PlayerBracket> brackets;
  bool readable = true;
};

PlayersOnFile players_in(const std::string& path) {
  PlayersOnFile on_file;
  on_file.readable = scan_players(
                         [&](PlayerRecord& record) {
                           on_file.brackets.emplace(record.name, std::move(record.bracket));
                           return true;
                         },
                         path) != ReadResult::kUnreadable;
  return on_file;
}

std::string join_names(const std::string& what, const std::vector<std::string>& names) {
  std::string text = what;
  for (size_t i = 0; i < names.size(); ++i) {
    // A long list names a few and counts the rest.
    if (i == 5) return text + " and " + std::to_string(names.size() - 5) + " more";
    text += (i ? ", " : " ") + names[i];
  }
  return text;
}

std::string describe_players_change(const std::string& older, const std::string& newer) {
  PlayersOnFile before = players_in(older), after = players_in(newer);
  if (!before.readable || !after.readable) return "cannot be read";
  std::vector<std::string> added, removed, parts;
  int changed = 0;
  for (const auto& [name, bracket] : after.brackets)
    if (!before.brackets.count(name)) added.push_back(name);
  for (const auto& [name, bracket] : before.brackets) {
    auto it = after.brackets.find(name);
    if (it == after.brackets.end())
      removed.push_back(name);
    else if (!(it->second == bracket))
      ++changed;
  }
  if (!added.empty()) parts.push_back(join_names("added", added));
  if (!removed.empty()) parts.push_back(join_names("removed", removed));
  if (changed)
    parts.push_back(std::to_string(changed) + (changed == 1 ? " bracket" : " brackets") +
                    " changed");
  std::string text;
  for (const std::string& part : parts)
    text += (text.empty() ? "" : ", ") + part;
  return text.empty() ? "no player changed" : text;
}

std::string describe_results_change(const std::string& older, const std::string& newer) {
  auto before = read_values(older, size_t(kBracketValues));
  auto after = read_values(newer, size_t(kBracketValues));
  if (!before) before.emplace();
  if (!after) after.emplace();
  int filled = 0, cleared = 0, changed = 0;
  for (size_t i = 0; i < size_t(kBracketValues); ++i) {
    std::string a = i < before->size() ? (*before)[i] : "";
    std::string b = i < after->size() ? (*after)[i] : "";
    if (a == b) continue;
    if (a.empty())
      ++filled;
    else if (b.empty())
      ++cleared;
    else
      ++changed;
  }
  if (!filled && !cleared && !changed) return "no place changed";
  std::string text;
  auto add = [&](int n, const char* what) {
    if (n)
      text +=
          (text.empty() ? "" : ", ") + std::to_string(n) + (n == 1 ? " place " : " places ") + what;
  };
  add(filled, "filled");
  add(cleared, "cleared");
  add(changed, "changed");
  return text;
}

}  // namespace

std::string describe_change(const std::string& file, const std::string& older,
                            const std::string& newer) {
  if (!identify_file(newer).exists) return "file removed";
  if (file == kPlayersFile) return describe_players_change(older, newer);
  if (file == kResultsFile) return describe_results_change(older, newer);
  auto lines = read_values(newer);
  if (file == kOwnTeamsFile)
    return std::to_string(lines ? lines->size() : 0) + " of the pool's own teams";
  if (file == kRegionNamesFile) {
    std::string text;
    for (const std::string& name : lines ? *lines : std::vector<std::string>())
      text += (text.empty() ? "regions " : ", ") + name;
    return text;
  }
  return "scores of " + std::to_string(lines ? lines->size() : 0) + " players";
}

SaveStatus restore_version(const HistoryVersion& version) {
  const std::string path = history_path(version.name);
  const DataKind kind = version.file == kPlayersFile   ? DataKind::kPlayers
                        : version.file == kResultsFile ? DataKind::kResults
                                                       : DataKind::kScores;
  return write_data_file(version.file, [&](const DataFileSink& put, std::optional<FileIdentity>&) {
    // Only a file the saves kept: a plain file of its own, never a link planted in history/.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st;
    if (fd < 0 && errno == ELOOP) return SaveStatus::failure(version.name + " is a link");
    if (fd < 0) return SaveStatus::failure("Cannot read " + version.name);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return SaveStatus::failure(version.name + " is not a plain file");
    }
    // It must read as the kind of file it replaces; what is not is never put in place.
    ShapeCheck shape(kind, history_path(version.name));
    char buffer[65536];
    SaveStatus status;
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) status = SaveStatus::failure("Cannot read " + version.name);
      if (n <= 0 || !status) break;
      shape.feed(std::string_view(buffer, size_t(n)));
      status = put(std::string_view(buffer, size_t(n)));
      if (!status) break;
    }
    ::close(fd);
    if (!status) return status;
    if (std::string verdict = shape.finish(); !verdict.empty()) return shape.refusal(verdict);
    return status;
  });
}

}  // namespace brackivo
