// The field, teams and won commands on a pool folder, as a shell runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "app/command_list.h"
#include "model/region_names.h"
#include "rounds/round_fixture.h"
#include "rounds/round_update.h"
#include "sheets/csv.h"
#include "sheets/field_file.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/field_journal.h"
#include "store/own_teams.h"
#include "store/pool.h"
#include "store/pool_lock.h"
#include "store/ratings_file.h"
#include "store/region_names_file.h"
#include "support/command_run.h"

namespace brackivo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv";

CommandRun run(int (*command)(int, char**), std::vector<std::string> args) {
  return run_command(command, std::move(args));
}

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The results file's line of a place.
std::string line_at(const std::string& bytes, int region, int slot, int column) {
  return lines_of(bytes)[size_t(file_position({region, slot, column}))];
}

TEST(FieldCommands, TheRealFieldIsSavedAsTheSetUpScreenSavesItAndExportedBackAsItCame) {
  TempFolder folder;
  // A field on file already, with results entered after the first round.
  Bracket before;
  fill_field(before);
  fill_rounds(before, 2);
  write_file_bytes(kResultsFile, results_file(before));

  CommandRun in = run(run_field_command, {"field", "import", kFixture});
  ASSERT_EQ(in.status, 0) << in.err;
  const std::string saved = read_file_bytes(kResultsFile);
  ASSERT_EQ(lines_of(saved).size(), size_t(kBracketValues));
  for_each_place([&](int r, int s, int c) {
    const std::string& was = value_at(before, {r, s, c});
    if (s > 8) {
      EXPECT_EQ(line_at(saved, r, s, c), was.empty() ? " " : was);
    }
  });
  // South in EAST, West in SOUTH, East in WEST, Midwest in MID; game 1 is seeds 1 v 16.
  EXPECT_EQ(line_at(saved, 1, 1, 1), "Auburn");
  EXPECT_EQ(line_at(saved, 1, 1, 2), "Alabama St");
  EXPECT_EQ(line_at(saved, 1, 8, 2), "Bryant");
  EXPECT_EQ(line_at(saved, 3, 1, 1), "Florida");
  EXPECT_EQ(line_at(saved, 2, 1, 2), "Mt St Mary");
  EXPECT_EQ(line_at(saved, 4, 3, 2), "McNeese St");
  EXPECT_EQ(read_file_bytes(kRegionNamesFile), "South\r\nEast\r\nWest\r\nMidwest\r\n");
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile),
            "UC S Diego\r\nLipscomb\r\nBryant\r\nGrnd Canyn\r\nOmaha\r\nNorfolk St\r\nLiberty\r\n"
            "Mt St Mary\r\nHigh Point\r\nTroy\r\nWofford\r\nSIU Edwrds\r\n");
  EXPECT_NE(in.err.find("South (EAST), West (SOUTH), East (WEST), Midwest (MID)"),
            std::string::npos)
      << in.err;
  EXPECT_NE(in.err.find("12 teams are new"), std::string::npos) << in.err;
  EXPECT_NE(in.err.find("the results entered after the first round stay as they were"),
            std::string::npos);
  // The first round's winners on file were teams of the old field: each is named.
  EXPECT_NE(in.err.find("brackivo field: 32 results name teams no longer in their games; enter "
                        "them again:\n    South R1 G1: E1 won it, who is not one of its teams "
                        "(Auburn, Alabama St)\n"),
            std::string::npos)
      << in.err;
  EXPECT_NE(in.err.find("\n    and 24 more (brackivo standings lists them)\n"), std::string::npos)
      << in.err;

  EXPECT_FALSE(fs::exists(pool_path(kRatingsFile)));
  CommandRun out = run(run_field_command, {"field", "export"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, read_file_bytes(kFixture));
  // The exported file read back changes nothing: the same field, no team new.
  write_file_bytes("again.csv", out.out);
  CommandRun again = run(run_field_command, {"field", "import", "again.csv"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file_bytes(kResultsFile), saved);
  EXPECT_EQ(again.err.find("new"), std::string::npos) << again.err;
  EXPECT_EQ(run(run_field_command, {"field", "export"}).out, out.out);
}

TEST(FieldCommands, AFileWithProblemsListsThemAllAndWritesNothing) {
  TempFolder folder;
  std::string text = read_file_bytes(kFixture);
  text.replace(text.find("N Carolina"), 10, "North Carolna");
  text.replace(text.find("Gonzaga"), 7, "Gonzga");
  text.replace(text.find("Duke"), 4, "Auburn");
  write_file_bytes("bad.csv", text);
  CommandRun r = run(run_field_command, {"field", "import", "bad.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "bad.csv:12: column Team: \"North Carolna\" has 13 characters; a team's name has at "
            "most 10 (what a place of the bracket holds): use a shorter form (the built-in list "
            "has \"N Carolina\")\n"
            "bad.csv:34: column Team: \"Auburn\" is on row 2 too\n"
            "brackivo field: nothing was written (2 problems)\n");
  for (const char* file : {kResultsFile, kOwnTeamsFile, kRegionNamesFile})
    EXPECT_FALSE(fs::exists(pool_path(file))) << file;

  // Fixed, the typo is saved as a new team, and said beside the built-in name it is near.
  text.replace(text.find("North Carolna"), 13, "N Carolina");
  text.replace(text.find("East,1,Auburn"), 13, "East,1,Duke");
  write_file_bytes("bad.csv", text);
  r = run(run_field_command, {"field", "import", "bad.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.err.find("    Gonzga    (row 57; did you mean the built-in \"Gonzaga\"? one letter off)\n"),
      std::string::npos)
      << r.err;

  EXPECT_EQ(run(run_field_command, {"field", "import", "missing.csv"}).status, 1);
  EXPECT_EQ(run(run_field_command, {"field"}).status, 2);
  EXPECT_EQ(run(run_field_command, {"field", "import"}).status, 2);
}

// A full disk in the middle of the import: what was saved is put back and said; when even that
// cannot be done, the pool still reads as it was and the next writer puts it back.
TEST(FieldCommands, AFullDiskMidwayPutsBackWhatWasSavedAndSaysWhatIsTrue) {
  TempFolder folder;
  // An older field: the 2025 one with one team of its own another, its regions in another order.
  std::string older = read_file_bytes(kFixture);
  older.replace(older.find(",Troy"), 5, ",Qwerty");
  const size_t east = older.find("East,");
  older = "Region,Seed,Team\n" + older.substr(east) + older.substr(17, east - 17);
  write_file_bytes("older.csv", older);
  ASSERT_EQ(run(run_field_command, {"field", "import", "older.csv"}).status, 0);
  std::map<std::string, std::string> before;
  for (const char* file : {kResultsFile, kOwnTeamsFile, kRegionNamesFile})
    before[file] = read_file_bytes(file);
  auto unchanged = [&] {
    for (const auto& [file, bytes] : before)
      if (read_file_bytes(file) != bytes) return false;
    return true;
  };

  // The results file finds the disk full; the teams and region names, saved before it, go back.
  folder.files().fault_hook = [](FileStep step, const std::string& path) {
    return step == FileStep::kWrite && path.find(kResultsFile) != std::string::npos ? ENOSPC : 0;
  };
  CommandRun full = run(run_field_command, {"field", "import", kFixture});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "brackivo field: PIKRATMS.DAT was not saved: Disk full; TEAMS.DAT and REGIONS.DAT, "
            "saved before, are put back: the pool is as it was\n");
  EXPECT_TRUE(unchanged());
  EXPECT_FALSE(fs::exists(pool_path(kFieldJournalFile)));

  // Nothing more can be written after the teams file: the journal stays, every reader reads
  // the older set through it, and the next writer puts the files back.
  int writes = 0;
  folder.files().fault_hook = [&](FileStep step, const std::string& path) {
    if (step != FileStep::kWrite || path.find(".DAT") == std::string::npos) return 0;
    return ++writes > 1 ? ENOSPC : 0;
  };
  full = run(run_field_command, {"field", "import", kFixture});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("REGIONS.DAT was not saved: Disk full; TEAMS.DAT was saved and cannot "
                          "be put back yet (Disk full): the pool reads as it was"),
            std::string::npos)
      << full.err;
  EXPECT_NE(read_file_bytes(kOwnTeamsFile), before[kOwnTeamsFile]);
  EXPECT_TRUE(fs::exists(pool_path(kFieldJournalFile)));
  CommandRun listed = run(run_teams_command, {"teams"});
  EXPECT_NE(listed.out.find("Qwerty\n"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("Troy\n"), std::string::npos) << listed.out;
  folder.files().fault_hook = nullptr;
  CommandRun next = run(run_teams_command, {"teams", "add", "Zyzzyva"});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("TEAMS.DAT is back as it was before a change of several files that "
                          "did not finish"),
            std::string::npos)
      << next.err;
  EXPECT_FALSE(fs::exists(pool_path(kFieldJournalFile)));
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile), before[kOwnTeamsFile] + "Zyzzyva\r\n");
  EXPECT_EQ(read_file_bytes(kResultsFile), before[kResultsFile]);
}

// The fixture with a Rating column: `rating` gives each row's cell from its seed and team.
std::string rated_field(const std::function<std::string(int seed, const std::string&)>& rating,
                        const std::string& text = read_file_bytes(kFixture)) {
  std::string out;
  size_t at = 0;
  for (bool header = true; at < text.size(); header = false) {
    const size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const size_t comma = line.find(',');
    const size_t second = line.find(',', comma + 1);
    out += line + "," +
           (header ? "Rating"
                   : rating(std::stoi(line.substr(comma + 1, second - comma - 1)),
                            line.substr(second + 1))) +
           "\r\n";
  }
  return out;
}

// The field file's ratings go to RATINGS.DAT with the field, all or nothing, and come back
// out with it; a file without them keeps those on file that still name the field.
TEST(FieldCommands, TheRatingColumnIsSavedWithTheFieldAllOrNothingAndExportedBack) {
  TempFolder folder;
  // The top four seeds rated, 20 down to 15.5; the rest left blank.
  const std::string rated = rated_field([](int seed, const std::string&) {
    return seed <= 4 ? rating_text(21.5 - 1.5 * seed) : std::string();
  });
  write_file_bytes("rated.csv", rated);
  write_file_bytes(kRatingsFile, "Auburn,3\r\n");  // an earlier `odds import`'s
  CommandRun in = run(run_field_command, {"field", "import", "rated.csv"});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_NE(in.err.find("brackivo field: RATINGS.DAT is saved with the ratings of 16 teams; 48 "
                        "teams have none (rated as the average of the others)\n"),
            std::string::npos)
      << in.err;
  const std::string ratings = read_file_bytes(kRatingsFile);
  EXPECT_EQ(ratings.substr(0, 39), "Alabama,18.5\r\nArizona,15.5\r\nAuburn,20\r\n");
  EXPECT_EQ(lines_of(ratings).size(), 16u);
  CommandRun out = run(run_field_command, {"field", "export"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, rated);
  std::map<std::string, std::string> after;
  for (const char* file : {kResultsFile, kOwnTeamsFile, kRegionNamesFile, kRatingsFile})
    after[file] = read_file_bytes(file);
  auto unchanged = [&] {
    for (const auto& [file, bytes] : after)
      if (read_file_bytes(file) != bytes) return false;
    return true;
  };

  // A rating that is no number is said with its row, and none of the four files is written,
  // although the field itself changed.
  std::string bad = rated;
  bad.replace(bad.find(",Troy,"), 6, ",Qwerty,");
  bad.replace(bad.find(",Duke,20"), 8, ",Duke,twenty");
  write_file_bytes("bad.csv", bad);
  CommandRun refused = run(run_field_command, {"field", "import", "bad.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "bad.csv:34: column Rating: \"twenty\" is no rating (a number of points between -100 "
            "and 100)\n"
            "brackivo field: nothing was written (1 problem)\n");
  EXPECT_TRUE(unchanged());

  // The disk fills at the ratings, the last of the four: the three saved before go back.
  std::string other = rated_field([](int seed, const std::string& team) {
    return team == "Auburn" ? "25" : seed == 1 ? "21" : "";
  });
  other.replace(other.find(",Troy,"), 6, ",Qwerty,");
  write_file_bytes("other.csv", "Region,Seed,Team,Rating\r\n" + other.substr(other.find("East,")) +
                                    other.substr(25, other.find("East,") - 25));
  folder.files().fault_hook = [](FileStep step, const std::string& path) {
    return step == FileStep::kWrite && path.find(kRatingsFile) != std::string::npos ? ENOSPC : 0;
  };
  CommandRun full = run(run_field_command, {"field", "import", "other.csv"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "brackivo field: RATINGS.DAT was not saved: Disk full; TEAMS.DAT, REGIONS.DAT and "
            "PIKRATMS.DAT, saved before, are put back: the pool is as it was\n");
  EXPECT_TRUE(unchanged());
  folder.files().fault_hook = nullptr;
  ASSERT_EQ(run(run_field_command, {"field", "import", "other.csv"}).status, 0);
  EXPECT_EQ(read_file_bytes(kRatingsFile), "Auburn,25\r\nDuke,21\r\nFlorida,21\r\nHouston,21\r\n");

  // Without the column the ratings stay as they are while their teams are in the field; a
  // team gone takes its rating along; none left, the file goes.
  CommandRun plain = run(run_field_command, {"field", "import", kFixture});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err.find("RATINGS.DAT"), std::string::npos) << plain.err;
  EXPECT_EQ(read_file_bytes(kRatingsFile), "Auburn,25\r\nDuke,21\r\nFlorida,21\r\nHouston,21\r\n");
  std::string changed = read_file_bytes(kFixture);
  changed.replace(changed.find(",Duke\r\n"), 7, ",Dukes\r\n");
  changed.replace(changed.find(",Auburn\r\n"), 9, ",Auburns\r\n");
  write_file_bytes("changed.csv", changed);
  plain = run(run_field_command, {"field", "import", "changed.csv"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("brackivo field: RATINGS.DAT: the ratings of Auburn and Duke, no "
                           "longer in the field, are dropped; the other 2 stay\n"),
            std::string::npos)
      << plain.err;
  EXPECT_EQ(read_file_bytes(kRatingsFile), "Florida,21\r\nHouston,21\r\n");
  write_file_bytes(kRatingsFile, "Dukes,1\r\n");
  plain = run(run_field_command, {"field", "import", kFixture});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("RATINGS.DAT is removed: none of the teams it rated is in the field"),
            std::string::npos)
      << plain.err;
  EXPECT_FALSE(fs::exists(pool_path(kRatingsFile)));
  EXPECT_EQ(run(run_field_command, {"field", "export"}).out, read_file_bytes(kFixture));

  // A ratings file that does not read is never replaced unseen, nor left out of an export.
  write_file_bytes(kRatingsFile, "Duke\r\n");
  refused = run(run_field_command, {"field", "import", "rated.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("RATINGS.DAT line 1: "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("; nothing was written\n"), std::string::npos) << refused.err;
  EXPECT_EQ(read_file_bytes(kRatingsFile), "Duke\r\n");
  EXPECT_EQ(run(run_field_command, {"field", "export"}).status, 1);
}

TEST(FieldCommands, TheCommandsThatWriteRefuseWhileAnotherCopyHoldsThePool) {
  TempFolder folder;
  ASSERT_EQ(run(run_field_command, {"field", "import", kFixture}).status, 0);
  const std::string results = read_file_bytes(kResultsFile);
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    auto lock = PoolLock::try_take();
    char c = lock ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  for (auto [command, args] :
       std::vector<std::pair<int (*)(int, char**), std::vector<std::string>>>{
           {run_won_command, {"won", "Auburn"}},
           {run_field_command, {"field", "import", kFixture}},
           {run_teams_command, {"teams", "add", "Zags"}}}) {
    CommandRun r = run(command, args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("the pool is open in"), std::string::npos) << r.err;
  }
  EXPECT_EQ(read_file_bytes(kResultsFile), results);
  (void)!::write(done[1], "x", 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]})
    ::close(fd);
}

TEST(TeamsCommand, ThePoolsOwnTeamsAreListedAddedAndRemovedWithTheReasonsForRefusals) {
  TempFolder folder;
  CommandRun none = run(run_teams_command, {"teams"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");

  ASSERT_EQ(run(run_teams_command, {"teams", "add", "Omaha", " Zags "}).status, 0);
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile), "Omaha\r\nZags\r\n");
  EXPECT_EQ(run(run_teams_command, {"teams"}).out, "Omaha\nZags\n");

  CommandRun refused =
      run(run_teams_command, {"teams", "add", "duke", "Mount St. Mary's", "zags", "Troy"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "brackivo teams: \"duke\" is a built-in team (Duke)\n"
            "brackivo teams: \"Mount St. Mary's\" has 16 characters; a team's name has at most 10 "
            "(what a place of the bracket holds): use a shorter form\n"
            "brackivo teams: \"zags\" is one of the pool's own teams already (Zags)\n"
            "brackivo teams: nothing was changed\n");
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile), "Omaha\r\nZags\r\n");

  // A team in the field or in a player's bracket stays.
  Bracket field;
  fill_field(field);
  value_at(field, {3, 8, 2}) = "Omaha";
  write_file_bytes(kResultsFile, results_file(field));
  Bracket picks = field;
  value_at(picks, {2, 9, 1}) = "Zags";
  write_file_bytes(kPlayersFile, player_record("Ann", picks));
  refused = run(run_teams_command, {"teams", "remove", "omaha", "Zags", "Duke", "Iowa"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "brackivo teams: \"Omaha\" cannot be removed: it stands in the field (PIKRATMS.DAT)\n"
            "brackivo teams: \"Zags\" cannot be removed: it stands in Ann's bracket\n"
            "brackivo teams: \"Duke\" is a built-in team, which stays\n"
            "brackivo teams: \"Iowa\" is a built-in team, which stays\n"
            "brackivo teams: nothing was changed\n");

  fs::remove(pool_path(kPlayersFile));
  fs::remove(pool_path(kResultsFile));
  ASSERT_EQ(run(run_teams_command, {"teams", "remove", "zags"}).status, 0);
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile), "Omaha\r\n");
  ASSERT_EQ(run(run_teams_command, {"teams", "remove", "Omaha"}).status, 0);
  EXPECT_FALSE(fs::exists(pool_path(kOwnTeamsFile)));
  EXPECT_EQ(run(run_teams_command, {"teams", "add"}).status, 2);
}

// `won` writes the results file byte for byte as the round screens write it for the same
// winners.
class WonCommandTest : public RoundTest {
 protected:
  // The results file after the round screens ran the script on the results that `start`
  // holds, saved as a save writes them.
  std::string by_screens(const Bracket& start, const Script& script) {
    write_file_bytes(kResultsFile, results_file(start));
    load_results(pool.results);
    feed(script);
    EXPECT_FALSE(run_until_exhausted([&] { round_update(pool, screens, kResultsMode); }));
    return read_file_bytes(kResultsFile);
  }
  std::string by_command(const Bracket& start, std::vector<std::string> args) {
    write_file_bytes(kResultsFile, results_file(start));
    CommandRun r = run(run_won_command, std::move(args));
    EXPECT_EQ(r.status, 0) << r.err;
    return read_file_bytes(kResultsFile);
  }
  static Script downs(int n) {
    Script s;
    for (int i = 0; i < n; ++i)
      s.key(keys::kDown);
    return s;
  }
};

TEST_F(WonCommandTest, WinnersGoOnFileAsTheRoundScreensPutThem) {
  struct Case {
    const char* what;
    int rounds_done;
    Script screens;
    std::vector<std::string> won;
  };
  const Case cases[] = {
      // Round 1, EAST: game 1's upper team, game 2's lower; Esc; save (item 5); leave (7).
      {"first round",
       0,
       Script()
           .keys({keys::kEnter, keys::kEnter, 'x', keys::kEnter, 'x', keys::kDown, keys::kEnter,
                  keys::kEsc})
           .then(downs(4))
           .keys({keys::kEnter, keys::kUp, keys::kEnter}),
       {"won", "E1", "e4"}},
      // Round 2, WEST: game 1's lower team.
      {"second round",
       1,
       downs(1)
           .keys({keys::kEnter, keys::kDown, keys::kEnter, 'x', keys::kDown, keys::kEnter,
                  keys::kEsc})
           .then(downs(3))
           .key(keys::kEnter)
           .then(downs(5))
           .key(keys::kEnter),
       {"won", "W3"}},
      // National semi-final 1: SOUTH's champion over EAST's; Esc saves.
      {"national semi-final",
       4,
       downs(4).keys({keys::kEnter, 'x', keys::kDown, keys::kEnter, keys::kEsc, keys::kDown,
                      keys::kDown, keys::kEnter}),
       {"won", "S1"}},
  };
  for (const Case& c : cases) {
    Bracket start;
    fill_field(start);
    fill_rounds(start, c.rounds_done);
    const std::string screens = by_screens(start, c.screens);
    EXPECT_NE(screens, results_file(start)) << c.what;
    EXPECT_EQ(by_command(start, c.won), screens) << c.what;
  }
}

TEST(WonCommand, RecordsEachGameInOrderRefusesWhatCannotBeAndCorrectsAWrongResult) {
  TempFolder folder;
  ASSERT_EQ(run(run_field_command, {"field", "import", kFixture}).status, 0);
  Bracket picks;
  load_results(picks);
  value_at(picks, {1, 9, 1}) = "Auburn";
  value_at(picks, {1, 13, 1}) = "Auburn";
  write_file_bytes(kPlayersFile, player_record("Ann", picks) + player_record("Bob", Bracket()));
  const std::string field = read_file_bytes(kResultsFile);

  struct Refused {
    std::vector<std::string> args;
    const char* err;
  };
  for (const Refused& c : {
           Refused{{"won", "Auburn", "Auburn"},
                   "brackivo won: Auburn's next opponent is not known yet (the winner of South "
                   "R1 G2)\n"},
           Refused{
               {"won", "Aubrn", "Duke"},
               "brackivo won: no team \"Aubrn\" in the field; did you mean \"Auburn\"? (one letter "
               "off)\n"},
           Refused{{"won", "--correct", "Duke"},
                   "brackivo won: Duke has lost no game on file: there is nothing to correct\n"},
       }) {
    CommandRun r = run(run_won_command, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(c.err) + "brackivo won: nothing was written\n");
    EXPECT_EQ(read_file_bytes(kResultsFile), field);
  }

  CommandRun r = run(run_won_command, {"won", "auburn", "Louisville", "Auburn"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "South R1 G1: Auburn over Alabama St\n"
            "South R1 G2: Louisville over Creighton\n"
            "South R2 G1: Auburn over Louisville\n"
            "Leader: Ann (3 points)\n");
  r = run(run_won_command, {"won", "Alabama St"});
  EXPECT_EQ(r.err,
            "brackivo won: Alabama St is out: Auburn won South R1 G1 against it\n"
            "brackivo won: nothing was written\n");
  ASSERT_EQ(run(run_won_command, {"won", "Michigan", "Texas A&M", "Michigan", "Auburn"}).status, 0);

  // Alabama St won its game after all: Auburn's two later wins go, every other result stays.
  const std::string before = read_file_bytes(kResultsFile);
  r = run(run_won_command, {"won", "--correct", "alabama st"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "South R1 G1: Alabama St over Auburn (corrected); cleared South R2 G1, South R3 G1\n"
            "Leaders: Ann and Bob (0 points)\n");
  const std::string after = read_file_bytes(kResultsFile);
  for_each_place([&](int reg, int s, int c) {
    const GamePlace p{reg, s, c};
    const std::string expected = p == GamePlace{1, 9, 1} ? "Alabama St"
                                 : (p == GamePlace{1, 13, 1} || p == GamePlace{1, 15, 1})
                                     ? " "
                                     : line_at(before, reg, s, c);
    EXPECT_EQ(line_at(after, reg, s, c), expected) << reg << "," << s << "," << c;
  });
  EXPECT_EQ(line_at(after, 1, 13, 2), "Michigan");
}

}  // namespace
}  // namespace brackivo::testing

namespace brackivo::testing {
namespace {

TEST(RealSeason, TheFieldFileGoesToStandingsAndThePageInTheRealRegionsNames) {
  TempFolder folder;
  ASSERT_EQ(run(run_field_command, {"field", "import", kFixture}).status, 0);
  const std::string form = run(run_template_command, {"template"}).out;
  EXPECT_EQ(form.substr(0, 39), "\xEF\xBB\xBFName,South R1 G1,South R1 G2,South R");
  EXPECT_NE(form.find(",SEMI South-West,SEMI East-Midwest,FINAL\r\n"), std::string::npos);
  EXPECT_NE(form.find("(teams),Auburn v Alabama St,Louisville v Creighton,"), std::string::npos);

  // Four players on the template: each picks the upper team of every first-round game but
  // one, the form read back by the import in the real names' labels.
  const CsvTable table = parse_csv(form);
  std::string filled = form;
  for (int k = 0; k < 4; ++k) {
    CsvRow row{"Player " + std::to_string(k + 1)};
    for (const Game& g : games()) {
      const std::string& hint = table.rows[1][size_t(g.index) + 1];
      const size_t v = hint.find(" v ");
      row.push_back(g.round != 1 ? "" : g.index == k ? hint.substr(v + 3) : hint.substr(0, v));
    }
    append_csv_row(filled, row);
  }
  write_file_bytes("picks.csv", filled);
  CommandRun imported = run(run_import_command, {"import", "picks.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("4 players added"), std::string::npos) << imported.err;

  // The players' export speaks the template's labels and reads back as it is.
  const std::string exported = run(run_export_command, {"export", "--csv"}).out;
  EXPECT_EQ(exported.substr(0, form.size()), form);
  write_file_bytes("again.csv", exported);
  CommandRun again = run(run_import_command, {"import", "again.csv", "--replace"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("0 players added, 4 replaced"), std::string::npos) << again.err;

  // Game 1 of the real South and game 8 of the real West go to their upper teams.
  CommandRun won = run(run_won_command, {"won", "Auburn", "St Johns"});
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_EQ(won.out,
            "South R1 G1: Auburn over Alabama St\n"
            "West R1 G8: St Johns over Omaha\n"
            "Leaders: Player 2, Player 3 and Player 4 (2 points)\n");

  CommandRun text = run(run_standings_command, {"standings"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("  South round 1: Louisville v Creighton\n"), std::string::npos)
      << text.out;
  EXPECT_EQ(text.out.find("EAST"), std::string::npos);
  CommandRun json = run(run_standings_command, {"standings", "--json"});
  EXPECT_NE(json.out.find("\"label\": \"Midwest R1 G1\""), std::string::npos);
  // The export labels each game as the template does, and names the regions.
  const auto pool = nlohmann::json::parse(run(run_export_command, {"export", "--json"}).out);
  EXPECT_EQ(pool["regions"][0],
            (nlohmann::json{{"region", 1}, {"label", "EAST"}, {"name", "South"}}));
  EXPECT_EQ(pool["regions"][3]["name"], "Midwest");
  for (const Game& g : games()) {
    EXPECT_EQ(pool["results"][size_t(g.index)]["label"], table.rows[0][size_t(g.index) + 1]);
    EXPECT_EQ(pool["players"][0]["picks"][size_t(g.index)]["label"],
              table.rows[0][size_t(g.index) + 1]);
  }
  CommandRun page = run(run_standings_command, {"standings", "--html"});
  EXPECT_NE(page.out.find("<h3>Midwest</h3>"), std::string::npos);
  EXPECT_NE(page.out.find("<h1>Pool standings</h1>"), std::string::npos);
  // The pool's name from BRACKIVO.CNF, beside the printer's line that stays the first; the
  // command line's name before it.
  write_file_bytes(kConfigFile, "LASERJET\r\ntitle= Office Pool \x84 2025 \r\n");
  page = run(run_standings_command, {"standings", "--html"});
  EXPECT_NE(page.out.find("<title>Office Pool \xC3\xA4 2025 &ndash; standings</title>"),
            std::string::npos);
  EXPECT_NE(page.out.find("<h1>Office Pool \xC3\xA4 2025</h1>"), std::string::npos);
  page = run(run_standings_command, {"standings", "--html", "--title", "Ann & Bo's <pool>"});
  EXPECT_NE(page.out.find("<h1>Ann &amp; Bo&#39;s &lt;pool&gt;</h1>"), std::string::npos);
  EXPECT_EQ(run(run_standings_command, {"standings", "--title", "X"}).status, 2);
  Pool settings;
  ASSERT_EQ(load_pool(settings, false).problem, "");
  EXPECT_EQ(settings.printer_line_suffix, "\r\n");
  EXPECT_NE(page.out.find("SEMI East-Midwest"), std::string::npos);
}

TEST(RealSeason, EverydayNamesAreTheBuiltInTeamsInTheFieldThePicksAndTheResults) {
  TempFolder folder;
  // The field as the news writes it: none of these is a team of the pool's own.
  std::string text = read_file_bytes(kFixture);
  for (auto [builtin, everyday] : {std::pair{"South,2,Mich State", "South,2,Michigan State"},
                                   {"South,6,Miss\r\n", "South,6,Ole Miss\r\n"},
                                   {"West,8,Conn U", "West,8,UConn"},
                                   {"East,6,Brig Young", "East,6,BYU"},
                                   {"West,2,St Johns", "West,2,St. John's"},
                                   {"Midwest,12,McNeese St", "Midwest,12,McNeese"}}) {
    ASSERT_NE(text.find(builtin), std::string::npos) << builtin;
    text.replace(text.find(builtin), std::string(builtin).size(), everyday);
  }
  write_file_bytes("field.csv", text);
  CommandRun field = run(run_field_command, {"field", "import", "field.csv"});
  ASSERT_EQ(field.status, 0) << field.err;
  EXPECT_NE(field.err.find("read \"UConn\" as \"Conn U\" (another name of the team)"),
            std::string::npos)
      << field.err;
  EXPECT_NE(field.err.find("read \"Ole Miss\" as \"Miss\""), std::string::npos) << field.err;
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile),
            "UC S Diego\r\nLipscomb\r\nBryant\r\nGrnd Canyn\r\nOmaha\r\nNorfolk St\r\nLiberty\r\n"
            "Mt St Mary\r\nHigh Point\r\nTroy\r\nWofford\r\nSIU Edwrds\r\n");
  EXPECT_NE(read_file_bytes(kResultsFile).find("\r\nConn U\r\n"), std::string::npos);
  // A built-in team by another name is not a team of the pool's own to be.
  CommandRun add = run(run_teams_command, {"teams", "add", "UConn", "Michigan St"});
  EXPECT_EQ(add.status, 1);
  EXPECT_NE(add.err.find("\"UConn\" is a built-in team (Conn U)"), std::string::npos) << add.err;
  EXPECT_NE(add.err.find("\"Michigan St\" is a built-in team (Mich State)"), std::string::npos)
      << add.err;

  // A form tool's sheet: each game's header carries its question's row after the label, and
  // the players write the names they know, the same one in many rows said once.
  const std::string form = run(run_template_command, {"template"}).out;
  const CsvTable table = parse_csv(form);
  CsvRow header = table.rows[0];
  for (const Game& g : games())
    if (g.round == 1)
      header[size_t(g.index) + 1] += " [" + table.rows[1][size_t(g.index) + 1] + "]";
  std::string sheet;
  append_csv_row(sheet, header);
  for (int k = 0; k < 3; ++k) {
    CsvRow row{"Player " + std::to_string(k + 1)};
    for (const Game& g : games()) {
      const std::string& hint = table.rows[1][size_t(g.index) + 1];
      std::string pick = g.round == 1 ? hint.substr(0, hint.find(" v ")) : "";
      if (pick == "Conn U") pick = "UConn";
      if (pick == "Mich State") pick = "Michigan St.";
      row.push_back(pick);
    }
    append_csv_row(sheet, row);
  }
  write_file_bytes("sheet.csv", sheet);
  CommandRun imported = run(run_import_command, {"import", "sheet.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("3 players added"), std::string::npos) << imported.err;
  const size_t note = imported.err.find("read \"UConn\" as \"Conn U\"");
  ASSERT_NE(note, std::string::npos) << imported.err;
  EXPECT_EQ(imported.err.find("read \"UConn\"", note + 1), std::string::npos) << imported.err;
  EXPECT_NE(imported.err.find("read \"Michigan St.\" as \"Mich State\""), std::string::npos);
  EXPECT_NE(read_file_bytes(kPlayersFile).find("\r\nConn U\r\n"), std::string::npos);

  CommandRun won = run(run_won_command, {"won", "UConn", "michigan st", "Saint John's"});
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_EQ(won.out.substr(0, won.out.find("Leader")),
            "West R1 G2: Conn U over Oklahoma\n"
            "South R1 G8: Mich State over Bryant\n"
            "West R1 G8: St Johns over Omaha\n");
}

}  // namespace
}  // namespace brackivo::testing
