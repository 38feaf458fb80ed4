// `brackivo import FILE [--replace]`: players from a filled form, all of them or none.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "model/region_names.h"
#include "platform/dos_files.h"
#include "platform/input_file.h"
#include "platform/text_helpers.h"
#include "sheets/form_sheet.h"
#include "sheets/pick_import.h"
#include "store/field_journal.h"
#include "store/pool_lock.h"
#include "store/tiebreak_file.h"

namespace brackivo {

int run_import_command(int argc, char** argv) {
  CLI::App app{
      "Adds the players of a filled form (see `brackivo template`) to PIKRAPLY.DAT: CSV with "
      "commas, semicolons or tabs, in UTF-8, UTF-16 or Windows-1252, or the first sheet of an "
      ".xlsx or .ods workbook; its columns are found by their labels. Every pick is checked as "
      "the pick screens check it; when anything is wrong, every problem is listed as "
      "FILE:ROW: column LABEL: what is wrong, and nothing is written. A Tie-breaker column "
      "(see `brackivo template --tiebreak`) sets the players' guesses in TIEBREAK.DAT, "
      "together with their picks; a blank cell leaves a player without one.",
      "brackivo import"};
  std::string path;
  bool replace = false;
  app.add_option("FILE", path, "the filled form (.csv, .txt, .xlsx or .ods; at most 4 MiB)")
      ->required();
  app.add_flag("--replace", replace, "replace the records of players already on file");
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  InputFile input = read_input_file(path, kFormFileLimit, kFormFileLimitText);
  if (!input.error.empty()) return command_failure("import", input.error);
  // The pool is held from the first read to the rewrite, so that what was checked is what
  // gets replaced.
  auto lock = take_pool_lock("import");
  if (!lock) return 1;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (std::string why = field_problem(pool, reading); !why.empty())
    return command_failure("import", why);
  // The plan needs only the names on file, so that a players file of any size costs no
  // more than those. It is made on the file as read here; the save checks it is still that one.
  std::vector<std::string> names_on_file;
  const CheckedRead players = scan_players_checked([&](PlayerRecord& record) {
    names_on_file.push_back(trim_blanks(record.name));
    return true;
  });
  if (!players.problem.empty()) return command_failure("import", players.problem);
  const std::optional<FileIdentity> players_read = players.identity;

  ImportPlan plan =
      plan_import_on_names(input.bytes, pool.results, pool.regions, names_on_file, replace);
  input.bytes.clear();
  for (const std::string& note : plan.notes)
    tell("import", path + ": " + note);
  if (!plan.refusal.empty()) return command_failure("import", path + ": " + plan.refusal);
  if (!plan.problems.empty()) return problems_failure("import", path, plan.problems);
  if (plan.brackets.empty()) {
    tell("import", path + " holds no players; nothing was written");
    return 0;
  }
  // A form with the tie-breaker's column sets the guesses of its players, a blank cell none;
  // the tie-breaker's file changes only when a guess does.
  Tiebreak tiebreak;
  CheckedRead tiebreak_read;
  bool tiebreak_changes = false;
  int guesses = 0;
  if (plan.has_tiebreak) {
    tiebreak_read = read_tiebreak(tiebreak);
    if (!tiebreak_read.problem.empty())
      return command_failure("import", tiebreak_read.problem + "; nothing was written");
    const std::vector<std::string> before = tiebreak_lines(tiebreak);
    for (size_t i = 0; i < plan.brackets.size(); ++i) {
      const std::string name = trim_blanks(plan.brackets[i].player_name);
      if (plan.guesses[i]) {
        tiebreak.set_guess(name, *plan.guesses[i]);
        ++guesses;
      } else {
        tiebreak.remove_guess(name);
      }
    }
    tiebreak_changes = tiebreak_lines(tiebreak) != before;
  }
  if (tiebreak_changes) {
    // The players and their guesses change together: a kill between the two saves leaves
    // the pool reading as it was.
    const std::optional<FileIdentity> tiebreak_as = tiebreak_read.result == ReadResult::kRead
                                                        ? std::optional(tiebreak_read.identity)
                                                        : std::nullopt;
    const JointOutcome outcome = save_jointly(
        {{kPlayersFile, [&] { return save_player_brackets(plan.brackets, players_read); }},
         {kTiebreakFile, [&] { return save_tiebreak(tiebreak, tiebreak_as); }}});
    if (!outcome) return command_failure("import", outcome.failure);
    for (const auto& [file, status] : outcome.saved)
      tell_version_not_kept("import", file, status);
  } else {
    SaveStatus status = save_player_brackets(plan.brackets, players_read);
    if (!status)
      return command_failure("import",
                             status.full_message() + "; " + kPlayersFile + " is as it was");
    tell_version_not_kept("import", kPlayersFile, status);
  }
  tell("import", std::to_string(plan.added) + (plan.added == 1 ? " player" : " players") +
                     " added, " + std::to_string(plan.replaced) + " replaced");
  if (tiebreak_changes)
    tell("import", std::to_string(guesses) + (guesses == 1 ? " guess" : " guesses") +
                       " of the tie-breaker saved in " + kTiebreakFile);
  return 0;
}

}  // namespace brackivo
