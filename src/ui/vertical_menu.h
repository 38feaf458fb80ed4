#pragma once
// VERTMENU: the framed pop-up list drawn at the text cursor, with a highlight bar, a scroll
// bar when the list is longer than the room, first-letter search, keyboard and mouse.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "ui/colour_scheme.h"

namespace brackivo {

// How a pop-up list was closed.
struct PopUpResult {
  int line = 0;                // the highlighted line, counted from 0 in the caller's lines
  bool cancelled = false;      // closed by Esc (or a click outside) rather than chosen
  int16_t key = keys::kEnter;  // the key that closed it: keys::kEnter or keys::kEsc
};

// The list at the text cursor over `lines`, shown up to the last non-empty one; a line "-"
// becomes a separator line in `lines`. It opens on start_line (the first line when that is
// out of range); its frame reaches at most lowest_row (0: the screen's last row minus one).
// Runs until Enter or Esc.
PopUpResult pop_up_list(std::span<std::string> lines, int start_line, int width, int lowest_row,
                        const ColourScheme& colours);

// The form underneath. items[1..]: the lines (index 0 unused); shows items 1..n, n the last
// non-empty one. choice in/out; max_row in/out; key receives the closing key as a
// one-character string. Runs until Enter or Esc.
void vertical_menu(std::vector<std::string>& items, int16_t& choice, int width, int16_t& max_row,
                   std::string& key, const ColourScheme& colours);

}  // namespace brackivo
