// brackivo-commands: the command front ends, which `brackivo COMMAND` runs with the same
// arguments (the full-screen program carries none of their code): the app layer's and the
// server's.
#include <cstdio>
#include <cstring>

#include "app/commands.h"
#include "net/net_commands.h"

int main(int argc, char** argv) {
  if (argc >= 2) {
    if (const brackivo::Command* command = brackivo::find_command(argv[1]))
      return command->run(argc - 1, argv + 1);
    for (const brackivo::Command& command : brackivo::net_commands())
      if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "brackivo-commands: run a command as brackivo COMMAND\n");
  return 2;
}
