#pragma once
// SCRNDISP: shows a named screen of a screen library with its transition effect and drop
// shadow, switching the display to the rows the screen needs.

#include <string>

namespace brackivo {

// How showing a screen went. A missing library, or a file that is not one, shows nothing
// and reports nothing.
enum class ScreenError { kNone, kNotFound, kTooTall };

// Shows the screen; ".QSL" is appended to `library` when it holds no ".". (The toolkit's
// own call, with the display word, is in ui/screen_display.h.)
ScreenError display_library_screen(std::string& library, const std::string& screen,
                                   int colour_mode);

// Shows a screen with its stored colours, for the dialogs that go on with whatever the
// screen shows and do not look at the outcome.
void show_library_screen(std::string& library, const std::string& screen);

// Where the program finds the library: the pool folder first, then the copy
// installed with the program. Returns the path to use, or "" when there is none.
std::string find_screen_library(const std::string& name, const std::string& program_path);

// Whether the file is a screen library with at least one screen in its directory (an empty
// file, or one of another kind, is not).
bool is_screen_library(const std::string& path);

}  // namespace brackivo
