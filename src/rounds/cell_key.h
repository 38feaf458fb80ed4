#pragma once
// The key reader of the pick screens: a one-cell field at the cursor's place.

#include <cstdint>
#include <string>

#include "ui/attribute.h"

namespace brackivo {

// Waits for one key at (row, col) in a one-cell field holding the first character of
// `value`, painted with attr_wait while waiting and attr_after when done, and returns its
// code (see edit_text_field). A place the screen cannot show (a display left with fewer rows
// than the form needs) still reads a key, so that Esc and the cursor moves keep working.
int16_t read_cell_key(const std::string& value, int row, int col, Attribute attr_wait,
                      Attribute attr_after);

}  // namespace brackivo
