// The tie-breaker from the command line: guesses set and listed, the final's score recorded
// by `won --score`, and the standings ordered by them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/command_list.h"
#include "rounds/round_fixture.h"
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

}  // namespace
}  // namespace brackivo::testing
