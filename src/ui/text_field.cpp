#include "ui/text_field.h"

#include "ui/line_editor.h"

namespace brackivo {

int16_t edit_text_field(const TextField& field, std::string& text) {
  text.resize(size_t(field.width > 0 ? field.width : 0), ' ');
  int16_t length = 0, key = 0;
  edit_field(text, length, key, field.digits_only ? 1 : 0, 0, field.done, field.editing, field.row,
             field.col);
  return key;
}

}  // namespace brackivo
