#include "net/net_commands.h"

#include <string_view>

#include "app/command_names.h"

namespace brackivo {

const std::vector<Command>& net_commands() {
  static const std::vector<Command> list = [] {
    const std::pair<std::string_view, int (*)(int, char**)> runs[] = {
        {"serve", run_serve_command},
        {"invite", run_invite_command},
    };
    std::vector<Command> out;
    for (const CommandName& c : command_names())
      for (const auto& [name, run] : runs)
        if (name == c.name) out.push_back({c.name, c.summary, run});
    return out;
  }();
  return list;
}

}  // namespace brackivo
