#include "sheets/pick_import.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <tuple>

#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

const char* const kPrefix[5] = {"", "East", "West", "South", "Mid"};

BracketSlots make_field() {
  BracketSlots field;
  for_each_place([&](int r, int s, int c) {
    char name[16];
    std::snprintf(name, sizeof name, "%s %02d", kPrefix[r], (s - 1) * 2 + c);
    if (s <= 8) value_at(field, {r, s, c}) = name;
  });
  return field;
}

// A whole bracket: in game g the winner is the upper team when (g + taste) is even.
std::vector<std::string> full_picks(const BracketSlots& field, int taste) {
  Bracket chosen = field;
  std::vector<std::string> picks;
  int g = 0;
  for (const Game& game : games()) {
    const GamePlace& f = game.feeders[(g++ + taste) % 2];
    std::string team = value_at(chosen, {f.region, f.slot, f.column});
    value_at(chosen, {game.place.region, game.place.slot, game.place.column}) = team;
    picks.push_back(team);
  }
  return picks;
}

std::string header_line(const BracketSlots& field) {
  std::string t = template_csv(field);
  return t.substr(0, t.find("\r\n") + 2);
}

std::string row(const std::string& name, const std::vector<std::string>& picks) {
  CsvRow cells{name};
  cells.insert(cells.end(), picks.begin(), picks.end());
  std::string out;
  append_csv_row(out, cells);
  return out;
}

// The picks with some games set: (label, cell).
std::vector<std::string> picks_with(std::vector<std::pair<std::string, std::string>> set) {
  std::vector<std::string> picks(kGames);
  for (auto& [label, cell] : set)
    for (int g = 0; g < kGames; ++g)
      if (games()[size_t(g)].label == label) picks[size_t(g)] = cell;
  return picks;
}

TEST(PickImport, TheFormHasItsGamesInTheFilesOrder) {
  const auto& columns = games();
  ASSERT_EQ(columns.size(), 63u);
  std::vector<std::tuple<size_t, std::string, int, int, int>> expected = {
      {0, "EAST R1 G1", 1, 9, 1},      {1, "EAST R1 G2", 1, 9, 2},
      {7, "EAST R1 G8", 1, 12, 2},     {8, "EAST R2 G1", 1, 13, 1},
      {14, "EAST R4", 1, 16, 1},       {15, "WEST R1 G1", 2, 9, 1},
      {59, "MID R4", 4, 16, 1},        {60, "SEMI EAST-SOUTH", 1, 17, 1},
      {61, "SEMI WEST-MID", 1, 17, 2}, {62, "FINAL", 1, 18, 1}};
  for (auto [i, label, r, s, c] : expected) {
    EXPECT_EQ(columns[i].label, label);
    EXPECT_EQ(columns[i].place, (GamePlace{r, s, c})) << label;
  }
  EXPECT_EQ(columns[9].feeders[1], (GamePlace{1, 10, 2}));  // EAST R2 G2: R1 G3 v R1 G4
  EXPECT_EQ(columns[60].feeders[1], (GamePlace{3, 16, 1}));

  const std::string t = template_csv(make_field());
  CsvTable table = parse_csv(t);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0][0], "Name");
  EXPECT_EQ(table.rows[1][0], kHintRowName);
  EXPECT_EQ(table.rows[1][1], "East 01 v East 02");
  EXPECT_EQ(table.rows[1][9], "R1 G1 v R1 G2");
  EXPECT_EQ(table.rows[1][61], "EAST v SOUTH");
}

// The bracket the program saves: the name padded to the 21-cell field, the field, the
// picks, and a blank in every place the screens on the way painted.
TEST(PickImport, BracketsAreWhatTheRoundScreensLeave) {
  const BracketSlots field = make_field();
  PlayerBracket full = bracket_for("Ann", field, full_picks(field, 0));
  EXPECT_EQ(value_at(full, {1, 18, 2}), "Ann" + std::string(18, ' '));
  EXPECT_EQ(value_at(full, {2, 3, 1}), "West 05");
  EXPECT_EQ(value_at(full, {1, 9, 1}), "East 01");
  EXPECT_EQ(value_at(full, {1, 16, 2}), "");  // never painted, never picked
  EXPECT_EQ(value_at(full, {2, 17, 1}), "");

  // First round only, EAST's first game left open: the first round's form paints slots
  // 9 to 12; the later slots stay empty.
  auto some = picks_with({{"EAST R1 G2", "East 03"}});
  PlayerBracket first = bracket_for("Bo", field, some);
  EXPECT_EQ(value_at(first, {1, 9, 1}), " ");
  EXPECT_EQ(value_at(first, {1, 9, 2}), "East 03");
  EXPECT_EQ(value_at(first, {4, 12, 2}), " ");
  EXPECT_EQ(value_at(first, {1, 13, 1}), "");
  // No pick at all is saved from the first round's screens too.
  EXPECT_EQ(bracket_for("Cy", field, {}), bracket_for("Cy", field, picks_with({})));
  EXPECT_EQ(value_at(bracket_for("Cy", field, {}), {3, 11, 2}), " ");

  // A semi-final picked: slot 16 and both finalists' places were painted.
  std::vector<std::string> semi = full_picks(field, 1);
  semi[61] = semi[62] = "";
  PlayerBracket s = bracket_for("Di", field, semi);
  EXPECT_EQ(value_at(s, {1, 17, 2}), " ");
  EXPECT_EQ(value_at(s, {1, 18, 1}), "");
  EXPECT_EQ(value_at(s, {3, 16, 2}), "");
}

TEST(PickImport, EveryProblemOfTheFileIsListedWithItsRowAndColumn) {
  const BracketSlots field = make_field();
  std::vector<PlayerRecord> on_file = {{"Gus", bracket_for("Gus", field, {})}};
  std::vector<std::string> beyond(kGames + 1);
  beyond.back() = "x";
  const std::string text =
      header_line(field) + "(Teams),anything\r\n" +                                      // 2
      row("Ann", full_picks(field, 0)) +                                                 // 3
      row(" Ann ", {}) +                                                                 // 4
      row("Twenty-two characters", picks_with({{"EAST R1 G1", "East 01"}})) +            // 5
      row("Twenty-two characters!", {}) +                                                // 6
      row("", picks_with({{"EAST R1 G1", "East 01"}})) +                                 // 7
      row("Zo€", {}) +                                                                   // 8
      row("Bo", picks_with({{"EAST R1 G1", " east 01 "}, {"EAST R1 G2", "East 01"}})) +  // 9
      row("Cy", picks_with({{"WEST R1 G8", "Wst 16"}})) +                                // 10
      row("Di", picks_with({{"EAST R1 G1", "East 01"}, {"EAST R2 G1", "East 01"}})) +    // 11
      row("Ed", picks_with({{"EAST R1 G1", "East 01"},
                            {"EAST R1 G2", "East 03"},
                            {"EAST R2 G1", "East 05"}})) +  // 12
      row("Fay", picks_with({{"EAST R1 G1", "Nowhere"},
                             {"EAST R1 G2", "East 03"},
                             {"EAST R2 G1", "East 01"}})) +  // 13
      row("Gus", {}) +
      row("Hal", beyond) +                                          // 14, 15
      row("Ida", picks_with({{"FINAL", "East 01"}})) + ",,,\r\n" +  // 16, 17
      row("Jo", picks_with({{"MID R1 G1", "Mid 0\xE2\x99\xAA"}}));  // 18
  ImportPlan plan = plan_import(text, field, {}, on_file, false);

  struct Expected {
    int row;
    std::string column, says;
  };
  const std::vector<Expected> expected = {
      {4, "Name", "\"Ann\" is on row 3 too"},
      {6, "Name", "\"Twenty-two characters!\" has 22 characters; a name has at most 21"},
      {7, "Name", "no name"},
      {8, "Name", "(U+20AC) is not in code page 437"},
      {9, "EAST R1 G2", "\"East 01\" does not play in this game (East 03 v East 04)"},
      {10, "WEST R1 G8",
       "no team \"Wst 16\" in the field; did you mean \"West 16\"? (one letter off)"},
      {11, "EAST R2 G1", "needs a pick for EAST R1 G2 first"},
      {12, "EAST R2 G1",
       "\"East 05\" is not this player's pick for EAST R1 G1 (East 01) or EAST R1 G2 (East 03)"},
      {13, "EAST R1 G1", "no team \"Nowhere\" in the field"},
      {14, "Name", "\"Gus\" is on file already (import --replace replaces the record)"},
      // Nothing in the form's columns: a blank bracket is no entry.
      {15, "Name", "\"Hal\" has no picks at all"},
      {16, "FINAL", "needs a pick for SEMI EAST-SOUTH and SEMI WEST-MID first"},
      {18, "MID R1 G1", "would end a line in the data files"},
  };
  ASSERT_EQ(plan.problems.size(), expected.size()) << [&] {
    std::string all;
    for (const auto& p : plan.problems)
      all += format_problem("f.csv", p) + "\n";
    return all;
  }();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(plan.problems[i].row, expected[i].row) << i;
    EXPECT_EQ(plan.problems[i].column, expected[i].column) << i;
    EXPECT_NE(plan.problems[i].message.find(expected[i].says), std::string::npos)
        << plan.problems[i].message;
  }
  EXPECT_EQ(format_problem("picks.csv", plan.problems[0]),
            "picks.csv:4: column Name: \"Ann\" is on row 3 too");
  // Hal's cell beyond FINAL has no header: left out, and said once.
  EXPECT_EQ(plan.notes, std::vector<std::string>{
                            "left out what stands in column BM, which the header does not name"});

  // The same rows less the faults: the names on file are taken with --replace.
  ImportPlan good = plan_import(header_line(field) + row("Ann", full_picks(field, 0)) +
                                    row(" Bo", picks_with({{"EAST R1 G1", " east 01 "}})) +
                                    row("Gus", full_picks(field, 1)),
                                field, {}, on_file, true);
  EXPECT_TRUE(good.problems.empty());
  EXPECT_EQ(good.added, 2);
  EXPECT_EQ(good.replaced, 1);
  ASSERT_EQ(good.brackets.size(), 3u);
  EXPECT_EQ(value_at(good.brackets[1], {1, 9, 1}), "East 01");  // the field's spelling
}

TEST(PickImport, AFileThatIsNoFormSaysWhy) {
  const BracketSlots field = make_field();
  struct Case {
    std::string text;
    int row;
    std::string column, says;
  } cases[] = {
      {"", 1, "Name", "the file is empty"},
      {"Name,EAST R1 G1\r\nAnn,East 01\r\n", 1, "EAST R1 G2", "missing from the header row"},
      {header_line(field) + "Ann,\"East 01\r\n", 2, "EAST R1 G1", "never closed"},
      {"Player" + header_line(field).substr(4), 1, "Name", "missing from the header row"},
      {"Player,Score\r\nAnn,3\r\n", 1, "Name",
       "none of the form's labels (Name, EAST R1 G1 ... FINAL); it starts \"Player\""},
      {header_line(field).substr(0, header_line(field).size() - 2) + ",east r1 g1 ,x\r\n", 1,
       "EAST R1 G1", "stands in columns B and BM; keep one of them"},
  };
  for (const Case& c : cases) {
    ImportPlan plan = plan_import(c.text, field, {}, {}, false);
    ASSERT_FALSE(plan.problems.empty()) << c.says;
    EXPECT_EQ(plan.problems[0].row, c.row) << c.says;
    EXPECT_EQ(plan.problems[0].column, c.column) << c.says;
    EXPECT_NE(plan.problems[0].message.find(c.says), std::string::npos) << plan.problems[0].message;
    EXPECT_TRUE(plan.brackets.empty() || !plan.problems.empty());
  }
}

TEST(PickImport, AnIncompleteBracketIsNamedWithItsOpenGamesAndABlankOneRefused) {
  const BracketSlots field = make_field();
  auto without = [&](std::vector<std::string> cleared) {
    std::vector<std::string> picks = full_picks(field, 0);
    for (const Game& g : games())
      if (std::find(cleared.begin(), cleared.end(), g.label) != cleared.end() ||
          std::find(cleared.begin(), cleared.end(), "R" + std::to_string(g.round)) != cleared.end())
        picks[size_t(g.index)] = "";
    return picks;
  };
  struct Case {
    std::vector<std::string> picks;
    const char* note;  // "" for none
  };
  for (const Case& c : {
           Case{full_picks(field, 0), ""},
           Case{without({"R2", "R3", "R4", "R5", "R6"}),
                "no pick for 31 of the 63 games: rounds 2 to 6"},
           Case{without({"R6"}), "no pick for 1 of the 63 games: FINAL"},
           Case{without({"R5", "R6"}), "no pick for 3 of the 63 games: rounds 5 to 6"},
           Case{without(
                    {"EAST R1 G1", "EAST R2 G1", "EAST R3 G1", "EAST R4", "SEMI EAST-SOUTH", "R6"}),
                "no pick for 6 of the 63 games: EAST R1 G1, EAST R2 G1, EAST R3 G1, EAST R4, "
                "SEMI EAST-SOUTH, FINAL"},
       }) {
    ImportPlan plan = plan_import(header_line(field) + row("Ann", c.picks), field, {}, {}, false);
    ASSERT_TRUE(plan.problems.empty()) << format_problem("f.csv", plan.problems[0]);
    if (*c.note == 0) {
      EXPECT_TRUE(plan.notes.empty()) << plan.notes[0];
      continue;
    }
    ASSERT_EQ(plan.notes.size(), 1u) << c.note;
    EXPECT_EQ(plan.notes[0], std::string("row 2 (\"Ann\"): an incomplete bracket, ") + c.note);
  }
  // A bracket with no pick at all is refused; the file goes in once it has one.
  ImportPlan blank = plan_import(
      header_line(field) + row("Ann", full_picks(field, 0)) + row("Bob", {}), field, {}, {}, false);
  ASSERT_EQ(blank.problems.size(), 1u);
  EXPECT_EQ(format_problem("f.csv", blank.problems[0]),
            "f.csv:3: column Name: \"Bob\" has no picks at all; a blank bracket would rank with "
            "the others at 0 points");
  EXPECT_TRUE(blank.notes.empty());
}

TEST(PickImport, ThePoolHoldsAHundredPlayersAtTheMost) {
  const BracketSlots field = make_field();
  std::vector<PlayerRecord> on_file;
  for (int i = 0; i < 98; ++i)
    on_file.push_back({"P" + std::to_string(i), bracket_for("P" + std::to_string(i), field, {})});
  const auto pick = picks_with({{"EAST R1 G1", "East 01"}});
  const std::string two = header_line(field) + row("New 1", pick) + row("New 2", pick);
  EXPECT_TRUE(plan_import(two, field, {}, on_file, false).problems.empty());
  // Replacing does not count; a third new player does.
  EXPECT_TRUE(plan_import(two + row("P5", pick), field, {}, on_file, true).problems.empty());
  ImportPlan over =
      plan_import(two + row("P5", pick) + row("New 3", pick), field, {}, on_file, true);
  ASSERT_EQ(over.problems.size(), 1u);
  EXPECT_EQ(over.problems[0].row, 5);
  EXPECT_EQ(over.problems[0].message,
            "the pool would hold 101 players (98 on file, 3 added); it holds at most 100");
}

// The filled form read in and written out again gives the same form; reading that in
// again with --replace changes no byte of the players file.
TEST(PickImport, FormsGoInAndComeOutUnchanged) {
  TempFolder folder;
  const BracketSlots field = make_field();
  auto partial = picks_with({{"SOUTH R1 G4", "South 08"}, {"MID R1 G1", "mid 02"}});
  const std::string filled = header_line(field) + row("Ann", full_picks(field, 0)) +
                             row("Bob \"Ace\", Jr", full_picks(field, 1)) + row("René", partial);
  ImportPlan plan = plan_import(template_csv(field) + filled.substr(header_line(field).size()),
                                field, {}, {}, false);
  ASSERT_TRUE(plan.problems.empty()) << format_problem("f", plan.problems[0]);
  ASSERT_TRUE(save_player_brackets(plan.brackets));
  const std::string players = read_file_bytes(kPlayersFile);
  EXPECT_NE(players.find("Ren\x82"), std::string::npos);

  auto records = read_players();
  ASSERT_TRUE(records);
  std::string expected = template_csv(field) + filled.substr(header_line(field).size());
  expected.replace(expected.find("mid 02"), 6, "Mid 02");
  EXPECT_EQ(players_csv(field, *records), expected);

  ImportPlan again = plan_import(players_csv(field, *records), field, {}, *records, true);
  ASSERT_TRUE(again.problems.empty());
  EXPECT_EQ(again.replaced, 3);
  ASSERT_TRUE(save_player_brackets(again.brackets));
  EXPECT_EQ(read_file_bytes(kPlayersFile), players);

  // A record the program saved after showing a later round's form holds blanks where the
  // form painted; its picks come back unchanged, so the record stays as it stands.
  PlayerBracket painted = again.brackets[2];
  value_at(painted, {2, 13, 1}) = value_at(painted, {4, 14, 2}) = " ";
  ASSERT_TRUE(save_player_bracket(painted));
  const std::string saved = read_file_bytes(kPlayersFile);
  ASSERT_NE(saved, players);
  ImportPlan same =
      plan_import(players_csv(field, *read_players()), field, {}, *read_players(), true);
  ASSERT_TRUE(save_player_brackets(same.brackets));
  EXPECT_EQ(read_file_bytes(kPlayersFile), saved);
}

// A player's row writes every cell as the form writes a cell (less its outer blanks, in
// UTF-8, defused, quoted as needed), however the cells of the row mix those that stand as
// they are with those that do not, and wherever in the row they fall; with the guess from the
// tie-breaker's look-up, or a blank one.
TEST(PickImport, APlayersRowWritesEachCellAsTheFormDoes) {
  const std::vector<std::string> odd = {",",  "\"", "=1", "+1",   "-1",   "@x",   "'",    "'=x",
                                        " a", "a ", "\t", "\x7f", "\x1f", "\x82", "\xff", "a,b"};
  std::mt19937 random(3);
  Tiebreak tiebreak;
  take_tiebreak_line(tiebreak, "P1\t140");
  const GuessLookup guesses(tiebreak);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> cells(1 + kGames);
    for (std::string& cell : cells) {
      const size_t length = random() % (round % 10 == 0 ? 300 : 12);
      cell.clear();
      for (size_t k = 0; k < length; ++k)
        cell += char('A' + random() % 26);
    }
    // Now and then a cell that does not stand as it is, at its start, inside or at its end;
    // often the last, whose bytes end the row.
    if (round % 3 != 0) {
      std::string& cell = cells[round % 4 == 1 ? kGames : random() % cells.size()];
      const std::string& with = odd[random() % odd.size()];
      cell.insert(random() % 2 ? 0 : random() % 2 ? cell.size() : cell.size() / 2, with);
    }
    cells[0] = round % 2 ? "P1" + cells[0] : "P1";
    std::array<std::string_view, kGames> winner;
    for (size_t g = 0; g < winner.size(); ++g)
      winner[g] = cells[1 + g];
    std::string expected = "start";
    auto form_cell = [&](const std::string& cell) {
      append_csv_field(expected, defused(cp437_to_utf8(trim_blanks(cell))));
    };
    form_cell(cells[0]);
    for (const Game& g : games()) {
      expected += ',';
      form_cell(cells[1 + size_t(g.index)]);
    }
    const std::optional<int> guess = tiebreak.guess_of(cells[0]);
    expected += "," + (guess ? std::to_string(*guess) : "") + "\r\n";
    std::string row = "start";
    append_player_row(row, cells[0], winner, &guesses);
    EXPECT_EQ(row, expected);
  }
}

// For one player the many-player rewrite writes what the program's own save writes, adding
// at the end or replacing in place (every record of the name).
TEST(PickImport, OneBracketIsSavedAsThePickScreensSaveIt) {
  TempFolder folder;
  const BracketSlots field = make_field();
  auto save_both = [&](auto&& save) {
    std::filesystem::remove(pool_path(kPlayersFile));
    for (const char* name : {"Ann", "Bob"})
      EXPECT_TRUE(save_player_bracket(bracket_for(name, field, full_picks(field, 0))));
    // A second record of Ann, as an older program may have left it.
    const std::string bytes = read_file_bytes(kPlayersFile);
    write_file_bytes(kPlayersFile, bytes + bytes.substr(0, bytes.size() / 2));
    save(bracket_for("Bob", field, full_picks(field, 1)));
    save(bracket_for("Ann", field, full_picks(field, 1)));
    save(bracket_for("Cy", field, {}));
    return read_file_bytes(kPlayersFile);
  };
  const std::string one_by_one = save_both([](const PlayerBracket& b) { save_player_bracket(b); });
  const std::string together = save_both([](const PlayerBracket& b) { save_player_brackets({b}); });
  EXPECT_EQ(together, one_by_one);
  EXPECT_EQ(read_players()->size(), 4u);
}

}  // namespace
}  // namespace brackivo

namespace brackivo {
namespace {

// A process that keeps importing is killed at random moments: the players file is then
// the one before an import or the one after it, never a mixture.
TEST(PickImport, AKillDuringAnImportLeavesTheOldPlayersOrTheNew) {
  TempFolder folder;
  const BracketSlots field = make_field();
  std::vector<PlayerBracket> first, second;
  for (int i = 0; i < 60; ++i) {
    const std::string name = "Player " + std::to_string(i);
    first.push_back(bracket_for(name, field, full_picks(field, 0)));
    second.push_back(bracket_for(name, field, full_picks(field, i % 2)));
  }
  second.push_back(bracket_for("Newcomer", field, {}));
  ASSERT_TRUE(save_player_brackets(first));
  const std::string before = read_file_bytes(kPlayersFile);
  ASSERT_TRUE(save_player_brackets(second));
  const std::string after = read_file_bytes(kPlayersFile);
  ASSERT_NE(before, after);
  // A newcomer stays once added, so that the two images alternate from here on.
  first.push_back(second.back());
  ASSERT_TRUE(save_player_brackets(first));
  const std::string old_image = read_file_bytes(kPlayersFile);

  std::mt19937 random(20260323);
  std::uniform_int_distribution<int> delay_us(0, 20000);
  int kills = 0, saw_new = 0, saw_old = 0;
  for (int i = 0; i < 60; ++i) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(30);  // never outlive a lost parent
      for (bool new_one = true;; new_one = !new_one)
        save_player_brackets(new_one ? second : first);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ++kills;
    const std::string now = read_file_bytes(kPlayersFile);
    ASSERT_TRUE(now == old_image || now == after) << "kill " << i << ": " << now.size() << " bytes";
    (now == after ? saw_new : saw_old)++;
  }
  RecordProperty("kills", kills);
  RecordProperty("new", saw_new);
  RecordProperty("old", saw_old);
}

}  // namespace
}  // namespace brackivo

namespace brackivo {
namespace {

// A header in the pool's real region names is read as well as one in the bracket's own, also
// where a real name is another region's own name.
TEST(PickImport, TheHeaderMaySpeakThePoolsRealRegionNames) {
  const BracketSlots field = make_field();
  RegionNames names;
  names.real = {"", "South", "Midwest", "East", "West"};
  const std::vector<std::string> picks = full_picks(field, 1);
  auto header_in = [&](const RegionNames& in) {
    CsvRow header{"name"};
    for (const Game& g : games())
      header.push_back(" " + game_label(g, in) + " ");
    std::string out;
    append_csv_row(out, header);
    return out;
  };
  const PlayerBracket expected = bracket_for("Ann", field, picks);
  for (const RegionNames& in : {names, RegionNames{}}) {
    ImportPlan plan = plan_import(header_in(in) + row("Ann", picks), field, names, {}, false);
    ASSERT_TRUE(plan.problems.empty()) << format_problem("f", plan.problems[0]);
    ASSERT_EQ(plan.brackets.size(), 1u);
    EXPECT_EQ(plan.brackets[0], expected);
  }
  // The problems name the columns as the header does.
  std::vector<std::string> wrong = picks;
  wrong[0] = "Nobody";
  ImportPlan bad = plan_import(header_in(names) + row("Ann", wrong), field, names, {}, false);
  ASSERT_FALSE(bad.problems.empty());
  EXPECT_EQ(bad.problems[0].column, "South R1 G1");
  // Without the pool's names a header in them is no form.
  ImportPlan unknown = plan_import(header_in(names) + row("Ann", picks), field, {}, {}, false);
  ASSERT_FALSE(unknown.problems.empty());
  EXPECT_EQ(unknown.problems[0].message, "missing from the header row");
}

}  // namespace
}  // namespace brackivo

namespace brackivo {
namespace {

// A pool with a tie-breaker takes its column after the games; a reader finds it by its label
// wherever it stands, and a form without it reads as before.
TEST(PickImport, TheTiebreakersColumnIsReadByItsLabelWhereverItStands) {
  const BracketSlots field = make_field();
  const std::string with = template_csv(field, {}, true), without = template_csv(field);
  EXPECT_EQ(with.substr(0, with.find("\r\n")),
            without.substr(0, without.find("\r\n")) + ",Tie-breaker");
  EXPECT_NE(with.find(",the final's total points\r\n"), std::string::npos) << with;
  EXPECT_EQ(without.find("Tie-breaker"), std::string::npos);

  // The column first, labelled as a form tool labels a question.
  auto form = [&](const std::vector<std::pair<std::string, std::string>>& players,
                  const std::string& label = "Tiebreaker (the final's total)") {
    std::string text = label + "," + header_line(field);
    int taste = 0;
    for (const auto& [name, guess] : players)
      text += guess + "," + row(name, full_picks(field, taste++));
    return text;
  };
  ImportPlan plan = plan_import(form({{"Ann", "140"}, {"Bo", ""}, {"Cy", " 7 "}, {"Di", "0"}}),
                                field, {}, {}, false);
  ASSERT_TRUE(plan.problems.empty()) << format_problem("f.csv", plan.problems[0]);
  EXPECT_TRUE(plan.has_tiebreak);
  EXPECT_EQ(plan.guesses, (std::vector<std::optional<int>>{140, std::nullopt, 7, 0}));
  EXPECT_TRUE(plan.notes.empty()) << plan.notes[0];
  ImportPlan plain =
      plan_import(header_line(field) + row("Ann", full_picks(field, 0)), field, {}, {}, false);
  EXPECT_TRUE(plain.problems.empty());
  EXPECT_FALSE(plain.has_tiebreak);
  EXPECT_EQ(plain.guesses, std::vector<std::optional<int>>{std::nullopt});

  // What is no guess is a problem of its row and the column, with the picks' problems.
  ImportPlan bad = plan_import(form({{"Ann", "1000"},
                                     {"Bo", "12.5"},
                                     {"Cy", "-3"},
                                     {"Di", "137 points"},
                                     {"*", "120"},
                                     {"Ed", "140"}}),
                               field, {}, {}, false);
  struct Expected {
    int row;
    std::string says;
  };
  const std::vector<Expected> expected = {
      {2, "\"1000\" is no guess of the final's total: a whole number of points from 0 to 999"},
      {3, "\"12.5\" is no guess"},
      {4, "\"-3\" is no guess"},
      {5, "\"137 points\" is no guess"},
      {6, "\"*\" cannot take a guess"},
  };
  ASSERT_EQ(bad.problems.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(bad.problems[i].row, expected[i].row) << i;
    EXPECT_EQ(bad.problems[i].column, "Tie-breaker") << i;
    EXPECT_NE(bad.problems[i].message.find(expected[i].says), std::string::npos)
        << bad.problems[i].message;
  }

  // Two columns of it are one problem, as two of a game are.
  ImportPlan doubled =
      plan_import(form({{"Ann", "140,150"}}, "Tie-breaker,Tie-breaker"), field, {}, {}, false);
  ASSERT_EQ(doubled.problems.size(), 1u);
  EXPECT_EQ(doubled.problems[0].message, "stands in columns A and B; keep one of them");
}

}  // namespace
}  // namespace brackivo
