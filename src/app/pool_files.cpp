#include "app/pool_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_files.h"
#include "platform/job_printer.h"
#include "sheets/pick_import.h"
#include "store/history.h"
#include "store/pool_lock.h"

namespace brackivo {

namespace {

constexpr const char* kPoolFiles[] = {
    kResultsFile,    kPlayersFile, kScoresFile, kResultsTempFile, kPlayersTempFile,
    kScoresTempFile, kLockFile,    kConfigFile, "NCAA.QSL",       kDefaultPrinterFile};

// The folder as the system names it, links and "." and ".." resolved; "" when it is not there.
std::string real_folder(const std::string& folder) {
  char buffer[PATH_MAX];
  return ::realpath(folder.empty() ? "." : folder.c_str(), buffer) ? std::string(buffer)
                                                                   : std::string();
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string field_problem(const Pool& pool, const PoolReading& reading) {
  if (!reading.problem.empty()) return reading.problem;
  if (!reading.results_found)
    return std::string("no ") + kResultsFile + " in this folder: enter the starting field first";
  return field_gap(pool.results);
}

std::string pool_file_at(const std::string& path) {
  // Where the path leads: the last link's target, which need not exist yet.
  const std::string target = link_target(path);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string pool = real_folder(pool_path("."));
  const std::string history = real_folder(pool_path(kHistoryFolder));
  const std::string there = real_folder(folder);
  if (!there.empty()) {
    if (there == pool)
      for (const char* name : kPoolFiles)
        if (base == name) return name;
    if (!history.empty() && there == history) return std::string(kHistoryFolder) + "/" + base;
    if (there == pool && base == kHistoryFolder) return kHistoryFolder;
  }
  // A second name (a hard link) of a pool file, or a link to one by a way realpath did not see.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  for (const char* name : kPoolFiles) {
    struct stat owned;
    if (::stat(pool_path(name).c_str(), &owned) == 0 && same_file(st, owned)) return name;
  }
  for (const HistoryVersion& v : list_history()) {
    struct stat owned;
    if (::stat(pool_path(history_path(v.name)).c_str(), &owned) == 0 && same_file(st, owned))
      return history_path(v.name);
  }
  return {};
}

}  // namespace brackivo
