#include "results/print_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bracket/bracket_painters.h"
#include "platform/job_printer.h"
#include "platform/text_helpers.h"
#include "results/printed_sheets.h"
#include "results/score_list.h"
#include "results_fixture.h"
#include "store/bracket_places.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

namespace fs = std::filesystem;
using testing::bracket_scoring;
using testing::read_file_bytes;
using testing::ResultsDialogTest;
using testing::score_line;
using testing::write_file_bytes;

#define RULES4 "\xC4\xC4\xC4\xC4"
#define RULES8 RULES4 RULES4
#define BLANKS21 "                     "
#define BLANKS23 "                       "
#define BLANKS26 "                          "
#define BLANKS27 "                           "
#define BLANKS30 "                              "

// The printed texts, byte for byte, without and with the LASERJET line end ("\r\n" = S).
std::string blank_sheet_tail(bool laser) {
  const char* s = laser ? "\r\n" : "";
  std::string out;
  out += std::string(BLANKS23 "POINT TOTALS FOR TOURNAMENT ROUNDS") + s + "\r\n";
  out += std::string(BLANKS23 RULES8 RULES8 RULES8 RULES8 "\xC4\xC4\r") + s + "\r\n";
  out += std::string(BLANKS23 "First Round       =  1 point  each") + s + "\r\n";
  out += std::string(BLANKS23 "Second Round      =  2 points each") + s + "\r\n";
  out += std::string(BLANKS23 "Regionals         =  4 points each") + s + "\r\n";
  out += std::string(BLANKS23 "Regional Champs   =  8 points each") + s + "\r\n";
  out += std::string(BLANKS23 "Semi Finals       = 16 points each") + s + "\r\n";
  out += std::string(BLANKS23 "National Champion = 32 points") + s + "\r\n";
  out += std::string(BLANKS23 RULES4 "Total Possible Points = 192" RULES4 "\r") + s + "\r\n";
  out += "\r\r\n";
  out += std::string("  NAME ___________________________________") + s + "\r\n";
  out += "\f\r\n";
  return out;
}

std::string results_sheet_head(bool laser) {
  const char* s = laser ? "\r\n" : "";
  std::string out;
  out += std::string("\r") + s + "\r\n";
  out += std::string(BLANKS26 "NCAA TOURNAMENT MASTER SHEET") + s + "\r\n";
  out += std::string(BLANKS26 RULES8 RULES8 RULES8 RULES4) + s + "\r\n";
  out += std::string("\r") + s + "\r\n";
  return out;
}

std::string pool_scores(bool laser, const std::vector<std::string>& lines) {
  const char* s = laser ? "\r\n" : "";
  std::string out = "\r\n\r\n\r\n\r\n";
  out += std::string(BLANKS21 "NCAA FINAL FOUR NATIONAL CHAMPIONSHIP") + s + "\r\n";
  out += std::string(BLANKS27 "TOURNAMENT POOL SCORES") + s + "\r\n";
  out += std::string(BLANKS21 RULES8 RULES8 RULES8 RULES8 RULES4 "\xC4") + s + "\r\n";
  out += "\r\n\r\n\r\n\r\n";
  for (const auto& line : lines)
    out += std::string(BLANKS27) + line + s + "\r\n";
  out += "\f\r\n";
  return out;
}

std::string player_sheet_head(bool laser, const std::string& name) {
  const char* s = laser ? "\r\n" : "";
  std::string padded = name + std::string(28 - name.size(), ' ');
  std::string rules;
  for (size_t i = 0; i < name.size(); ++i)
    rules += '\xC4';
  return std::string(BLANKS30) + padded + s + "\r\n" + BLANKS30 + rules + s + "\r\n";
}

std::string player_sheet_tail(bool laser) {
  const char* s = laser ? "\r\n" : "";
  std::string out;
  out += std::string(BLANKS23 "First Round       =  1 point  each") + s + "\r\n";
  out += std::string(BLANKS23 "Second Round      =  2 points each") + s + "\r\n";
  out += std::string(BLANKS23 "Regionals         =  4 points each") + s + "\r\n";
  out += std::string(BLANKS23 "Regional Champs   =  8 points each") + s + "\r\n";
  out += std::string(BLANKS23 "Semi Finals       = 16 points each") + s + "\r\n";
  out += std::string(BLANKS23 "National Champion = 32 points") + s + "\r\n";
  out += BLANKS23 RULES4 "Total Possible Points = 192" RULES4 "\r\n\r\n";
  return out;
}

Script choose_item(int item) {
  Script s;
  for (int i = 1; i < item; ++i)
    s.key(keys::kDown);
  return s.key(keys::kEnter);
}

class PrintMenuTest : public ResultsDialogTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (laser()) write_file_bytes("BRACKIVO.CNF", "laserjet\r\n");
    pool_.printer_line_suffix = load_configuration();
    results_ = testing::first_round_results();
    value_at(results_, {1, 17, 1}) = "E01";
    value_at(results_, {1, 17, 2}) = "W01";
    value_at(results_, {1, 18, 1}) = "W01";
    write_players({{"Alice", bracket_scoring(results_, "Alice", 4, "CHAL")},
                   {"Bob", bracket_scoring(results_, "Bob", 12, "CHBO")},
                   {"Carol Ann", bracket_scoring(results_, "Carol Ann", 7, "CHCA")}});
  }
  bool laser() const { return GetParam(); }
  // The main menu as the print menu finds it: MAINMENU with its box highlighted.
  void show_main_menu() {
    show_library_screen(screens_.library, "MAINMENU");
    paint_rect(10, 29, 14, 52, 63);
  }
  std::string row_of(const std::vector<std::string>& rows, int region, int slot, int col) {
    return rows[size_t(layout_.at(region, slot, col) - 1)];
  }
};

INSTANTIATE_TEST_SUITE_P(LineEnds, PrintMenuTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LaserJet" : "Plain"; });

TEST_P(PrintMenuTest, BlankMasterSheet) {
  EXPECT_EQ(pool_.printer_line_suffix, laser() ? "\r\n" : "");
  value_at(results_, {1, 1, 2}) = "";  // an empty starting place
  show_main_menu();
  feed(choose_item(1));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 1u);
  auto job = split_job(printer().jobs[0], 0);
  EXPECT_EQ(job.tail, blank_sheet_tail(laser()));
  // The starting field, left-aligned: region 1 from column 2, region 3 from column 70.
  EXPECT_EQ(row_of(job.rows, 1, 1, 1).substr(1, 3), "E01");
  EXPECT_EQ(row_of(job.rows, 3, 8, 2).substr(69, 3), "S16");
  EXPECT_EQ(row_of(job.rows, 2, 4, 1).substr(1, 3), "W07");
  // The empty place was painted as a blank, in the table too; later slots were not painted.
  EXPECT_EQ(value_at(results_, {1, 1, 2}), " ");
  EXPECT_EQ(row_of(job.rows, 1, 9, 1).find("E01"), std::string::npos);
}

TEST_P(PrintMenuTest, TheMasterSheetsNameTheRealRegionsBesideTheLabels) {
  pool_.regions.real = {"", "South", "East", "West", "Midwest"};
  show_main_menu();
  feed(choose_item(1).then(choose_item(2)));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const size_t head = i == 0 ? 0 : results_sheet_head(laser()).size();
    auto job = split_job(printer().jobs[i], head);
    EXPECT_EQ(job.rows[0].substr(0, 14), " EAST v South ") << i;
    EXPECT_EQ(job.rows[0].substr(62, 6), "West v") << i;
    EXPECT_EQ(job.rows[25].substr(0, 13), " WEST v East ") << i;
    EXPECT_EQ(job.rows[24].substr(61, 9), "Midwest v") << i;
  }
}

TEST_P(PrintMenuTest, ResultsMasterSheet) {
  show_main_menu();
  feed(choose_item(2));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 1u);
  const std::string head = results_sheet_head(laser());
  EXPECT_EQ(printer().jobs[0].substr(0, head.size()), head);
  auto job = split_job(printer().jobs[0], head.size());
  EXPECT_EQ(job.tail, "\f\r\n");
  // Centred in their fields: a 3-letter name three cells in.
  EXPECT_EQ(row_of(job.rows, 1, 1, 1).substr(4, 3), "E01");
  EXPECT_EQ(row_of(job.rows, 1, 9, 1).substr(15, 3), "E01");
  EXPECT_EQ(row_of(job.rows, 4, 12, 2).substr(61, 3), "M15");
  EXPECT_EQ(job.rows[25].substr(38, 3), "W01");  // the national champion
}

TEST_P(PrintMenuTest, PoolScoresPrintTheLastCalculationEvenAfterPlayersChanged) {
  feed(Script().key(keys::kEsc));
  calculate_scores(pool_, screens_, main_menu_highlight_);
  // A new player who would top the ranking, without a new calculation.
  std::string file = read_file_bytes("PIKRAPLY.DAT");
  file += testing::player_record("Dave", bracket_scoring(results_, "Dave", 30));
  write_file_bytes("PIKRAPLY.DAT", file);

  show_main_menu();
  std::string before = screen_text();
  feed(choose_item(3));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 1u);
  EXPECT_EQ(printer().jobs[0],
            pool_scores(laser(), {score_line("Bob", 12), score_line("Carol Ann", 7),
                                  score_line("Alice", 4)}));
}

TEST_P(PrintMenuTest, ThePoolScoresSheetRanksEveryLineOfTheFileBeyondAHundred) {
  std::string file;
  std::vector<std::string> ranked;
  for (int k = 1; k <= 130; ++k)
    file += score_line("P" + std::to_string(k), k == 125 ? 192 : 5) + "\r\n";
  write_file_bytes("SCORES.DAT", file);
  ranked.push_back(score_line("P125", 192));
  for (int k = 1; k <= 130; ++k)
    if (k != 125) ranked.push_back(score_line("P" + std::to_string(k), 5));
  show_main_menu();
  feed(choose_item(3));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 1u);
  EXPECT_EQ(printer().jobs[0], pool_scores(laser(), ranked));
  EXPECT_EQ(menu_[1], score_line("P125", 192));  // the list keeps the top hundred
  EXPECT_EQ(menu_[100], score_line("P99", 5));
}

TEST_P(PrintMenuTest, EachPlayerListLineGetsItsOwnSheetWhateverItsName) {
  const std::string long_name = "Alexandra Konstantinopoulou";  // past the 21 of the field
  std::vector<std::pair<std::string, PlayerBracket>> players = {
      {"Sam", bracket_scoring(results_, "Sam", 2, "CHS1")},
      {"Sam", bracket_scoring(results_, "Sam", 9, "CHS2")},
      {long_name, bracket_scoring(results_, long_name, 5, "CHLN")}};
  for (int k = 4; k <= 102; ++k)
    players.push_back({"P" + std::to_string(k), bracket_scoring(results_, "P", 1, "CHPP")});
  write_players(players);
  show_main_menu();
  // Past the message (101 players), the second Sam, then the long name.
  feed(
      choose_item(4).pause(60).keys({keys::kDown, keys::kEnter}).keys({keys::kDown, keys::kEnter}));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 2u);
  const std::string heads[] = {player_sheet_head(laser(), "Sam"),
                               player_sheet_head(laser(), long_name.substr(0, 28))};
  const char* champions[] = {"CHS2", "CHLN"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(champions[i]);
    auto job = split_job(printer().jobs[size_t(i)], heads[i].size());
    EXPECT_EQ(job.rows[25].substr(38, 4), champions[i]);
  }
  EXPECT_EQ(menu_[100], pad_to_list_width("P100"));
}

TEST_P(PrintMenuTest, APlayerListOfMoreThanAHundredSaysSo) {
  std::vector<std::pair<std::string, PlayerBracket>> players;
  for (int k = 1; k <= 104; ++k)
    players.push_back({"P" + std::to_string(k), bracket_scoring(results_, "P", 1, "CHPP")});
  write_players(players);
  console_.set_patience_ticks(30);
  show_main_menu();
  feed(choose_item(4));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  EXPECT_EQ(text_at(21, 27, 23), "    104 Players On File");
  EXPECT_EQ(text_at(23, 27, 27), "  Only The First 100 Listed");
}

TEST_P(PrintMenuTest, ConsecutivePlayerSheetsThenBackToTheMainMenu) {
  show_main_menu();
  std::string main_text = screen_text(), main_attrs = screen_attrs();
  // Item 4; Bob (the second name); then Carol Ann; Esc; item 5.
  feed(choose_item(4)
           .keys({keys::kDown, keys::kEnter})
           .keys({keys::kDown, keys::kEnter})
           .keys({keys::kEsc, keys::kDown, keys::kEnter}));
  EXPECT_FALSE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 2u);
  const char* names[] = {"Bob", "Carol Ann"};
  const char* champions[] = {"CHBO", "CHCA"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    const std::string head = player_sheet_head(laser(), names[i]);
    EXPECT_EQ(printer().jobs[size_t(i)].substr(0, head.size()), head);
    auto job = split_job(printer().jobs[size_t(i)], head.size());
    EXPECT_EQ(job.tail, player_sheet_tail(laser()));
    EXPECT_EQ(job.rows[25].substr(38, 4), champions[i]);
    EXPECT_EQ(printer().jobs[size_t(i)].find('\f'), std::string::npos);
  }
  // The list choice is kept for the score list.
  EXPECT_EQ(screens_.memory.player_list_choice, 3);
  // Item 5 brought back exactly what the print menu covered.
  EXPECT_EQ(screen_text(), main_text);
  EXPECT_EQ(screen_attrs(), main_attrs);
}

TEST_P(PrintMenuTest, MissingFilesAreReportedAndNothingIsPrinted) {
  struct Case {
    int item;
    const char* file;
    const char* lines[3];
  };
  for (Case c :
       {Case{3,
             "SCORES.DAT",
             {"No Calculated Scores Found", " Please Calculate Scores", "     Before Selecting"}},
        Case{
            4,
            "PIKRAPLY.DAT",
            {"    No Player's Found", "   Input Players Before", "Trying To Print The Sheets!"}}}) {
    SCOPED_TRACE(c.item);
    fs::remove(pool_path(c.file));
    console_.set_patience_ticks(30);  // runs out while the message is up
    show_main_menu();
    feed(choose_item(c.item));
    EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(text_at(21 + 2 * i, 27, int(std::string(c.lines[i]).size())), c.lines[i]);
      EXPECT_EQ(attr_at(21 + 2 * i, 27), 78);
    }
    EXPECT_TRUE(printer().jobs.empty());
  }
}

TEST_P(PrintMenuTest, APrinterThatStopsMidSheetIsReported) {
  printer().refuse_after(500);
  console_.set_patience_ticks(30);
  show_main_menu();
  feed(choose_item(2));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  EXPECT_EQ(trim_blanks(text_at(21, 27, 27)), "Printer Not Ready");
  ASSERT_EQ(printer().jobs.size(), 1u);
  EXPECT_EQ(printer().jobs[0].size(), 500u);  // nothing went out after the refusal
}

TEST_P(PrintMenuTest, AFailingPrinterCommandLeavesThePoolFolderAsItWas) {
  feed(Script().key(keys::kEsc));
  calculate_scores(pool_, screens_, main_menu_highlight_);
  auto listing = [] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(pool_path(".")))
      names.insert(e.path().filename().string() + ":" + read_file_bytes(e.path()));
    return names;
  };
  const auto before = listing();
  machine_->set_printer(std::make_unique<JobPrinter>("|cat > /dev/null; exit 1"));
  console_.set_patience_ticks(30);
  show_main_menu();
  feed(choose_item(3));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  EXPECT_EQ(trim_blanks(text_at(21, 27, 27)), "Printer Not Ready");
  EXPECT_EQ(listing(), before);
}

TEST_P(PrintMenuTest, EscCancelsASheetWhosePrinterCommandNeverEnds) {
  feed(Script().key(keys::kEsc));
  calculate_scores(pool_, screens_, main_menu_highlight_);
  machine_->set_printer(std::make_unique<JobPrinter>("|sleep 1000"));
  console_.set_patience_ticks(30);
  show_main_menu();
  show_library_screen(screens_.library, "PRTMENU");
  auto top_rows = [&] { return text_at(1, 1, 80) + text_at(2, 1, 80) + text_at(3, 1, 80); };
  const std::string before = top_rows();
  // The pool scores, then Esc while the job hangs; the message box runs out the script.
  feed(choose_item(3).pause(2).key(keys::kEsc));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  EXPECT_EQ(text_at(21, 27, 22), "    Printing Cancelled");
  EXPECT_EQ(text_at(23, 27, 24), "  The Sheet Was Not Sent");
  EXPECT_TRUE(machine_->printer().cancelled());
  EXPECT_EQ(top_rows(), before);  // the notice that Esc cancels has gone
}

// While a player's sheet goes to a printer that takes its time, the screen says whose
// sheet it is; the sheet itself is printed as designed.
TEST_P(PrintMenuTest, APlayersSheetOnTheScreenSaysWhoseItIs) {
  show_main_menu();
  feed(choose_item(4).keys({keys::kDown, keys::kEnter}));  // Bob
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  ASSERT_EQ(printer().jobs.size(), 1u);
  const std::string head = player_sheet_head(laser(), "Bob");
  EXPECT_EQ(split_job(printer().jobs[0], head.size()).rows[49], std::string(80, ' '));

  machine_->set_printer(std::make_unique<JobPrinter>("|sleep 1000"));
  console_.set_patience_ticks(30);
  feed(choose_item(4).key(keys::kEnter));  // the list opens on Bob again
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  EXPECT_EQ(trim_blanks(text_at(50, 1, 80)), "Bob   12 Points");
  EXPECT_EQ(text_at(26, 39, 4), "CHBO");  // on the sheet, under the notice that has gone
}

TEST_P(PrintMenuTest, TheDefaultPrinterFileGetsEachSheetWhole) {
  machine_->set_printer(std::make_unique<JobPrinter>(""));
  show_main_menu();
  feed(choose_item(1).then(choose_item(1)));
  EXPECT_TRUE(run_until_exhausted([&] { run_print_menu(pool_, screens_); }));
  std::string file = read_file_bytes("LPT1.PRN");
  const std::string tail = blank_sheet_tail(laser());
  const size_t sheet = 50 * 82 + tail.size();
  ASSERT_EQ(file.size(), 2 * sheet);
  EXPECT_EQ(file.substr(sheet - tail.size(), tail.size()), tail);
  EXPECT_EQ(file.substr(0, sheet), file.substr(sheet));
}

}  // namespace
}  // namespace brackivo
