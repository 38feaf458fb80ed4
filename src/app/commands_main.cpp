// brackivo-commands: the command front ends, which `brackivo COMMAND` runs with the same
// arguments (the full-screen program carries none of their code).
#include <cstdio>

#include "app/commands.h"

int main(int argc, char** argv) {
  const brackivo::Command* command = argc >= 2 ? brackivo::find_command(argv[1]) : nullptr;
  if (!command) {
    std::fprintf(stderr, "brackivo-commands: run a command as brackivo COMMAND\n");
    return 2;
  }
  return command->run(argc - 1, argv + 1);
}
