#pragma once
// The earlier versions of the data files. Every save links the file it replaces into the
// pool's history/ folder as NAME.STAMP (STAMP the moment it was replaced, in UTC, so that the
// names sort by age) before the new file takes its place: a second name for the same bytes,
// no copy. The newest kHistoryVersionsKept versions of each data file are kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/save_status.h"

namespace brackivo {

inline constexpr const char* kHistoryFolder = "history";
inline constexpr int kHistoryVersionsKept = 50;

// A fresh path in history/ for the version of `file` a save is about to replace (the pool
// folder's, pool_path); the folder is made when missing. Empty when it cannot be made (the save
// then keeps no version), with the errno value in `error`.
std::string new_history_path(const std::string& file, int* error = nullptr);
// Why a save kept no earlier version, for the errno value of the link or the folder that
// failed: "history is not a folder", "history is not writable", ... (fits a 27-cell line).
std::string unkept_version_reason(int error);
// What keeps the saves of this pool from keeping versions now, one line each (history/ a
// file or not writable, a data file that is a link to another file system); empty when
// nothing does.
std::vector<std::string> history_problems();
// Removes the oldest versions of `file` beyond the bound.
void prune_history(const std::string& file);

struct HistoryVersion {
  std::string name;         // e.g. "PIKRAPLY.DAT.20261223T214007.123456Z", what restore takes
  std::string file;         // the data file it is a version of, e.g. "PIKRAPLY.DAT"
  int64_t replaced_ns = 0;  // when the save that replaced it was made (UTC, from the name)
  int64_t written_ns = 0;   // when this version itself was written (its modification time)
};
// Every version in history/, oldest first within each file, files in name order.
std::vector<HistoryVersion> list_history();
// The version of that name, when it exists and is a version of a data file.
std::optional<HistoryVersion> find_history_version(const std::string& name);
// Where a version's bytes are, by its name in the pool folder ("history/NAME").
std::string history_path(const std::string& name);

// Puts the version back in its file's place: a save like any other (the pool's lock, the
// file it replaces kept in history/, so that a restore can be undone too).
SaveStatus restore_version(const HistoryVersion& version);

}  // namespace brackivo
