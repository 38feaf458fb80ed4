#include "app/command_names.h"

#include <cctype>
#include <string>

#include "model/edit_distance.h"

namespace brackivo {

const std::vector<CommandName>& command_names() {
  static const std::vector<CommandName> list = {
      {"field", "the starting field from a CSV file (import), or as one (export)"},
      {"teams", "the pool's own teams beyond the built-in list: list, add, remove"},
      {"won", "records the winners of games as they end"},
      {"standings", "the players ranked, who can still finish first, and who to root for"},
      {"odds", "the teams' ratings the chances come from: list, import"},
      {"template", "a CSV form of the field for collecting the players' picks"},
      {"import", "adds or replaces players from a filled CSV form"},
      {"export", "the players' picks (CSV), or the whole pool (JSON)"},
      {"history", "the earlier versions of the data files that the pool keeps"},
      {"restore", "puts an earlier version of a data file back"},
      {"tiebreak", "each player's guess of the final's total points: list, set"},
      {"prizes", "the places the pool pays and the entry fee: list, set, clear"},
      // The server's commands (net/net_commands.h).
      {"serve", "players enter their own brackets in a browser; the live standings",
       kServerProgram},
      {"invite", "prints a private entry link of players already on the roster", kServerProgram},
  };
  return list;
}

const CommandName* find_command_name(std::string_view word) {
  for (const CommandName& c : command_names())
    if (word == c.name) return &c;
  return nullptr;
}

bool is_command_name(std::string_view word) {
  return find_command_name(word) != nullptr;
}

std::vector<const CommandName*> commands_near(std::string_view word) {
  std::string lower;
  for (char c : word) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    lower += char(std::tolower(static_cast<unsigned char>(c)));
  }
  std::vector<const CommandName*> nearest;
  size_t best = 3;
  for (const CommandName& c : command_names()) {
    const std::string name = c.name;
    const size_t distance = edit_distance(lower, name);
    if (distance > (name.size() > 5 ? 2u : 1u) || distance > best) continue;
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(&c);
  }
  return nearest;
}

}  // namespace brackivo
