#include "app/commands.h"

#include <cctype>
#include <string>

#include "app/command_list.h"
#include "model/edit_distance.h"

namespace brackivo {

const std::vector<Command>& commands() {
  static const std::vector<Command> list = {
      {"field", "the starting field from a CSV file (import), or as one (export)",
       run_field_command},
      {"teams", "the pool's own teams beyond the built-in list: list, add, remove",
       run_teams_command},
      {"won", "records the winners of games as they end", run_won_command},
      {"standings", "the players ranked, who can still finish first, and who to root for",
       run_standings_command},
      {"template", "a CSV form of the field for collecting the players' picks",
       run_template_command},
      {"import", "adds or replaces players from a filled CSV form", run_import_command},
      {"export", "the players' picks (CSV), or the whole pool (JSON)", run_export_command},
      {"history", "the earlier versions of the data files that the pool keeps",
       run_history_command},
      {"restore", "puts an earlier version of a data file back", run_restore_command},
  };
  return list;
}

const Command* find_command(std::string_view name) {
  for (const Command& c : commands())
    if (name == c.name) return &c;
  return nullptr;
}

std::vector<const Command*> commands_near(std::string_view word, const std::vector<Command>& more) {
  std::string lower;
  for (char c : word) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    lower += char(std::tolower(static_cast<unsigned char>(c)));
  }
  std::vector<const Command*> nearest;
  size_t best = 3;
  auto consider = [&](const Command& c) {
    const std::string name = c.name;
    const size_t distance = edit_distance(lower, name);
    if (distance > (name.size() > 5 ? 2u : 1u) || distance > best) return;
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(&c);
  };
  for (const Command& c : commands())
    consider(c);
  for (const Command& c : more)
    consider(c);
  return nearest;
}

}  // namespace brackivo
