#pragma once
// The toolkit's own line editor, in the shape its callers of old gave it: the text, its
// length and the resume code as outputs, the colours as raw attributes. Only the toolkit
// includes it (tools/check-includes.sh); a dialog edits a field through edit_text_field
// (ui/text_field.h).

#include <cstdint>
#include <string>

namespace brackivo {

// One-line field editor over text.size() cells at (row, col). code: 1 resume, 2 resume at
// column col, anything else a fresh start; on return the key that ended the edit.
void edit_field(std::string& text, int16_t& text_len, int16_t& code, int numeric_only,
                int upper_case, int attr_after, int attr_edit, int row, int col);

}  // namespace brackivo
