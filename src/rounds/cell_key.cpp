#include "rounds/cell_key.h"

#include "ui/text_field.h"

namespace brackivo {

int16_t read_cell_key(const std::string& value, int row, int col, Attribute attr_wait,
                      Attribute attr_after) {
  std::string cell = value.empty() ? std::string(1, ' ') : value.substr(0, 1);
  return edit_text_field({row, col, 1, attr_wait, attr_after}, cell);
}

}  // namespace brackivo
