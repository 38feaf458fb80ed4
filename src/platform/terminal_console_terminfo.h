#pragma once
// The terminal's description, read through terminfo.

#include <string>

#include "platform/terminal_console_frame.h"

namespace brackivo {

// Loads the description of the terminal type. Returns why the type cannot show a
// full-screen program (not known, or no cursor addressing), or "" when it can.
std::string terminal_unusable_reason(const char* term);

// A string capability without its padding ("$<5>"), or "" when the terminal lacks it.
std::string terminfo_string(const char* name);

// The colour capability `cap` (setaf, setab) for colour n, "" when the terminal lacks it.
std::string colour_sequence(const std::string& cap, int n);

// What the frame encoder needs, for a locale with or without UTF-8 and colour wanted or not.
// Where the terminal shows 256 colours or more, or says it takes direct colour
// (direct_colour), the colours are the PC's own; elsewhere the terminal's 16.
TerminalCapabilities read_terminal_capabilities(bool utf8, bool colour, bool direct_colour);

}  // namespace brackivo
