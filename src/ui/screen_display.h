#pragma once
// The toolkit's own call of the screen display, in the shape its callers of old gave it:
// the display word and the error code as outputs. Only the toolkit includes it
// (tools/check-includes.sh); the dialogs show a screen through ui/screen_library.h.

#include <cstdint>
#include <string>

namespace brackivo {

// library: ".QSL" is appended to the caller's variable when it holds no ".". error: -1 on
// success (and when the library is missing or not a library), 1 screen not found, 2 the
// screen needs more rows than the display offers.
void display_screen(std::string& library, const std::string& screen, int colour_mode,
                    int16_t& display_word, int16_t& error);

}  // namespace brackivo
