#pragma once
// What the kept versions of a data file hold, and what putting one back would undo: the
// words of `brackivo history`. Restoring a version undoes the save that replaced it and every
// save of that file after it, so each version is told by its own contents and by the change
// its successor made ("holds 3 players; restore to undo the removal of Carol").

#include <string>
#include <vector>

#include "store/history.h"

namespace brackivo {

// One text for each of `versions` (the versions of `file`, oldest first, as list_history
// gives them), in the same order; the file as it stands now follows the newest. Each file
// is read once, one after the other, and only two are held at a time.
std::vector<std::string> describe_versions(const std::string& file,
                                           const std::vector<HistoryVersion>& versions);

}  // namespace brackivo
