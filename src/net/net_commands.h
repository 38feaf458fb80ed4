#pragma once
// The network front end's commands, which the program's entry (main.cpp) offers beside the
// app layer's.

#include <vector>

#include "app/commands.h"

namespace brackivo {

int run_serve_command(int argc, char** argv);
int run_invite_command(int argc, char** argv);

// serve and invite, in the order `brackivo --help` lists them after the app's commands.
const std::vector<Command>& net_commands();

}  // namespace brackivo
