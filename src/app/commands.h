#pragma once
// The command front ends beside the full-screen program. Each works on the pool folder it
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

// Every command, in the order `brackivo --help` lists them.
const std::vector<Command>& commands();
// The command of that name, or nullptr.
const Command* find_command(std::string_view name);
// The commands a mistyped first word was meant for: a word of letters one letter off a
// name of up to five letters, or up to two off a longer one, in any letter case; the
// nearest of them. Empty for any other word, which the full-screen program takes. `more` are
// commands beside these (the network front end's).
std::vector<const Command*> commands_near(std::string_view word,
                                          const std::vector<Command>& more = {});

}  // namespace brackivo
