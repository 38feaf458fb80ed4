#include "sheets/field_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/team_catalogue.h"
#include "sheets/csv.h"
#include "store/bracket_places.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

std::string fixture() {
  return testing::read_file_bytes(BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv");
}

// The fixture with its rows passed through `edit` (row 1 is the header).
std::string edited(const std::function<void(std::vector<CsvRow>&)>& edit) {
  CsvTable table = parse_csv(fixture());
  edit(table.rows);
  std::string out;
  for (const CsvRow& row : table.rows)
    append_csv_row(out, row);
  return out;
}

// The fixture's row of a region's seed, 0-based in the rows.
size_t row_of(const std::vector<CsvRow>& rows, const std::string& region, int seed) {
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i][0] == region && rows[i][1] == std::to_string(seed)) return i;
  return 0;
}

std::vector<std::string> problem_lines(const FieldPlan& plan) {
  std::vector<std::string> lines;
  for (const ImportProblem& p : plan.problems)
    lines.push_back(format_problem("f.csv", p));
  return lines;
}

const TeamCatalogue& catalogue() {
  static const TeamCatalogue c = make_team_catalogue();
  return c;
}

TEST(FieldFile, TheRealFieldGoesWhereItsRegionsMeetAndItsTeamsByTheirSeeds) {
  const FieldPlan plan = plan_field(fixture(), catalogue(), {"Omaha"});
  ASSERT_TRUE(plan.problems.empty()) << problem_lines(plan)[0];
  // South meets West: EAST and SOUTH; East and Midwest: WEST and MID.
  EXPECT_EQ(plan.regions.real,
            (std::array<std::string, 5>{"", "South", "East", "West", "Midwest"}));
  struct Place {
    int region, place;
    const char* team;
  };
  // Game 1 is seeds 1 v 16, game 2 8 v 9, ... game 8 2 v 15.
  for (Place p : {Place{1, 0, "Auburn"}, Place{1, 1, "Alabama St"}, Place{1, 2, "Louisville"},
                  Place{1, 15, "Bryant"}, Place{3, 0, "Florida"}, Place{3, 14, "St Johns"},
                  Place{2, 1, "Mt St Mary"}, Place{4, 5, "McNeese St"}, Place{4, 15, "Wofford"}})
    EXPECT_EQ(plan.field[size_t((p.region - 1) * 16 + p.place + 1)], p.team) << p.team;
  // Omaha is the pool's own already; the other eleven are new, in the file's order.
  std::vector<std::string> added;
  for (const AddedTeam& a : plan.added)
    added.push_back(a.name);
  EXPECT_EQ(added, (std::vector<std::string>{"UC S Diego", "Lipscomb", "Bryant", "Grnd Canyn",
                                             "Norfolk St", "Liberty", "Mt St Mary", "High Point",
                                             "Troy", "Wofford", "SIU Edwrds"}));
}

TEST(FieldFile, HeaderInAnyOrderAndCaseNamesInAnyCaseTakeTheirSpellingRowsInAnyOrder) {
  std::string text = edited([](std::vector<CsvRow>& rows) {
    for (CsvRow& row : rows)
      row = {"x", row[2], row[1], row[0]};
    rows[0] = {"Notes", "TEAM", "seed", " Region "};
    std::swap(rows[1], rows[40]);
    rows[2][1] = "MICH STATE";
    rows[31][1] = "OMAHA";
    rows[5][3] = "SOUTH";
  });
  text += "\r\n,,,\r\n";  // blank rows are skipped
  // Read as the picks import reads a form: a spreadsheet's semicolons too.
  std::string semicolons = text;
  std::replace(semicolons.begin(), semicolons.end(), ',', ';');
  EXPECT_EQ(plan_field(semicolons, catalogue(), {"Omaha"}).field,
            plan_field(text, catalogue(), {"Omaha"}).field);
  const FieldPlan plan = plan_field(text, catalogue(), {"Omaha"});
  ASSERT_TRUE(plan.problems.empty()) << problem_lines(plan)[0];
  EXPECT_EQ(plan.regions.real[1], "East");  // the swapped row comes first
  EXPECT_EQ(plan.regions.real[3], "South");
  EXPECT_EQ(plan.field[47], "Mich State");  // South's seed 2
  EXPECT_EQ(plan.field[32], "Omaha");       // West's seed 15
  EXPECT_EQ(plan.added.size(), 11u);
}

TEST(FieldFile, EveryProblemIsListedWithItsRowAndColumn) {
  struct Case {
    const char* what;
    std::function<void(std::vector<CsvRow>&)> edit;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a header column missing",
       [](auto& rows) { rows[0][1] = "Rank"; },
       {"f.csv:1: column Seed: missing from the header row (it names the columns Region, Seed "
        "and Team)"}},
      {"a name too long, with the built-in name close to it",
       [](auto& rows) {
         rows[row_of(rows, "South", 11)][2] = "North Carolna";
         rows[row_of(rows, "West", 15)][2] = "Nebraska-Omaha";
       },
       {"f.csv:12: column Team: \"North Carolna\" has 13 characters; a team's name has at most "
        "10 (what a place of the bracket holds): use a shorter form (the built-in list has \"N "
        "Carolina\")",
        "f.csv:32: column Team: \"Nebraska-Omaha\" has 14 characters; a team's name has at most "
        "10 (what a place of the bracket holds): use a shorter form"}},
      {"a seed missing and another with two teams",
       [](auto& rows) { rows[row_of(rows, "East", 7)][1] = "6"; },
       {"f.csv:34: column Seed: East has no seed 7",
        "f.csv:40: column Team: seed 6 of East has two teams, \"Brig Young\" (row 39) and \"St "
        "Mary's\": enter the winner of the play-in game"}},
      {"two teams for one seed",
       [](auto& rows) {
         rows.push_back({"South", "16", "St Francis"});
         rows.push_back({"South", "16", "Alabama St"});
       },
       {"f.csv:66: column Team: seed 16 of South has two teams, \"Alabama St\" (row 17) and \"St "
        "Francis\": enter the winner of the play-in game",
        "f.csv:67: column Team: \"Alabama St\" is seed 16 of South on row 17 too"}},
      {"a fifth region, and the seeds it took from its own",
       [](auto& rows) { rows[row_of(rows, "Midwest", 2)][0] = "Mideast"; },
       {"f.csv:50: column Seed: Midwest has no seed 2",
        "f.csv:51: column Region: \"Mideast\" would be a fifth region; the field has four (South, "
        "West, East and Midwest)"}},
      {"a team twice",
       [](auto& rows) { rows[row_of(rows, "West", 16)][2] = "duke"; },
       {"f.csv:34: column Team: \"Duke\" is on row 33 too"}},
      {"a bad seed, no team, a region that is no name",
       [](auto& rows) {
         rows[row_of(rows, "South", 1)][1] = "17";
         rows[row_of(rows, "South", 2)][2] = " ";
         rows[row_of(rows, "South", 3)][0] = "South-East";
       },
       {"f.csv:2: column Seed: \"17\" is not a seed: seeds are 1 to 16",
        "f.csv:2: column Seed: South has no seeds 1 and 3", "f.csv:3: column Team: no team",
        "f.csv:4: column Region: \"South-East\": a region's name is one word of letters and "
        "digits"}},
      {"ratings that are no number of points, beside a team that is wrong too",
       [](auto& rows) {
         rows[0].push_back("Rating");
         rows[row_of(rows, "South", 1)].push_back("24,5");
         rows[row_of(rows, "South", 2)].push_back("101");
         rows[row_of(rows, "South", 3)] = {"South", "3", "", "n/a"};
         rows[row_of(rows, "South", 4)].push_back("12");
       },
       {"f.csv:2: column Rating: \"24,5\" is no rating (a number of points between -100 and 100)",
        "f.csv:3: column Rating: \"101\" is no rating (a number of points between -100 and 100)",
        "f.csv:4: column Team: no team",
        "f.csv:4: column Rating: \"n/a\" is no rating (a number of points between -100 and "
        "100)"}},
      {"a rating column named twice",
       [](auto& rows) {
         rows[0].push_back("rating");
         rows[0].push_back("RATING");
       },
       {"f.csv:1: column Rating: named twice in the header row (columns 4 and 5)"}},
      {"three regions",
       [](auto& rows) { rows.resize(49); },
       {"f.csv:49: column Region: the file names 3 regions (South, West and East); the field has "
        "four"}},
  };
  for (const Case& c : cases) {
    const FieldPlan plan = plan_field(edited(c.edit), catalogue(), {});
    EXPECT_EQ(problem_lines(plan), c.expected) << c.what;
  }
  EXPECT_EQ(problem_lines(plan_field("", catalogue(), {})),
            (std::vector<std::string>{"f.csv:1: column Region: the file is empty; its first row "
                                      "names the columns Region, Seed and Team"}));
  EXPECT_EQ(problem_lines(plan_field("Region,Seed,Team\r\nSouth,1,\"Auburn\r\n", catalogue(), {})),
            (std::vector<std::string>{"f.csv:2: column 3: a quoted cell is never closed"}));
}

TEST(FieldFile, TheFieldOnFileWritesBackAsTheFileThatMadeIt) {
  const FieldPlan plan = plan_field(fixture(), catalogue(), {});
  BracketSlots results;
  value_at(results, {2, 9, 1}) = "Duke";  // a result entered already stays
  place_field(plan.field, results);
  EXPECT_EQ(value_at(results, {2, 9, 1}), "Duke");
  EXPECT_EQ(field_csv(results, plan.regions), fixture());
  // Without names the bracket's own regions stand in the file, and read back as no names.
  const std::string own = field_csv(results, RegionNames());
  EXPECT_EQ(own.substr(0, 31), "Region,Seed,Team\r\nEAST,1,Auburn");
  const FieldPlan again = plan_field(own, catalogue(), {});
  EXPECT_FALSE(again.regions.on_file());
  EXPECT_EQ(again.field, plan.field);
}

// The Rating column: anywhere, in any case; blank for a team without one; the teams by the
// field's spelling; a column with not one rating is none. The export writes it back only when
// there are ratings.
TEST(FieldFile, ARatingColumnRatesTheTeamsAndTheExportWritesItOnlyForARatedPool) {
  const std::string text = edited([](std::vector<CsvRow>& rows) {
    for (CsvRow& row : rows)
      row.insert(row.begin(), "");
    rows[0][0] = " rating ";
    for (size_t i = 1; i < rows.size(); ++i) {
      if (rows[i][1] == "South" && rows[i][2] == "1") rows[i][0] = "+24.5";
      if (rows[i][1] == "West" && rows[i][2] == "8") rows[i] = {" -3 ", "West", "8", "UConn"};
      if (rows[i][1] == "West" && rows[i][2] == "15") rows[i][0] = "0.126";
    }
  });
  const FieldPlan plan = plan_field(text, catalogue(), {});
  ASSERT_TRUE(plan.problems.empty()) << problem_lines(plan)[0];
  ASSERT_TRUE(plan.ratings);
  EXPECT_EQ(*plan.ratings,
            (std::map<std::string, double>{{"Auburn", 24.5}, {"Conn U", -3}, {"Omaha", 0.126}}));

  BracketSlots results;
  place_field(plan.field, results);
  const std::string rated = field_csv(results, plan.regions, *plan.ratings);
  EXPECT_EQ(rated.substr(0, 67),
            "Region,Seed,Team,Rating\r\nSouth,1,Auburn,24.5\r\nSouth,2,Mich State,\r\n");
  EXPECT_NE(rated.find("\r\nWest,8,Conn U,-3\r\n"), std::string::npos);
  EXPECT_NE(rated.find("\r\nWest,15,Omaha,0.13\r\n"), std::string::npos);
  const FieldPlan again = plan_field(rated, catalogue(), {});
  ASSERT_TRUE(again.ratings);
  EXPECT_EQ(again.ratings->size(), 3u);
  EXPECT_EQ(again.field, plan.field);
  EXPECT_EQ(field_csv(results, plan.regions, *again.ratings), rated);

  // No column, or one left blank throughout: no ratings, and the export without the column.
  EXPECT_FALSE(plan_field(fixture(), catalogue(), {}).ratings);
  const std::string blank = edited([](std::vector<CsvRow>& rows) {
    for (CsvRow& row : rows)
      row.push_back(" ");
    rows[0].back() = "Rating";
  });
  const FieldPlan unrated = plan_field(blank, catalogue(), {});
  ASSERT_TRUE(unrated.problems.empty()) << problem_lines(unrated)[0];
  EXPECT_FALSE(unrated.ratings);
  EXPECT_EQ(field_csv(results, plan.regions, {}), fixture());
}

}  // namespace
}  // namespace brackivo
