#include "app/joint_save.h"

#include "app/command_line.h"
#include "store/field_journal.h"

namespace brackivo {

namespace {

// "A", "A and B", "A, B and C"
std::string names_text(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

}  // namespace

std::optional<int> save_jointly(const std::string& command, const std::string& what,
                                const std::vector<JointSave>& saves) {
  std::vector<std::string> files;
  for (const JointSave& change : saves)
    files.push_back(change.file);
  if (SaveStatus begun = begin_joint_change(files, what); !begun)
    return command_failure(command, std::string(kFieldJournalFile) + " was not saved: " +
                                        begun.full_message() + "; nothing was written");
  std::vector<std::string> saved;
  std::vector<std::pair<std::string, SaveStatus>> statuses;
  for (const JointSave& change : saves) {
    SaveStatus status;
    {
      ReadingOwnChange own;
      status = change.save();
    }
    if (status) {
      saved.push_back(change.file);
      statuses.emplace_back(change.file, status);
      continue;
    }
    const std::string why = change.file + " was not saved: " + status.full_message();
    if (saved.empty()) {
      end_joint_change();
      return command_failure(command, why + "; nothing was written");
    }
    if (SaveStatus undone = undo_joint_change(); !undone)
      return command_failure(
          command, why + "; " + names_text(saved) + (saved.size() == 1 ? " was" : " were") +
                       " saved and cannot be put back yet (" + undone.full_message() +
                       "): the pool reads as it was, and the next command that writes puts " +
                       (saved.size() == 1 ? "it" : "them") + " back");
    return command_failure(command, why + "; " + names_text(saved) + ", saved before, " +
                                        (saved.size() == 1 ? "is" : "are") +
                                        " put back: the pool is as it was");
  }
  if (SaveStatus done = end_joint_change(); !done) {
    undo_joint_change();
    return command_failure(command, std::string(kFieldJournalFile) + " cannot be removed: " +
                                        done.full_message() + "; the pool reads as it was");
  }
  for (const auto& [file, status] : statuses)
    tell_version_not_kept(command, file, status);
  return std::nullopt;
}

}  // namespace brackivo
