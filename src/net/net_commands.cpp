#include "net/net_commands.h"

namespace brackivo {

const std::vector<Command>& net_commands() {
  static const std::vector<Command> list = {
      {"serve", "players enter their own brackets in a browser; the live standings",
       run_serve_command},
      {"invite", "prints a private entry link of players already on the roster",
       run_invite_command},
  };
  return list;
}

}  // namespace brackivo
