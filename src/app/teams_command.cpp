// `brackivo teams [add NAME... | remove NAME...]`: the pool's own teams, the names beyond
// the built-in list that its field may hold.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "model/game_table.h"
#include "model/team_names.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "store/own_teams.h"
#include "store/pool.h"

namespace brackivo {

namespace {

// The names as code page 437, outer blanks removed; refusals for those that have none.
std::vector<std::string> cp437_names(const std::vector<std::string>& typed,
                                     std::vector<std::string>& refusals) {
  std::vector<std::string> names;
  for (const std::string& name : typed) {
    Cp437Text text = utf8_to_cp437(name);
    if (!text.error.empty())
      refusals.push_back("\"" + name + "\": " + text.error);
    else
      names.push_back(trim_blanks(text.bytes));
  }
  return names;
}

int refuse(const std::vector<std::string>& refusals) {
  std::vector<std::string> said;
  for (const std::string& why : refusals)
    said.push_back(cp437_to_utf8(why));
  return refusal_failure("teams", said, "nothing was changed");
}

std::string quoted_name(const std::string& name) {
  return "\"" + name + "\"";
}

// Where the name stands in the field or a player's bracket, or "".
std::string where_used(const Pool& pool, const std::string& name) {
  const std::string key = upper_case(name);
  auto in_results = [&](const auto& values) {
    for (const std::string& v : values)
      if (upper_case(trim_blanks(v)) == key) return true;
    return false;
  };
  if (in_results(pool.results.team) || in_results(pool.results.winner))
    return std::string("it stands in the field (") + kResultsFile + ")";
  std::string player;
  const CheckedRead read = scan_players_checked([&](PlayerRecord& record) {
    auto in_bracket = [&](const auto& values) {
      for (const std::string& v : values)
        if (upper_case(v) == key) return true;
      return false;
    };
    if (in_bracket(record.bracket.team) || in_bracket(record.bracket.winner)) {
      player = trim_blanks(record.name);
      return false;
    }
    return true;
  });
  if (!player.empty()) return "it stands in " + player + "'s bracket";
  if (!read.problem.empty()) return "the players' brackets cannot be read: " + read.problem;
  return {};
}

int add(Pool& pool, const std::vector<std::string>& typed) {
  std::vector<std::string> refusals;
  std::vector<std::string> own = pool.own_teams;
  for (const std::string& name : cp437_names(typed, refusals)) {
    if (std::string why = own_team_problem(pool.catalogue, name); !why.empty())
      refusals.push_back(quoted_name(name) + " " + why);
    else if (auto listed = listed_spelling(own, name))
      refusals.push_back(quoted_name(name) + " is one of the pool's own teams already (" + *listed +
                         ")");
    else
      own.push_back(name);
  }
  if (own.size() > size_t(kMaxOwnTeams))
    refusals.push_back("the pool would have " + std::to_string(own.size()) +
                       " teams of its own; it keeps at most " + std::to_string(kMaxOwnTeams));
  if (!refusals.empty()) return refuse(refusals);
  SaveStatus status = save_own_teams(own);
  if (auto failed = failed_single_save("teams", kOwnTeamsFile, status)) return *failed;
  const size_t added = own.size() - pool.own_teams.size();
  tell("teams", std::to_string(added) + (added == 1 ? " team" : " teams") + " added");
  return 0;
}

int remove(Pool& pool, const std::vector<std::string>& typed) {
  std::vector<std::string> refusals;
  std::vector<std::string> own = pool.own_teams;
  const size_t before = own.size();
  for (const std::string& name : cp437_names(typed, refusals)) {
    auto listed = listed_spelling(own, name);
    if (!listed) {
      refusals.push_back(quoted_name(name) + (builtin_spelling(pool.catalogue, name)
                                                  ? " is a built-in team, which stays"
                                                  : " is not one of the pool's own teams"));
    } else if (std::string why = where_used(pool, *listed); !why.empty()) {
      refusals.push_back(quoted_name(*listed) + " cannot be removed: " + why);
    } else {
      std::erase(own, *listed);
    }
  }
  if (!refusals.empty()) return refuse(refusals);
  SaveStatus status = save_own_teams(own);
  if (auto failed = failed_single_save("teams", kOwnTeamsFile, status)) return *failed;
  const size_t removed = before - own.size();
  tell("teams", std::to_string(removed) + (removed == 1 ? " team" : " teams") + " removed");
  return 0;
}

}  // namespace

int run_teams_command(int argc, char** argv) {
  CLI::App app{
      "The pool's own teams: names beyond the built-in list, kept in TEAMS.DAT, that the\n"
      "field may hold and the set-up screen's team picker offers after the built-in names.\n"
      "Without a subcommand, lists them, one a line.",
      "brackivo teams"};
  app.require_subcommand(0, 1);
  std::vector<std::string> added, removed;
  CLI::App* add_command =
      app.add_subcommand("add", "adds each NAME (at most 10 characters, not a built-in name)");
  add_command->add_option("NAME", added, "a team's name")->required();
  CLI::App* remove_command = app.add_subcommand(
      "remove", "removes each NAME; a team in the field or a player's bracket stays");
  remove_command->add_option("NAME", removed, "a team's name")->required();
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  if (!add_command->parsed() && !remove_command->parsed()) {
    std::vector<std::string> names;
    if (CheckedRead read = read_own_teams(names); !read.problem.empty())
      return command_failure("teams", read.problem);
    for (const std::string& name : names)
      std::cout << cp437_to_utf8(name) << "\n";
    return std::cout.flush() ? 0 : command_failure("teams", "cannot write the standard output");
  }
  auto lock = take_pool_lock("teams");
  if (!lock) return 1;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  // A teams file that does not read is never rewritten from what could be read of it.
  std::vector<std::string> on_file;
  if (CheckedRead read = read_own_teams(on_file); !read.problem.empty())
    return command_failure("teams", read.problem + "; nothing was changed");
  // Whether a team stands in the field can only be told from a results file that reads.
  if (remove_command->parsed() && !reading.problem.empty())
    return command_failure("teams", reading.problem + "; nothing was changed");
  return add_command->parsed() ? add(pool, added) : remove(pool, removed);
}

}  // namespace brackivo
