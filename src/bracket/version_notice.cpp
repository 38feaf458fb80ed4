#include "bracket/version_notice.h"

#include <string>

#include "ui/message_box.h"

namespace brackivo {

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
