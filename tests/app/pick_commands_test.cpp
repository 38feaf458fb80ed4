// The template, import and export commands on a pool folder, as a shell runs them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "app/command_list.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/pool_lock.h"
#include "support/command_run.h"
#include "support/json_fields.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::CommandRun;
using testing::FaultHookGuard;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

// Writes a results file holding the field alone: 16 teams for each of four regions in slots 1 to
// 8, and a blank at every later place, so no game has a winner yet. The letter follows from slot
// and side: region 1, slot 1, side 2 gives 'A' + 0 + 1, "DukeB"; slot 8, side 2 gives 'A' + 14 +
// 1, "DukeP". The tests below rely on these names.
void write_field() {
  std::string bytes;
  const char* prefix[5] = {"", "Duke", "Iona", "Yale", "Rice"};
  for_each_place([&](int r, int s, int c) {
    append_value(bytes, s <= 8 ? std::string(prefix[r]) + char('A' + (s - 1) * 2 + c - 1) : " ");
  });
  write_file_bytes(kResultsFile, bytes);
}

// The template with a row per player added: each picks every game's upper team (the picks
// of the later rounds follow from the first), or only its first-round games.
std::string fill(const std::string& form,
                 const std::vector<std::pair<std::string, bool>>& players) {
  CsvTable t = parse_csv(form);
  std::string out = form;
  for (auto& [name, whole] : players) {
    CsvRow cells{name};
    for (int g = 0; g < kGames; ++g) {
      const Game& game = games()[size_t(g)];
      // The upper team wins everything: each game's winner is its first feeder's team,
      // which for a first-round game stands first in its hint "A v B".
      std::string team;
      // Walks back from the place this game's winner goes to. The first pass finds the game
      // itself, each later pass the game that fills its upper slot, until a first-round game names
      // the team. FINAL thus leads down to "DukeA v DukeB" and gives "DukeA". Every place reached
      // has to be the place of some game, or `feeding` stays null.
      GamePlace p = game.place;
      for (;;) {
        const Game* feeding = nullptr;
        for (const Game& c : games())
          if (c.place == p) feeding = &c;
        if (feeding->round == 1) {
          // The game's index plus one is its column, since column 0 holds the name. The pointer
          // difference needs `games()` to return the same contiguous storage on each call.
          size_t i = size_t(&*feeding - &games()[0]) + 1;
          team = t.rows[1][i].substr(0, t.rows[1][i].find(" v "));
          break;
        }
        p = feeding->feeders[0];
      }
      // A game left out still gets an empty cell, which keeps the later picks under their own
      // headers.
      cells.push_back(whole || game.round == 1 ? team : "");
    }
    append_csv_row(out, cells);
  }
  return out;
}

TEST(PickCommands, TemplateFilledImportedAndExportedAgain) {
  TempFolder folder;
  CommandRun none = testing::run_command(run_template_command, {"template"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no PIKRATMS.DAT"), std::string::npos) << none.err;

  write_field();
  CommandRun form = testing::run_command(run_template_command, {"template"});
  ASSERT_EQ(form.status, 0) << form.err;
  // A byte order mark first, so that a spreadsheet that guesses the encoding reads UTF-8.
  EXPECT_EQ(form.out.substr(0, 30), "\xEF\xBB\xBFName,EAST R1 G1,EAST R1 G2,");
  const std::string filled = fill(form.out, {{"Ann", true}, {"Zoë, \"Z\"", false}});
  write_file_bytes("picks.csv", filled);
  CommandRun in = testing::run_command(run_import_command, {"import", "picks.csv"});
  ASSERT_EQ(in.status, 0) << in.err;
  // The bracket that stops after the first round is named, with the games it leaves open.
  EXPECT_EQ(in.err,
            "brackivo import: picks.csv: row 4 (\"Zo\xC3\xAB, \"Z\"\"): an incomplete bracket, no "
            "pick for 31 of the 63 games: rounds 2 to 6\n"
            "brackivo import: 2 players added, 0 replaced\n");
  const std::string players = read_file_bytes(kPlayersFile);
  EXPECT_EQ(players.substr(0, 23), "Ann                  \r\n");
  EXPECT_NE(players.find("Zo\x89, \"Z\"             \r\n"), std::string::npos);

  // Export gives the same form back, its (teams) row too; importing it again changes no byte.
  CommandRun out = testing::run_command(run_export_command, {"export", "--csv"});
  ASSERT_EQ(out.status, 0) << out.err;
  CsvTable a = parse_csv(filled), b = parse_csv(out.out);
  EXPECT_EQ(b.rows, a.rows);
  write_file_bytes("again.csv", out.out);
  EXPECT_EQ(testing::run_command(run_import_command, {"import", "again.csv"}).status,
            1);  // on file already
  CommandRun again = testing::run_command(run_import_command, {"import", "again.csv", "--replace"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.substr(again.err.find('\n') + 1),
            "brackivo import: 0 players added, 2 replaced\n");
  EXPECT_EQ(read_file_bytes(kPlayersFile), players);

  // JSON: the field, the results and every pick, at the places the data files use.
  CommandRun json = testing::run_command(run_export_command, {"export", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json pool = nlohmann::json::parse(json.out);
  ASSERT_EQ(pool["field"].size(), 64u);
  EXPECT_EQ(pool["field"][1], (nlohmann::json{{"place", {1, 1, 2}}, {"team", "DukeB"}}));
  ASSERT_EQ(pool["results"].size(), 63u);
  EXPECT_EQ(pool["results"][62]["place"], (nlohmann::json{1, 18, 1}));
  EXPECT_EQ(pool["results"][0]["teams"], (nlohmann::json{"DukeA", "DukeB"}));
  EXPECT_TRUE(pool["results"][0]["winner"].is_null());
  ASSERT_EQ(pool["players"].size(), 2u);
  EXPECT_EQ(pool["players"][1]["name"], "Zoë, \"Z\"");
  EXPECT_EQ(pool["players"][0]["picks"][62]["pick"], "DukeA");
  EXPECT_TRUE(pool["players"][1]["picks"][8]["pick"].is_null());
}

TEST(PickCommands, AFileWithAFaultWritesNothingAndListsEveryProblem) {
  TempFolder folder;
  write_field();
  const std::string form = testing::run_command(run_template_command, {"template"}).out;
  write_file_bytes("one.csv", fill(form, {{"Ann", true}}));
  ASSERT_EQ(testing::run_command(run_import_command, {"import", "one.csv"}).status, 0);
  const std::string players = read_file_bytes(kPlayersFile);

  std::string bad = fill(form, {{"Bob", true}, {"Ann", false}, {"Cy", true}});
  bad.replace(bad.rfind("DukeA"), 5, "Duke");
  write_file_bytes("bad.csv", bad);
  CommandRun r = testing::run_command(run_import_command, {"import", "bad.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "bad.csv:4: column Name: \"Ann\" is on file already (import --replace replaces the "
            "record)\n"
            // As close to DukeA as to DukeB: no hint.
            "bad.csv:5: column FINAL: no team \"Duke\" in the field\n"
            "brackivo import: nothing was written (2 problems)\n");
  EXPECT_EQ(read_file_bytes(kPlayersFile), players);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));

  EXPECT_EQ(testing::run_command(run_import_command, {"import", "missing.csv"}).status, 1);
  EXPECT_EQ(testing::run_command(run_import_command, {"import"}).status, 2);
  EXPECT_EQ(testing::run_command(run_export_command, {"export", "--csv", "--json"}).status, 2);
}

TEST(PickCommands, ImportWaitsForNoOneAndWritesNothingWhileThePoolIsOpen) {
  TempFolder folder;
  write_field();
  write_file_bytes("one.csv", fill(testing::run_command(run_template_command, {"template"}).out,
                                   {{"Ann", true}}));
  // The full-screen program holds the pool until it is quit; a command lets go by itself.
  const struct {
    std::string holder;  // the command that holds the lock; none for the program
    std::string says;
  } holders[] = {
      {"", ", since 20"},
      {"", "; quit it first\n"},
      {"won", " (brackivo won), since 20"},
      {"won", "; try again in a moment\n"},
  };
  for (const auto& h : holders) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      ::alarm(30);  // never outlive a lost parent
      auto lock = PoolLock::try_take(nullptr, h.holder);
      char c = lock ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      ::pause();
      ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    CommandRun r = testing::run_command(run_import_command, {"import", "one.csv"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the pool is open in process " + std::to_string(holder)),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(h.says), std::string::npos) << h.holder << ": " << r.err;
    EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
  }
  EXPECT_EQ(testing::run_command(run_import_command, {"import", "one.csv"}).status, 0);
}

// The import plans on the players file as it read it; another program's file put in place
// before the write (an editor's save) is not overwritten, and a new run plans on it.
TEST(PickCommands, ImportRefusesWhenThePlayersFileChangedSinceItWasRead) {
  TempFolder folder;
  write_field();
  const std::string form = testing::run_command(run_template_command, {"template"}).out;
  write_file_bytes("ann.csv", fill(form, {{"Ann", true}}));
  ASSERT_EQ(testing::run_command(run_import_command, {"import", "ann.csv"}).status, 0);
  std::string theirs = read_file_bytes(kPlayersFile);
  theirs.replace(0, 3, "Abe");
  ASSERT_EQ(theirs.substr(0, 5), "Abe  ");

  write_file_bytes("bob.csv", fill(form, {{"Bob", true}}));
  bool replaced = false;
  {
    FaultHookGuard meanwhile([&](FileStep step, const std::string& path) {
      if (step == FileStep::kOpen && path == pool_path(kPlayersFile) && !replaced) {
        write_file_bytes("THEIRS.TMP", theirs);
        fs::rename(pool_path("THEIRS.TMP"), pool_path(kPlayersFile));
        replaced = true;
      }
      return 0;
    });
    CommandRun r = testing::run_command(run_import_command, {"import", "bob.csv"});
    ASSERT_TRUE(replaced);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "brackivo import: File changed since read; PIKRAPLY.DAT is as it was\n");
  }
  EXPECT_EQ(read_file_bytes(kPlayersFile), theirs);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));

  CommandRun again = testing::run_command(run_import_command, {"import", "bob.csv"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file_bytes(kPlayersFile).substr(0, theirs.size()), theirs);
  EXPECT_EQ(read_player_names(), (std::vector<std::string>{"Abe", "Bob"}));
}

TEST(PickCommands, ExportWritesNoFile) {
  TempFolder folder;
  write_field();
  write_file_bytes("one.csv", fill(testing::run_command(run_template_command, {"template"}).out,
                                   {{"Ann", true}}));
  ASSERT_EQ(testing::run_command(run_import_command, {"import", "one.csv"}).status, 0);
  auto listing = [] {
    std::vector<std::pair<std::string, fs::file_time_type>> files;
    for (const auto& e : fs::directory_iterator(pool_path(".")))
      files.emplace_back(e.path().filename().string(), fs::last_write_time(e.path()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = listing();
  for (const char* how : {"--csv", "--json"})
    EXPECT_EQ(testing::run_command(run_export_command, {"export", how}).status, 0);
  EXPECT_EQ(listing(), before);
}

TEST(PickCommands, ImportReadsOnlyARegularFileOfTheSizeAFormCanHave) {
  TempFolder folder;
  write_field();
  write_file_bytes("big.csv", "");
  fs::resize_file(pool_path("big.csv"), (size_t(4) << 20) + 1);
  write_file_bytes("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");
  write_file_bytes("packed.zip", "PK\x03\x04 not really");
  struct Case {
    std::string file, says;
  } cases[] = {
      {".", ". is a folder, not a file"},
      {"/dev/zero", "/dev/zero is not a regular file"},
      {"big.csv", "big.csv is too big: a form's file has at most 4 MiB"},
      {"old.xls", "old.xls: an Excel 97-2003 workbook (.xls)"},
      {"packed.zip", "packed.zip: a zip file, but it cannot be opened"},
  };
  for (const Case& c : cases) {
    CommandRun r = testing::run_command(run_import_command, {"import", c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err.rfind("brackivo import: " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
}

// A cell of any length is quoted in a message by its first few dozen characters.
TEST(PickCommands, MessagesQuoteLongCellsShort) {
  TempFolder folder;
  write_field();
  const std::string form = testing::run_command(run_template_command, {"template"}).out;
  std::string bad = fill(form, {{std::string(5000, 'N'), true}, {"Bo", true}});
  // Puts the long text into Bo's FINAL cell, the last "DukeA" of the file, so one message quotes a
  // long name and another a long team.
  bad.replace(bad.rfind("DukeA"), 5, std::string(100000, 'D'));
  write_file_bytes("bad.csv", bad);
  CommandRun r = testing::run_command(run_import_command, {"import", "bad.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\"... (5000 characters) has 5000 "
                       "characters"),
            std::string::npos)
      << r.err.substr(0, 400);
  EXPECT_NE(r.err.find("\"DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\"... (100000 characters) in the "
                       "field"),
            std::string::npos)
      << r.err.substr(0, 400);
  // Bounds the whole output, both problems and the closing line, against over 100,000 characters
  // of input.
  EXPECT_LT(r.err.size(), 600u);
}

// Names a spreadsheet would run as formulas go out defused in both CSV outputs and come back
// from the export unchanged.
TEST(PickCommands, FormulaNamesGoOutDefusedAndComeBackUnchanged) {
  TempFolder folder;
  write_field();
  // One name for each leading character checked below, =, +, - and @, and one that already starts
  // with an apostrophe. All fit the 21 characters of a stored name.
  const std::vector<std::string> names = {"=HYPERLINK(\"x.io\")", "+1+1", "@SUM(A1)", "-minus",
                                          "'=typed"};
  std::vector<std::pair<std::string, bool>> players;
  for (const std::string& name : names)
    players.emplace_back(name, true);
  write_file_bytes("picks.csv",
                   fill(testing::run_command(run_template_command, {"template"}).out, players));
  ASSERT_EQ(testing::run_command(run_import_command, {"import", "picks.csv"}).status, 0);
  const std::string stored = read_file_bytes(kPlayersFile);
  // A cell typed with the apostrophe is saved by a spreadsheet as its text.
  EXPECT_NE(stored.find("\r\n=typed               \r\n"), std::string::npos);
  // The quotes inside the name are stored as typed; only the CSV output doubles them.
  EXPECT_NE(stored.find("=HYPERLINK(\"x.io\")"), std::string::npos);

  CommandRun out = testing::run_command(run_export_command, {"export", "--csv"});
  CommandRun ranks = testing::run_command(run_standings_command, {"standings", "--csv"});
  ASSERT_EQ(ranks.status, 0) << ranks.err;
  // Looks at every cell, headers and team names too, and not only at the name column. Empty cells
  // are skipped as they have no first character.
  for (const std::string& csv : {out.out, ranks.out}) {
    CsvTable table = parse_csv(csv);
    for (const CsvRow& row : table.rows)
      for (const std::string& cell : row)
        if (!cell.empty()) {
          EXPECT_EQ(std::string("=+-@").find(cell[0]), std::string::npos) << cell;
        }
    EXPECT_NE(csv.find("'=HYPERLINK(\"\"x.io\"\")"), std::string::npos) << csv.substr(0, 300);
  }
  write_file_bytes("again.csv", out.out);
  ASSERT_EQ(testing::run_command(run_import_command, {"import", "again.csv", "--replace"}).status,
            0);
  // The apostrophe added on export is taken off again on import; otherwise the stored names would
  // grow by one character with each round trip.
  EXPECT_EQ(read_file_bytes(kPlayersFile), stored);
}

// Every field of `export --json` is in the README's table of them, and every field there is
// in the output.
// Whatever a whole players file holds in its values and however its lines end, the CSV export
// writes each cell as the form does (its first 1,024 characters less the outer blanks, in UTF-8,
// defused and quoted as needed), the picks in the form's order; a file that is no whole
// records is refused as the line-by-line check says it.
TEST(PickCommands, TheCsvExportWritesEveryValueAsTheFormDoes) {
  const std::vector<std::string> values = {"Zo\x89, \"Z\"",
                                           "=SUM(A1)",
                                           "'=x",
                                           "'''",
                                           "   padded   ",
                                           "a\tb",
                                           " ",
                                           "",
                                           "\x01\x7f",
                                           "-1",
                                           "@x",
                                           "'",
                                           "\x82t\x82",
                                           "a,b",
                                           "q\"q",
                                           "Duke",
                                           std::string(1000, 'x'),
                                           "  " + std::string(1020, 'y')};
  std::mt19937 random(11);
  std::vector<std::vector<std::string>> records;
  for (int i = 0; i < 40; ++i) {
    std::vector<std::string> lines(1 + kBracketValues);
    for (size_t k = 0; k < lines.size(); ++k)
      lines[k] = random() % 3 ? "T" + std::to_string(i) + "." + std::to_string(k)
                              : values[random() % values.size()];
    records.push_back(lines);
  }
  auto file = [&](const std::function<std::string()>& line_end, size_t drop) {
    std::string bytes;
    for (const auto& lines : records)
      for (const std::string& line : lines)
        bytes += line + line_end();
    return bytes.substr(0, bytes.size() - drop);
  };
  // What the form holds for the records read line by line.
  auto expected = [&]() {
    std::string csv = kUtf8ByteOrderMark;
    BracketSlots field;
    load_results(field);
    csv += template_csv(field, RegionNames());
    scan_players_checked([&](PlayerRecord& record) {
      auto cell = [&](const std::string& value) {
        append_csv_field(csv, defused(cp437_to_utf8(trim_blanks(value))));
      };
      cell(record.name);
      for (const Game& g : games()) {
        csv += ',';
        cell(record.bracket.winner[size_t(g.index)]);
      }
      csv += "\r\n";
      return true;
    });
    return csv;
  };
  const struct {
    const char* what;
    std::function<std::string()> bytes;
    const char* refusal;  // "" where the export goes out
  } cases[] = {
      {"CR LF", [&] { return file([] { return "\r\n"; }, 0); }, ""},
      {"LF, the last line without it", [&] { return file([] { return "\n"; }, 1); }, ""},
      {"mixed", [&] { return file([&] { return random() % 2 ? "\r\n" : "\n"; }, 0); }, ""},
      {"a line of exactly 1,024 characters",
       [&] {
         records[7][9] = std::string(1024, 'z');
         return file([] { return "\r\n"; }, 0);
       },
       ""},
      {"one of 1,025",
       [&] {
         records[7][9] = std::string(1025, 'z');
         return file([] { return "\n"; }, 0);
       },
       "PIKRAPLY.DAT line 1025: longer than 1024 characters"},
      {"a bare CR",
       [&] {
         records[7][9] = "Duke";
         std::string bytes = file([] { return "\r\n"; }, 0);
         bytes.erase(bytes.find("T9.3\r\n") + 5, 1);
         return bytes;
       },
       "PIKRAPLY.DAT line 1309: a carriage return with no line feed after it ends this line in "
       "the middle of a value"},
      {"a NUL",
       [&] {
         std::string bytes = file([] { return "\r\n"; }, 0);
         bytes[bytes.find("T3.2\r\n")] = '\0';
         return bytes;
       },
       "PIKRAPLY.DAT line 438: a NUL byte: this is no text file"},
      {"a record cut short", [&] { return file([] { return "\r\n"; }, 20); },
       "PIKRAPLY.DAT line 5656: the record that starts here is cut short: the file ends 143 "
       "lines into it, and a record has 145 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_field();
    write_file_bytes(kPlayersFile, c.bytes());
    const CommandRun run = testing::run_command(run_export_command, {"export", "--csv"});
    if (*c.refusal) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string("brackivo export: ") + c.refusal + "\n");
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, expected());
    }
  }
}

TEST(PickCommands, EveryFieldOfTheJsonExportIsDocumented) {
  TempFolder folder;
  write_field();
  write_file_bytes("one.csv", fill(testing::run_command(run_template_command, {"template"}).out,
                                   {{"Ann", true}}));
  ASSERT_EQ(testing::run_command(run_import_command, {"import", "one.csv"}).status, 0);
  // A pool with a tie-breaker, whose fields are there only then.
  write_file_bytes("TIEBREAK.DAT", "Ann\t140\r\n");
  CommandRun json = testing::run_command(run_export_command, {"export", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::set<std::string> emitted = testing::json_field_paths(nlohmann::json::parse(json.out));
  const std::set<std::string> documented = testing::readme_table_fields("| JSON field |");
  EXPECT_EQ(emitted, documented);
  EXPECT_EQ(nlohmann::json::parse(json.out)["version"], 3);
  EXPECT_EQ(nlohmann::json::parse(json.out)["players"][0]["picks"][62]["label"], "FINAL");
}

}  // namespace
}  // namespace brackivo
