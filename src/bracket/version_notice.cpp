#include "bracket/version_notice.h"

#include <string>

#include "ui/message_box.h"

namespace brackivo {

std::string kept_file_line(const SaveStatus& failed, const std::string& usual) {
  // A shape refusal reads "Bad PIKRAPLY.DAT line 146": the file, and the line where it stops
  // being whole records.
  const std::string& m = failed.message;
  const bool torn = m.rfind("Bad ", 0) == 0 && m.find(".DAT", 4) == m.find_first_of(". ", 4);
  return torn ? "Kept: use brackivo restore" : usual;
}

void tell_version_not_kept(const SaveStatus& saved, const Rect& box) {
  if (!saved.ok || saved.version_not_kept.empty()) return;
  const int width = box.right - box.left - 1;
  auto centred = [&](int row, std::string text) {
    if (int(text.size()) > width) text.resize(size_t(width));
    return MessageLine{row, box.left + 1 + (width - int(text.size())) / 2, text};
  };
  message_box(box, {centred(box.top + 2, "Saved, But The Older"),
                    centred(box.top + 4, "Version Was Not Kept:"),
                    centred(box.top + 6, saved.version_not_kept)});
}

}  // namespace brackivo
