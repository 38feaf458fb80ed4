// `brackivo won [--correct] TEAM...`: results as games end, each team's win written into its
// next game, saved as the round screens save the results.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "model/game_results.h"
#include "model/scoring.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "store/field_journal.h"
#include "store/pool.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

// "Leader: Ann (12 points)", the players ranked as the score list ranks them.
std::string leader_line(const BracketSlots& results) {
  int best = -1;
  std::vector<std::string> leaders;
  size_t players = 0;
  scan_players_checked([&](PlayerRecord& record) {
    ++players;
    const int total = score_bracket(record.bracket, results);
    if (total > best) {
      best = total;
      leaders.clear();
    }
    if (total == best) leaders.push_back(trim_blanks(record.name));
    return true;
  });
  if (players == 0) return "No players on file yet.";
  std::string names;
  const size_t shown = std::min<size_t>(leaders.size(), 3);
  for (size_t i = 0; i < shown; ++i)
    names += (i == 0 ? "" : i + 1 == leaders.size() ? " and " : ", ") + leaders[i];
  if (leaders.size() > shown) names += " and " + std::to_string(leaders.size() - shown) + " more";
  return std::string(leaders.size() == 1 ? "Leader: " : "Leaders: ") + names + " (" +
         std::to_string(best) + (best == 1 ? " point" : " points") + ")";
}

std::string recorded_line(const RecordedGame& game, const RegionNames& names, bool corrected) {
  std::string line = game_label(*game.game, names) + ": " + game.winner + " over " + game.loser;
  if (corrected) line += " (corrected)";
  for (size_t i = 0; i < game.cleared.size(); ++i)
    line += (i == 0 ? "; cleared " : ", ") + game_label(*game.cleared[i], names);
  return line;
}

}  // namespace

int run_won_command(int argc, char** argv) {
  CLI::App app{
      "Records each TEAM as the winner of its next game: the undecided game whose two teams\n"
      "are both known and one of them is TEAM. Several teams are taken in order. Prints each\n"
      "game recorded and the standings' leader. A team not in the field, one already out, or\n"
      "one whose next opponent is not known yet is refused with the reason, and then nothing\n"
      "is written. PIKRATMS.DAT is saved as the round screens save it; with --score, it and\n"
      "TIEBREAK.DAT are saved together or not at all.",
      "brackivo won"};
  std::vector<std::string> teams;
  bool correct = false;
  app.add_option("TEAM", teams,
                 "a team of the field, in any letter case or by another of its names (UConn, "
                 "Michigan St)")
      ->required();
  app.add_flag("--correct", correct,
               "TEAM won the game recorded for its opponent: TEAM takes it, and the places the "
               "opponent reached through that win are cleared; every other result stays");
  std::string score_text;
  auto* score_option =
      app.add_option("--score", score_text,
                     "the final's score (72-65) or its total points, when a TEAM wins the final: "
                     "kept in TIEBREAK.DAT for the tie-breaker")
          ->type_name("SCORE");
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  const std::optional<int> final_total =
      score_option->count() ? parse_final_score(score_text) : std::nullopt;
  if (score_option->count() && !final_total)
    return usage_failure("won", "--score " + score_text +
                                    ": the final's score as 72-65, or its total points (at most " +
                                    std::to_string(kMaxTiebreakPoints) + ")");

  auto lock = take_pool_lock("won");
  if (!lock) return 1;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (std::string why = field_problem(pool, reading); !why.empty())
    return command_failure("won", why);
  // The leader is told from the players as every command reads them: a file that does not
  // read whole stops the command before anything is written.
  if (CheckedRead players = scan_players_checked([](PlayerRecord&) { return true; });
      !players.problem.empty())
    return command_failure("won", players.problem + "; nothing was written");

  // The tie-breaker's file is rewritten from what it holds: one that does not read stops
  // the command before anything is written.
  Tiebreak tiebreak;
  const CheckedRead tiebreak_read = final_total ? read_tiebreak(tiebreak) : CheckedRead();
  if (!tiebreak_read.problem.empty())
    return command_failure("won", tiebreak_read.problem + "; nothing was written");

  std::vector<std::string> lines, refusals;
  bool final_recorded = false;
  for (const std::string& typed : teams) {
    Cp437Text team = utf8_to_cp437(typed);
    if (!team.error.empty()) {
      refusals.push_back("\"" + typed + "\": " + team.error);
      continue;
    }
    GameResult result = correct ? correct_win(pool.results, team.bytes)
                                : record_win(pool.results, team.bytes, pool.regions);
    if (result.recorded && result.recorded->game->next_game < 0) final_recorded = true;
    if (result.recorded)
      lines.push_back(cp437_to_utf8(recorded_line(*result.recorded, pool.regions, correct)));
    else
      refusals.push_back(cp437_to_utf8(result.refusal));
  }
  if (final_total && !final_recorded)
    refusals.push_back("--score is the final's, and no TEAM given wins the final");
  if (!refusals.empty()) return refusal_failure("won", refusals, "nothing was written");
  if (final_total) {
    // The final's result and its score change together: a kill between the two saves leaves
    // the pool reading as it was, never the winner without the total or the other way round.
    tiebreak.final_total = final_total;
    const std::optional<FileIdentity> tiebreak_as = tiebreak_read.result == ReadResult::kRead
                                                        ? std::optional(tiebreak_read.identity)
                                                        : std::nullopt;
    const JointOutcome outcome =
        save_jointly({{kResultsFile, [&] { return save_results(pool.results); }},
                      {kTiebreakFile, [&] { return save_tiebreak(tiebreak, tiebreak_as); }}});
    if (!outcome) return command_failure("won", outcome.failure);
    for (const auto& [file, status] : outcome.saved)
      tell_version_not_kept("won", file, status);
    lines.push_back("Final's total: " + std::to_string(*final_total) + " points");
  } else {
    SaveStatus status = save_results(pool.results);
    if (auto failed = failed_single_save("won", kResultsFile, status)) return *failed;
  }
  for (const std::string& line : lines)
    std::cout << line << "\n";
  std::cout << cp437_to_utf8(leader_line(pool.results)) << "\n" << std::flush;
  return 0;
}

}  // namespace brackivo
