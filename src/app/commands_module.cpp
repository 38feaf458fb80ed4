// brackivo-commands.so: the command front ends of app, which `brackivo COMMAND` loads and runs
// with its own arguments (the full-screen program carries none of their code, and a command
// starts without a second program's start). The server's commands are brackivo-serve's
// (net/serve_main.cpp). The module keeps every symbol of its own to itself but this one.
#include "app/commands.h"

extern "C" __attribute__((visibility("default"))) int brackivo_run_command(int argc, char** argv) {
  if (argc >= 2)
    if (const brackivo::Command* command = brackivo::find_command(argv[1]))
      return command->run(argc - 1, argv + 1);
  return 2;
}
