// `brackivo import FILE.csv [--replace]`: players from a filled form, all of them or none.
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "core/pick_import.h"
#include "core/pool_lock.h"
#include "platform/dos_files.h"

namespace brackivo {

int run_import_command(int argc, char** argv) {
  CLI::App app{
      "Adds the players of a filled CSV form (see `brackivo template`) to PIKRAPLY.DAT. Every "
      "pick is checked as the pick screens check it; when anything is wrong, every problem is "
      "listed as FILE:ROW: column LABEL: what is wrong, and nothing is written.",
      "brackivo import"};
  std::string path;
  bool replace = false;
  app.add_option("FILE", path, "the filled form (UTF-8 or ASCII CSV)")->required();
  app.add_flag("--replace", replace, "replace the records of players already on file");
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) return command_failure("import", "cannot read " + path);
  // The pool is held from the first read to the rewrite, so that what was checked is what
  // gets replaced.
  auto lock = take_pool_lock("import");
  if (!lock) return 1;
  const Pool pool = load_pool();
  // The plan is made on the players file as read here; the save checks it is still that one.
  const std::optional<FileIdentity> players_read = remembered_file(kPlayersFile);
  if (std::string why = field_problem(pool); !why.empty()) return command_failure("import", why);
  if (pool.players.empty() && players_exist())
    return command_failure("import", std::string("cannot read ") + kPlayersFile);

  ImportPlan plan = plan_import(text, pool.results, pool.players, replace);
  if (!plan.problems.empty()) {
    for (const ImportProblem& problem : plan.problems)
      std::cerr << format_problem(path, problem) << "\n";
    std::cerr << "brackivo import: nothing was written (" << plan.problems.size()
              << (plan.problems.size() == 1 ? " problem)\n" : " problems)\n");
    return 1;
  }
  if (plan.brackets.empty()) {
    std::cerr << "brackivo import: " << path << " holds no players; nothing was written\n";
    return 0;
  }
  if (SaveStatus status = save_player_brackets(plan.brackets, players_read); !status)
    return command_failure("import", status.message + "; " + kPlayersFile + " is as it was");
  std::cerr << "brackivo import: " << plan.added << (plan.added == 1 ? " player" : " players")
            << " added, " << plan.replaced << " replaced\n";
  return 0;
}

}  // namespace brackivo
