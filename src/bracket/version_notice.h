#pragma once
// The word after a save that went through but kept no earlier version in history/ (the
// folder a file, not writable, the data file on another disk): the dialog's message box,
// after which the dialog goes on as after any save.

#include <string>

#include "platform/save_status.h"
#include "ui/rect.h"

namespace brackivo {

// The last line of a failed save's box: `usual` ("Older File Is Kept"), or, where the save
// refused a file that is not of its kind's shape (a players file torn by hand: its first line
// says where), the way out.
std::string kept_file_line(const SaveStatus& failed, const std::string& usual);

// Nothing when the save kept its version (or failed: the failure has its own box).
void tell_version_not_kept(const SaveStatus& saved, const Rect& box);

}  // namespace brackivo
