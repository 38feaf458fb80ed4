#include "app/pool_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_files.h"
#include "sheets/pick_import.h"
#include "store/history.h"
#include "store/pool_file_table.h"

namespace brackivo {

namespace {

// The files of the table but the history folder, which is matched as a folder.
std::vector<const char*> pool_file_names() {
  std::vector<const char*> names;
  for (const PoolFile& f : pool_file_table())
    if (f.role != PoolFileRole::kHistory) names.push_back(f.name);
  return names;
}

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
  const std::string target = link_target(pool_path(path));
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string pool = real_folder(pool_path("."));
  const std::string history = real_folder(pool_path(kHistoryFolder));
  const std::string there = real_folder(folder);
  const std::vector<const char*> kPoolFiles = pool_file_names();
  if (!there.empty()) {
    if (there == pool)
      for (const char* name : kPoolFiles)
        if (base == name) return name;
    if (!history.empty() && there == history) return std::string(kHistoryFolder) + "/" + base;
    if (there == pool && base == kHistoryFolder) return kHistoryFolder;
  }
  // A second name (a hard link) of a pool file, or a link to one by a way realpath did not see.
  struct stat st;
  if (::stat(pool_path(path).c_str(), &st) != 0) return {};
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

std::string not_a_plain_file(const std::string& path) {
  struct stat st;
  if (::stat(pool_path(path).c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a pipe (FIFO)";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "no plain file";
}

}  // namespace brackivo
