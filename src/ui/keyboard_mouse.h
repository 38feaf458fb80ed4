#pragma once
// Keyboard, yes/no prompt and mouse operations. The line editor is the toolkit's own
// (ui/line_editor.h); the dialogs edit a field through ui/text_field.h.

#include <cstdint>
#include <string>

namespace brackivo {

// The next keystroke's code (character, or minus the scan code), or 0. Not removed.
int16_t poll_key();
// Empties the type-ahead ring.
void flush_keys();
// Waits (without spinning) for a keystroke and removes it.
int16_t wait_key();

// One-keystroke prompt; the caller repeats it until code is Enter.
void ask_yes_no(std::string& answer, const std::string& prompt, int16_t& code, int attr_prompt,
                int attr_wait, int row, int col);

// Mouse operations: zeros without a driver. Positions in virtual pixels (8 per cell).
void mouse_state(int16_t& x, int16_t& y, int16_t& buttons);
// button 1 left, 2 right.
void mouse_presses(int button, int16_t& status, int16_t& count, int16_t& x, int16_t& y);
void mouse_limit(int top, int left, int bottom, int right);
int16_t mouse_state_size();

// The screen cell of a press position: pixels / 8 rounded half to even, plus 1.
int press_cell(int pixels);

}  // namespace brackivo
