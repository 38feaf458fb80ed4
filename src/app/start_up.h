#pragma once
// The program's entry: the command line, the attribute set and the shared state.

#include <string>

#include "ui/colour_scheme.h"

namespace brackivo {

// Runs the program on the installed machine: start-up, then the main menu. Returns the
// exit status; when start-up fails, *failure (if given) receives the message shown.
int run_brackivo(const std::string& command_line, const std::string& library_path,
                 std::string* failure = nullptr);

}  // namespace brackivo
