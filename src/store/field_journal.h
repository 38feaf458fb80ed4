#pragma once
// A change of several data files that must agree (the field import's own teams, region names,
// results and ratings, or any other set) made all or nothing. Before the first save, FIELD.JNL
// is written whole (through FIELD.TMP, flushed and renamed) with what each of the files holds;
// after the last save it is removed and the folder flushed, which is the moment the change is
// made. A crash or a kill at any moment in between leaves the journal: every reader then reads
// those files as the journal keeps them (the set before the change), and the next writer that
// takes the pool's lock puts them back and removes the journal.
//
// The journal names each file it keeps, so a journal of any set of files, however many, reads
// back the same way (one left by a version of the program that changed fewer files too).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/save_status.h"

namespace brackivo {

inline constexpr const char* kFieldJournalFile = "FIELD.JNL";
inline constexpr const char* kFieldJournalTempFile = "FIELD.TMP";

// One file of a joint change: its name in the pool folder and the save that writes it through
// the pool's writer (store/data_files.h).
struct JointSave {
  std::string file;
  std::function<SaveStatus()> save;
};
// The save that makes `file` hold `bytes`, or removes it for nullopt.
JointSave joint_write(std::string file, std::optional<std::string> bytes);

struct JointOutcome {
  bool ok = true;
  // When it failed: one line that says which file was not saved and why, and what the pool
  // holds now ("...; nothing was written", "...; TEAMS.DAT, saved before, is put back: the
  // pool is as it was", or which files are left for the next writer to put back).
  std::string failure;
  // The files saved, in order, each with its status (whether a version was kept in history/).
  std::vector<std::pair<std::string, SaveStatus>> saved;
  explicit operator bool() const { return ok; }
};
// Makes every save of `saves` or none: the journal first, then each save in order, then the
// journal goes. A save that fails puts back those made before it. Nothing to do for none.
// The caller holds the pool's lock.
JointOutcome save_jointly(const std::vector<JointSave>& saves);

// The steps save_jointly takes, for a caller that needs them one by one.
// Writes the journal of `files` as they stand now (a file that is not there is kept as not
// there). Refused, with nothing written, when a journal is there already or a file cannot
// be read.
SaveStatus begin_joint_change(const std::vector<std::string>& files);
// The change is made: the journal goes.
SaveStatus end_joint_change();
// Puts back every file as the journal keeps it (only those that differ, each a save like any
// other) and removes the journal; nothing to do without one. `put_back` gets the names of
// the files it replaced. On a failure the journal stays, and so does the reading through it.
SaveStatus undo_joint_change(std::vector<std::string>* put_back = nullptr);

// What a reader reads at `path` (a pool file's pool_path) while a journal is there: the bytes
// kept for that file, or nullopt inside when it was not there; no value at all when no
// journal keeps it.
std::optional<std::optional<std::string>> journal_view(const std::string& path);

}  // namespace brackivo
