#include "app/commands.h"

#include <string_view>
#include <utility>

#include "app/command_list.h"
#include "app/command_names.h"

namespace brackivo {

const std::vector<Command>& commands() {
  static const std::vector<Command> list = [] {
    const std::pair<std::string_view, int (*)(int, char**)> runs[] = {
        {"field", run_field_command},       {"teams", run_teams_command},
        {"won", run_won_command},           {"standings", run_standings_command},
        {"template", run_template_command}, {"import", run_import_command},
        {"export", run_export_command},     {"history", run_history_command},
        {"restore", run_restore_command},   {"odds", run_odds_command},
        {"tiebreak", run_tiebreak_command}, {"prizes", run_prizes_command},
    };
    std::vector<Command> out;
    for (const CommandName& c : command_names())
      for (const auto& [name, run] : runs)
        if (name == c.name) out.push_back({c.name, c.summary, run});
    return out;
  }();
  return list;
}

const Command* find_command(std::string_view name) {
  for (const Command& c : commands())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace brackivo
