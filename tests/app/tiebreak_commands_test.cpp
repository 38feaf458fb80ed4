// The tie-breaker from the command line: guesses set and listed, the final's score recorded
// by `won --score`, and the standings ordered by them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/command_list.h"
#include "rounds/round_fixture.h"
#include "sheets/csv.h"
#include "store/data_files.h"
#include "store/field_journal.h"
#include "store/tiebreak_file.h"
#include "support/command_run.h"

namespace brackivo::testing {
namespace {

// A pool with the final left to play (E1 v W1) and three players level on points.
void final_to_play() {
  Bracket results;
  fill_field(results);
  fill_rounds(results, 5);
  write_file_bytes(kResultsFile, results_file(results));
  Bracket picks;
  fill_field(picks);
  fill_rounds(picks, 6);
  write_file_bytes(kPlayersFile, player_record("Ann", picks) + player_record("Bo", picks) +
                                     player_record("Cy", picks));
}

TEST(TiebreakCommand, GuessesAreSetListedAndRefusedWithTheReason) {
  TempFolder folder;
  final_to_play();
  CommandRun none = run_command(run_tiebreak_command, {"tiebreak"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");

  ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", "Ann", "150"}).status, 0);
  ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", " Bo ", "130"}).status, 0);
  ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", "Ann", "140"}).status, 0);
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t140\r\nBo\t130\r\n");
  EXPECT_EQ(run_command(run_tiebreak_command, {"tiebreak"}).out, "Ann\t140\nBo\t130\n");

  struct Refused {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  for (const Refused& r : {
           Refused{{"tiebreak", "Di", "140"},
                   1,
                   "brackivo tiebreak: no player \"Di\" on file; nothing was written\n"},
           Refused{{"tiebreak", "Ann", "1000"},
                   2,
                   "brackivo tiebreak: POINTS \"1000\": a whole number from 0 to 999\n"},
           Refused{{"tiebreak", "Ann", "72-65"},
                   2,
                   "brackivo tiebreak: POINTS \"72-65\": a whole number from 0 to 999\n"},
           Refused{{"tiebreak", "*", "140"},
                   2,
                   "brackivo tiebreak: NAME \"*\" holds the final's total; no player takes it\n"},
       }) {
    CommandRun run = run_command(run_tiebreak_command, r.args);
    EXPECT_EQ(run.status, r.status) << r.args[1];
    EXPECT_EQ(run.err, r.err);
  }
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t140\r\nBo\t130\r\n");

  // A damaged file is said with its line and never rewritten.
  write_file_bytes(kTiebreakFile, "Ann\t140\r\nBo 130\r\n");
  CommandRun bad = run_command(run_tiebreak_command, {"tiebreak", "Cy", "120"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "brackivo tiebreak: TIEBREAK.DAT line 2: not a guess (a name, a tab, then the "
            "points); nothing was written\n");
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t140\r\nBo 130\r\n");
  EXPECT_EQ(run_command(run_tiebreak_command, {"tiebreak"}).status, 1);
}

TEST(TiebreakCommand, TheFinalsScoreOrdersTheStandingsOfPlayersLevelOnPoints) {
  TempFolder folder;
  final_to_play();
  for (auto [name, points] : {std::pair{"Ann", "150"}, {"Bo", "130"}, {"Cy", "140"}})
    ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", name, points}).status, 0);
  auto ranks = [] {
    CommandRun r = run_command(run_standings_command, {"standings", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string names;
    for (size_t at = r.out.find("\r\n"); at + 2 < r.out.size(); at = r.out.find("\r\n", at + 2))
      names += r.out.substr(at + 2, r.out.find(',', r.out.find(',', at + 2) + 1) - at - 2) + ";";
    return names;
  };
  EXPECT_EQ(ranks(), "1,Ann;1,Bo;1,Cy;");

  const std::string results = read_file_bytes(kResultsFile);
  for (auto [args, err] : {
           std::pair<std::vector<std::string>, const char*>{
               {"won", "E1", "--score", "72:65"},
               "brackivo won: --score 72:65: the final's score as 72-65, or its total points (at "
               "most 999)\n"},
       }) {
    CommandRun r = run_command(run_won_command, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, err);
  }
  EXPECT_EQ(read_file_bytes(kResultsFile), results);

  CommandRun won = run_command(run_won_command, {"won", "E1", "--score", "72-65"});
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_NE(won.out.find("Final's total: 137 points\n"), std::string::npos) << won.out;
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t150\r\nBo\t130\r\nCy\t140\r\n*\t137\r\n");
  EXPECT_EQ(ranks(), "1,Cy;2,Bo;3,Ann;");
  EXPECT_EQ(run_command(run_tiebreak_command, {"tiebreak"}).out,
            "Ann\t150\nBo\t130\nCy\t140\nfinal total\t137\n");

  // Only the final's winner takes a score; the final now decided, none is left to take it.
  CommandRun refused = run_command(run_won_command, {"won", "E1", "--score", "140"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t150\r\nBo\t130\r\nCy\t140\r\n*\t137\r\n");
}

TEST(TiebreakCommand, AScoreBeforeTheFinalIsRefusedAndNothingIsWritten) {
  TempFolder folder;
  Bracket results;
  fill_field(results);
  fill_rounds(results, 4);
  write_file_bytes(kResultsFile, results_file(results));
  Bracket picks;
  fill_field(picks);
  fill_rounds(picks, 6);
  write_file_bytes(kPlayersFile, player_record("Ann", picks));
  const std::string before = read_file_bytes(kResultsFile);
  CommandRun r = run_command(run_won_command, {"won", "E1", "--score", "137"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "brackivo won: --score is the final's, and no TEAM given wins the final\n"
            "brackivo won: nothing was written\n");
  EXPECT_EQ(read_file_bytes(kResultsFile), before);
  EXPECT_FALSE(std::filesystem::exists(pool_path(kTiebreakFile)));
}

// The final's result and its score change together: a save that fails midway puts back what
// was saved before it; when even that cannot be done, the pool reads as it was until the next
// writer puts the results back.
TEST(TiebreakCommand, TheFinalsResultAndScoreAreSavedTogetherOrNotAtAll) {
  TempFolder folder;
  final_to_play();
  ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", "Ann", "150"}).status, 0);
  const std::string results = read_file_bytes(kResultsFile);
  const std::string guesses = read_file_bytes(kTiebreakFile);

  folder.files().fault_hook = [](FileStep step, const std::string& path) {
    return step == FileStep::kWrite && path.find("TIEBREAK") != std::string::npos ? ENOSPC : 0;
  };
  CommandRun full = run_command(run_won_command, {"won", "E1", "--score", "72-65"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "brackivo won: TIEBREAK.DAT was not saved: Disk full; PIKRATMS.DAT, saved before, is "
            "put back: the pool is as it was\n");
  EXPECT_EQ(read_file_bytes(kResultsFile), results);
  EXPECT_EQ(read_file_bytes(kTiebreakFile), guesses);
  EXPECT_FALSE(std::filesystem::exists(pool_path(kFieldJournalFile)));

  // Nothing more can be written after the results: the journal stays and the pool reads as
  // it was, the final undecided and no total; the next writer puts the results back.
  int writes = 0;
  folder.files().fault_hook = [&](FileStep step, const std::string& path) {
    if (step != FileStep::kWrite || path.find(".DAT") == std::string::npos) return 0;
    return ++writes > 1 ? ENOSPC : 0;
  };
  full = run_command(run_won_command, {"won", "E1", "--score", "72-65"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("TIEBREAK.DAT was not saved: Disk full; PIKRATMS.DAT was saved and "
                          "cannot be put back yet (Disk full): the pool reads as it was"),
            std::string::npos)
      << full.err;
  EXPECT_NE(read_file_bytes(kResultsFile), results);
  EXPECT_TRUE(std::filesystem::exists(pool_path(kFieldJournalFile)));
  EXPECT_EQ(run_command(run_tiebreak_command, {"tiebreak"}).out, "Ann\t150\n");
  folder.files().fault_hook = nullptr;
  CommandRun next = run_command(run_tiebreak_command, {"tiebreak", "Bo", "130"});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("PIKRATMS.DAT is back as it was before a change of several files "
                          "that did not finish"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(read_file_bytes(kResultsFile), results);
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t150\r\nBo\t130\r\n");
  EXPECT_FALSE(std::filesystem::exists(pool_path(kFieldJournalFile)));
}

// The form's last column with the guesses (the export's rows, the tie-breaker last), as CSV.
std::string with_guesses(const std::string& form, const std::vector<std::string>& guesses) {
  CsvTable table = parse_csv(form);
  std::string out;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (r >= 2) table.rows[r].back() = guesses[r - 2];
    append_csv_row(out, table.rows[r]);
  }
  return out;
}

// The form carries the guesses: the template has the column once the pool has a tie-breaker
// (or when asked for), the import sets the guesses with the picks, all or nothing, and the
// export gives them back.
TEST(TiebreakCommand, TheFormCarriesTheGuessesInAndOut) {
  TempFolder folder;
  final_to_play();
  auto header = [](const std::vector<std::string>& args) {
    CommandRun r = run_command(run_template_command, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.substr(0, r.out.find("\r\n"));
  };
  const std::string plain = header({"template"});
  EXPECT_EQ(plain.find("Tie-breaker"), std::string::npos);
  EXPECT_EQ(header({"template", "--tiebreak"}), plain + ",Tie-breaker");
  // A form with the column and no guess in it gives a pool without a tie-breaker none.
  CsvTable blank = parse_csv(run_command(run_export_command, {"export"}).out);
  std::string blank_form;
  for (size_t r = 0; r < blank.rows.size(); ++r) {
    blank.rows[r].push_back(r == 0 ? "Tie-breaker" : "");
    append_csv_row(blank_form, blank.rows[r]);
  }
  write_file_bytes("blank.csv", blank_form);
  CommandRun blank_in = run_command(run_import_command, {"import", "blank.csv", "--replace"});
  ASSERT_EQ(blank_in.status, 0) << blank_in.err;
  EXPECT_FALSE(std::filesystem::exists(pool_path(kTiebreakFile)));
  EXPECT_EQ(header({"template"}), plain);

  ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", "Ann", "150"}).status, 0);
  EXPECT_EQ(header({"template"}), plain + ",Tie-breaker");

  CommandRun exported = run_command(run_export_command, {"export"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find(",150\r\n"), std::string::npos) << exported.out;
  const std::string players = read_file_bytes(kPlayersFile);

  // A value that is no guess: nothing is written.
  write_file_bytes("bad.csv", with_guesses(exported.out, {"", "130", "about 140"}));
  CommandRun bad = run_command(run_import_command, {"import", "bad.csv", "--replace"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad.csv:5: column Tie-breaker: \"about 140\" is no guess of the "
                         "final's total"),
            std::string::npos)
      << bad.err;
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t150\r\n");

  // A full disk at the tie-breaker's file: the players file saved before it goes back.
  write_file_bytes("new.csv", with_guesses(exported.out, {"", "130", "140"}));
  {
    testing::FaultHookGuard full([](FileStep step, const std::string& path) {
      return step == FileStep::kWrite && path.find("TIEBREAK") != std::string::npos ? ENOSPC : 0;
    });
    CommandRun failed = run_command(run_import_command, {"import", "new.csv", "--replace"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("TIEBREAK.DAT was not saved: Disk full; PIKRAPLY.DAT, saved "
                              "before, is put back: the pool is as it was"),
              std::string::npos)
        << failed.err;
  }
  EXPECT_EQ(read_file_bytes(kPlayersFile), players);
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Ann\t150\r\n");

  // A blank cell takes a guess away.
  CommandRun in = run_command(run_import_command, {"import", "new.csv", "--replace"});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_NE(in.err.find("brackivo import: 2 guesses of the tie-breaker saved in TIEBREAK.DAT\n"),
            std::string::npos)
      << in.err;
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Bo\t130\r\nCy\t140\r\n");
  EXPECT_FALSE(std::filesystem::exists(pool_path(kFieldJournalFile)));
  CommandRun json = run_command(run_export_command, {"export", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json pool = nlohmann::json::parse(json.out);
  EXPECT_TRUE(pool["final_total"].is_null());
  EXPECT_TRUE(pool["players"][0]["tiebreak"].is_null());
  EXPECT_EQ(pool["players"][2]["tiebreak"], 140);

  // A form without the column leaves the guesses as they are.
  CommandRun picks_only = run_command(run_export_command, {"export"});
  CsvTable table = parse_csv(picks_only.out);
  std::string no_column;
  for (CsvRow& row : table.rows) {
    row.pop_back();
    append_csv_row(no_column, row);
  }
  write_file_bytes("picks.csv", no_column);
  CommandRun again = run_command(run_import_command, {"import", "picks.csv", "--replace"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.find("tie-breaker"), std::string::npos) << again.err;
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "Bo\t130\r\nCy\t140\r\n");
}

}  // namespace
}  // namespace brackivo::testing
