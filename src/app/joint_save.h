#pragma once
// A command's saves of several files that must change together, under the pool's journal of
// them (store/field_journal.h), with what the command says when one fails.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/save_status.h"

namespace brackivo {

struct JointSave {
  std::string file;
  std::function<SaveStatus()> save;
};

// Writes the journal of the saves' files, makes each save in turn, then removes the journal;
// `what` names the change in the journal ("an import of players"). On a failure the files
// saved before are put back and the command says so, or, when that cannot be done, that the
// pool reads as it was until the next writer puts them back: then the exit status of the
// failure; nullopt when every file was saved (and each version not kept was said).
std::optional<int> save_jointly(const std::string& command, const std::string& what,
                                const std::vector<JointSave>& saves);

}  // namespace brackivo
