#pragma once
// VERTMENU: the framed pop-up list drawn at the text cursor, with a highlight bar, a scroll
// bar when the list is longer than the room, first-letter search, keyboard and mouse.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/colour_scheme.h"

namespace brackivo {

// items[1..]: the lines (index 0 unused); shows items 1..n, n the last non-empty one. An
// item "-" becomes a separator line in the caller's list. choice in/out; max_row in/out
// (0: the screen's last row minus one); key receives "\r" (Enter) or "\x1b" (Esc).
// mode: always 0 (run until Enter or Esc).
void vertical_menu(std::vector<std::string>& items, int16_t& choice, int width, int16_t& max_row,
                   std::string& key, int mode, const ColourScheme& colours);

}  // namespace brackivo
