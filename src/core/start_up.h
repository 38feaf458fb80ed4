#pragma once
// The program's entry: the command line, the attribute set and the shared state.

#include <string>

#include "core/colour_scheme.h"

namespace brackivo {

// Fills every field but adapter and mouse_present from the adapter code and the command
// line ("/B" anywhere, any letter case, forces the monochrome set).
void choose_colour_scheme(ColourScheme& scheme, int adapter, const std::string& command_line);

// Runs the program on the installed machine: start-up, then the main menu. Returns the
// exit status.
int run_brackivo(const std::string& command_line, const std::string& library_path);

}  // namespace brackivo
