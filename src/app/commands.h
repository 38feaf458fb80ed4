#pragma once
// The command front ends beside the full-screen program, in a program of their own
// (brackivo-commands.so) that `brackivo COMMAND` loads. Each works on the pool folder it
// is started in and never touches the terminal's modes: data on standard output, messages
// on standard error, exit status 0 (done), 1 (a failure, said in one line) or 2 (bad usage).

#include <string_view>
#include <vector>

namespace brackivo {

struct Command {
  const char* name;
  const char* summary;  // one line for `brackivo --help`
  // argv[0] is the command's name; the rest are its own arguments.
  int (*run)(int argc, char** argv);
};

// Every command, in the order `brackivo --help` lists them (app/command_names.h).
const std::vector<Command>& commands();
// The command of that name, or nullptr.
const Command* find_command(std::string_view name);

}  // namespace brackivo
