// brackivo-serve: the server's commands (serve, invite), which `brackivo serve` and `brackivo
// invite` run with the same arguments. They alone load the HTTP, TLS and gzip libraries: the
// other commands are brackivo-commands.so's (app/commands_module.cpp).
#include <cstdio>
#include <cstring>

#include "net/net_commands.h"

int main(int argc, char** argv) {
  if (argc >= 2)
    for (const brackivo::Command& command : brackivo::net_commands())
      if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
  std::fprintf(stderr, "brackivo-serve: run a command as brackivo COMMAND\n");
  return 2;
}
