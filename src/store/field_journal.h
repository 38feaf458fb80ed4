#pragma once
// A change of several data files that must agree made all or nothing: the field import's own
// teams, region names and results; the players' import's players and tie-breaker guesses; the
// final's result and its score. Before the first save, FIELD.JNL is written whole (through
// FIELD.TMP, flushed and renamed) with what each of the files holds; after the last save it
// is removed and the folder flushed, which is the moment the change is made. A crash or a
// kill at any moment in between leaves the journal: every reader then reads those files as
// the journal keeps them (the set before the change), and the next writer that takes the
// pool's lock puts them back and removes the journal.

#include <optional>
#include <string>
#include <vector>

#include "platform/save_status.h"

namespace brackivo {

inline constexpr const char* kFieldJournalFile = "FIELD.JNL";
inline constexpr const char* kFieldJournalTempFile = "FIELD.TMP";

// What a journal says of the change it keeps when it says nothing (one of the first
// version's, which were all the field import's).
inline constexpr const char* kFieldImportChange = "a field import";

// Writes the journal of `files` as they stand now (a file that is not there is kept as not
// there), with `what` the change is ("a field import"). Refused, with nothing written, when a
// journal is there already or a file cannot be read.
SaveStatus begin_joint_change(const std::vector<std::string>& files,
                              const std::string& what = kFieldImportChange);
// The change is made: the journal goes.
SaveStatus end_joint_change();
// Puts back every file as the journal keeps it (only those that differ, each a save like any
// other) and removes the journal; nothing to do without one. `put_back` gets the names of
// the files it replaced, `what` what the change was. On a failure the journal stays, and so does
// the reading through it.
SaveStatus undo_joint_change(std::vector<std::string>* put_back = nullptr,
                             std::string* what = nullptr);

// While one is alive, this process reads the journal's files as they are on disk: the writer
// of the change rewrites a file from the file it replaces (the players file record by record),
// and must read that file, not the journal's copy of it.
class ReadingOwnChange {
 public:
  ReadingOwnChange();
  ~ReadingOwnChange();
  ReadingOwnChange(const ReadingOwnChange&) = delete;
  ReadingOwnChange& operator=(const ReadingOwnChange&) = delete;
};

// What a reader reads at `path` (a pool file's pool_path) while a journal is there: the bytes
// kept for that file, or nullopt inside when it was not there; no value at all when no
// journal keeps it.
std::optional<std::optional<std::string>> journal_view(const std::string& path);

}  // namespace brackivo
