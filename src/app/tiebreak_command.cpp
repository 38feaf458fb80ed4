// `brackivo tiebreak [NAME POINTS]`: each player's guess of the final's total points, which
// orders the players equal on points in the standings.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "model/tiebreak.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "store/data_files.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

int list(const Tiebreak& tiebreak) {
  for (const TiebreakGuess& g : tiebreak.guesses)
    std::cout << cp437_to_utf8(g.name) << "\t" << g.points << "\n";
  if (tiebreak.final_total) std::cout << "final total\t" << *tiebreak.final_total << "\n";
  return std::cout.flush() ? 0 : command_failure("tiebreak", "cannot write the standard output");
}

}  // namespace

int run_tiebreak_command(int argc, char** argv) {
  CLI::App app{
      "The tie-breaker: each player's guess of the final's total points (both teams' points\n"
      "added), kept in TIEBREAK.DAT. In the standings, players equal on points are ordered by\n"
      "how far their guess is from the total once `brackivo won --score` has recorded it.\n"
      "With NAME and POINTS, sets that player's guess; without, lists the guesses, one a\n"
      "line (the name, a tab, the points), then the final's total when it is known.",
      "brackivo tiebreak"};
  std::string name, points_text;
  auto* name_option = app.add_option("NAME", name, "a player's name as on file");
  auto* points_option =
      app.add_option("POINTS", points_text, "the guess of the final's total, 0 to 999");
  name_option->needs(points_option);
  points_option->needs(name_option);
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  if (!name_option->count()) {
    Tiebreak tiebreak;
    if (CheckedRead read = read_tiebreak(tiebreak); !read.problem.empty())
      return command_failure("tiebreak", read.problem);
    return list(tiebreak);
  }
  const std::optional<int> points = parse_final_score(points_text);
  if (!points || points_text.find('-') != std::string::npos)
    return usage_failure("tiebreak", "POINTS \"" + points_text + "\": a whole number from 0 to " +
                                         std::to_string(kMaxTiebreakPoints));
  Cp437Text typed = utf8_to_cp437(name);
  if (!typed.error.empty()) return command_failure("tiebreak", "\"" + name + "\": " + typed.error);
  const std::string key = trim_blanks(typed.bytes);
  if (key == kFinalTotalName)
    return usage_failure("tiebreak", std::string("NAME \"") + kFinalTotalName +
                                         "\" holds the final's total; no player takes it");

  auto lock = take_pool_lock("tiebreak");
  if (!lock) return 1;
  bool found = false;
  const CheckedRead players = scan_players_checked([&](PlayerRecord& record) {
    found = found || trim_blanks(record.name) == key;
    return !found;
  });
  if (!found && !players.problem.empty())
    return command_failure("tiebreak", players.problem + "; nothing was written");
  if (!found)
    return command_failure("tiebreak", "no player \"" + name + "\" on file; nothing was written");
  Tiebreak tiebreak;
  const CheckedRead read = read_tiebreak(tiebreak);
  if (!read.problem.empty())
    return command_failure("tiebreak", read.problem + "; nothing was written");
  tiebreak.set_guess(key, *points);
  SaveStatus status = save_tiebreak(
      tiebreak, read.result == ReadResult::kRead ? std::optional(read.identity) : std::nullopt);
  if (auto failed = failed_single_save("tiebreak", kTiebreakFile, status)) return *failed;
  tell("tiebreak", cp437_to_utf8(key) + ": " + std::to_string(*points) + " points");
  return 0;
}

}  // namespace brackivo
