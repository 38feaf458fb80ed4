#include "rounds/cell_key.h"

#include "ui/keyboard_mouse.h"

namespace brackivo {

int16_t read_cell_key(const std::string& value, int row, int col, int attr_wait, int attr_after) {
  std::string cell = value.empty() ? std::string(1, ' ') : value.substr(0, 1);
  int16_t len = 0, key = 0;
  edit_field(cell, len, key, 0, 0, attr_after, attr_wait, row, col);
  return key;
}

}  // namespace brackivo
