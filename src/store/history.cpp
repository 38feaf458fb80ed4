// The history folder: names, the bound, the listing.
#include "store/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/dos_files.h"
#include "store/data_files.h"
#include "store/pool_file_table.h"

namespace brackivo {

namespace {

// The data files, as the table of the pool's files names them.
std::vector<const char*> data_files() {
  std::vector<const char*> files;
  for (const PoolFile& f : pool_file_table())
    if (f.role == PoolFileRole::kData) files.push_back(f.name);
  return files;
}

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
  for (const char* file : data_files()) {
    std::string prefix = std::string(file) + ".";
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    auto replaced = parse_stamp(name.substr(prefix.size()));
    if (!replaced) return std::nullopt;
    struct stat st;
    if (::lstat(pool_path(history_path(name)).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return std::nullopt;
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
  if (::mkdir(pool_path(kHistoryFolder).c_str(), 0777) != 0 && errno != EEXIST) {
    if (error) *error = errno;
    return {};
  }
  int64_t ns = now_ns();
  // Two saves of one file within a microsecond get stamps a microsecond apart.
  for (int attempt = 0; attempt < 100; ++attempt, ns += 1000) {
    std::string path = pool_path(history_path(file + "." + stamp_of(ns)));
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
  const std::string history = pool_path(kHistoryFolder);
  bool there = ::lstat(history.c_str(), &folder) == 0;
  if (there && !S_ISDIR(folder.st_mode)) {
    problems.push_back(std::string(kHistoryFolder) + " is a file, not a folder" + none);
    return problems;
  }
  if (there && ::access(history.c_str(), W_OK | X_OK) != 0)
    problems.push_back(std::string(kHistoryFolder) + "/ is not writable" + none);
  // A version is a second name of the file, which only its own file system can give.
  struct stat home;
  const std::string pool = pool_path(".");
  if (!there && ::stat(pool.c_str(), &home) == 0) folder = home;
  if (!there && ::stat(pool.c_str(), &home) != 0) return problems;
  for (const char* file : data_files()) {
    struct stat st;
    if (::stat(pool_path(file).c_str(), &st) == 0 && st.st_dev != folder.st_dev)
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
    ::unlink(pool_path(history_path(names[i])).c_str());
}

std::vector<HistoryVersion> list_history() {
  std::vector<HistoryVersion> versions;
  DIR* dir = ::opendir(pool_path(kHistoryFolder).c_str());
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

SaveStatus restore_version(const HistoryVersion& version) {
  const std::string path = pool_path(history_path(version.name));
  const PoolFile* file = find_data_file(version.file);
  if (!file) return SaveStatus::failure(version.name + " is no version of a data file");
  const DataKind kind = file->kind;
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
