// brackivo-commands: the command front ends of app, which `brackivo COMMAND` runs with the
// same arguments (the full-screen program carries none of their code). The server's commands
// are brackivo-serve's (net/serve_main.cpp).
#include <cstdio>

#include "app/commands.h"

int main(int argc, char** argv) {
  if (argc >= 2)
    if (const brackivo::Command* command = brackivo::find_command(argv[1]))
      return command->run(argc - 1, argv + 1);
  std::fprintf(stderr, "brackivo-commands: run a command as brackivo COMMAND\n");
  return 2;
}
