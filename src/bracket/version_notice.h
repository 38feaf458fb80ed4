#pragma once
// The word after a save that went through but kept no earlier version in history/ (the
// folder a file, not writable, the data file on another disk): the dialog's message box,
// after which the dialog goes on as after any save.

#include "platform/save_status.h"
#include "ui/rect.h"

namespace brackivo {

// Nothing when the save kept its version (or failed: the failure has its own box).
void tell_version_not_kept(const SaveStatus& saved, const Rect& box);

}  // namespace brackivo
