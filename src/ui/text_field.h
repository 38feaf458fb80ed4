#pragma once
// A field of the line editor as the dialogs describe it: where it stands, how many cells it
// has, its colours, and whether it takes digits only.

#include <cstdint>
#include <string>

#include "ui/attribute.h"

namespace brackivo {

struct TextField {
  int row = 1, col = 1;  // its first cell
  int width = 1;         // its cells
  Attribute editing;     // while the editor waits for keys
  Attribute done;        // once the edit has ended
  bool digits_only = false;
};

// Edits `text`, blank-filled or cut to the field's width, afresh in the field and returns
// the key that ended the edit (see ui/line_editor.h).
int16_t edit_text_field(const TextField& field, std::string& text);

}  // namespace brackivo
