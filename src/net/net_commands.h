#pragma once
// The network front end's commands, which their program (serve_main.cpp) offers
// beside the app layer's; their names and summaries stand with the others in
// app/command_names.cpp.

#include <vector>

#include "app/commands.h"

namespace brackivo {

int run_serve_command(int argc, char** argv);
int run_invite_command(int argc, char** argv);

// serve and invite, with their names and summaries.
const std::vector<Command>& net_commands();

}  // namespace brackivo
