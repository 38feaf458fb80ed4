#include "results/score_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bracket/bracket_painters.h"
#include "platform/text_helpers.h"
#include "results_fixture.h"
#include "store/bracket_places.h"

namespace brackivo {
namespace {

namespace fs = std::filesystem;
using testing::bracket_scoring;
using testing::read_file_bytes;
using testing::ResultsDialogTest;
using testing::score_line;
using testing::write_file_bytes;

std::string two_digits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

class ScoreListTest : public ResultsDialogTest {
 protected:
  // Players "Player 01".."Player nn"; player k scores k and picks champion "CHkk".
  void write_numbered_players(int n) {
    results_ = testing::first_round_results();
    std::vector<std::pair<std::string, PlayerBracket>> players;
    for (int k = 1; k <= n; ++k) {
      std::string name = "Player " + two_digits(k);
      players.push_back({name, bracket_scoring(results_, name, k, "CH" + two_digits(k))});
    }
    write_players(players);
  }
  // Whether the text shows in the list's rows 19..36.
  bool listed(const std::string& text) const {
    for (int row = 19; row <= 36; ++row)
      if (text_at(row, 1, 80).find(text) != std::string::npos) return true;
    return false;
  }
  // The champion pick drawn in the middle of the sheet (row 26, centred from column 36).
  std::string champion_shown() const { return text_at(26, 39, 4); }
  bool exit_window_shown() const {
    return text_at(2, 28, 25) == "< Press Any Key To Exit >" && attr_at(2, 28) == 49;
  }
};

TEST_F(ScoreListTest, NoPlayersIsReportedAndNothingIsWritten) {
  write_file_bytes("SCORES.DAT", "old\r\n");
  console_.set_patience_ticks(30);  // the script runs out while the message is up
  feed(Script());
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(text_at(21, 27, 21), "    No Player's Found");
  EXPECT_EQ(text_at(23, 27, 23), "   Input Players Before");
  EXPECT_EQ(text_at(25, 27, 27), "Trying To Calculate Scores!");
  EXPECT_EQ(attr_at(21, 27), 78);
  EXPECT_EQ(console_.bells(), 1);
  EXPECT_EQ(read_file_bytes("SCORES.DAT"), "old\r\n");
}

// history/ a file: the scores are written as ever, and a box says that the older scores
// were not kept, and why, before the list.
TEST_F(ScoreListTest, ACalculationThatKeepsNoVersionSaysSo) {
  write_numbered_players(2);
  write_file_bytes("SCORES.DAT", "stale\r\n");
  write_file_bytes("history", "x\r\n");
  console_.set_patience_ticks(30);  // the script runs out while the box is up
  feed(Script());
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(text_at(21, 30, 20), "Saved, But The Older");
  EXPECT_EQ(text_at(23, 30, 21), "Version Was Not Kept:");
  EXPECT_EQ(text_at(25, 29, 23), "history is not a folder");
  EXPECT_EQ(read_file_bytes("SCORES.DAT"),
            score_line("Player 01", 1) + "\r\n" + score_line("Player 02", 2) + "\r\n");
}

TEST_F(ScoreListTest, EscAtOnceStillRewritesTheScoresAndLeavesTheListColours) {
  write_numbered_players(3);
  write_file_bytes("SCORES.DAT", "stale\r\n");
  feed(Script().key(keys::kEsc));
  EXPECT_FALSE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(read_file_bytes("SCORES.DAT"), score_line("Player 01", 1) + "\r\n" +
                                               score_line("Player 02", 2) + "\r\n" +
                                               score_line("Player 03", 3) + "\r\n");
  // Ranked, padded to 28 for the list.
  EXPECT_EQ(menu_[1], "Player 03" + std::string(12, ' ') + "  3" + std::string(4, ' '));
  EXPECT_EQ(menu_[3].substr(0, 9), "Player 01");
  EXPECT_EQ(colours_.menu_box_attr, 47);
  EXPECT_EQ(colours_.menu_item_attr, 32);
  EXPECT_EQ(screens_.memory.player_list_key, keys::kEsc);
  // Back on the main menu with its box highlighted.
  EXPECT_EQ(attr_at(12, 40), 63);
}

TEST_F(ScoreListTest, SeventeenOrMorePlayersScrollAndTheChosenLineShowsItsSheet) {
  write_numbered_players(20);
  Script s;
  for (int i = 0; i < 17; ++i)
    s.key(keys::kDown);
  feed(s);
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  // The list stops at row 36, so reaching the 18th line has scrolled the first away.
  EXPECT_TRUE(listed("Player 03"));
  EXPECT_FALSE(listed("Player 20"));
  for (int row = 37; row <= 50; ++row)
    EXPECT_EQ(text_at(row, 24, 30).find("Player"), std::string::npos) << row;
}

TEST_F(ScoreListTest, SheetShowsTheChosenPlayerWithCorrectPicksMarked) {
  write_numbered_players(20);
  Script s;
  for (int i = 0; i < 17; ++i)
    s.key(keys::kDown);
  feed(s.key(keys::kEnter));  // the 18th line: Player 03
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_TRUE(exit_window_shown());
  EXPECT_EQ(attr_at(1, 25), 49);  // the window's frame painted over
  // The sheet's titles stand clear of the window and of its shadow on row 4.
  EXPECT_EQ(attr_at(4, 40), 8);
  EXPECT_EQ(text_at(5, 31, 20), "NCAA TOURNAMENT POOL");
  EXPECT_EQ(attr_at(5, 31), 0x0F);
  EXPECT_EQ(attr_at(6, 33), 0x0E);
  EXPECT_EQ(champion_shown(), "CH03");
  EXPECT_EQ(value_at(player_, {1, 18, 2}), "Player 03");
  // Player 03 has the first three first-round places right: (1,9,1), (1,9,2), (1,10,1).
  auto shown_attr = [&](int slot, int col) {
    return attr_at(layout_.at(1, slot, col), bracket_column(1, slot) + 3);
  };
  EXPECT_EQ(shown_attr(9, 1), 62);
  EXPECT_EQ(shown_attr(10, 1), 62);
  EXPECT_EQ(shown_attr(10, 2), 63);
  EXPECT_EQ(text_at(layout_.at(1, 10, 2), bracket_column(1, 10) + 3, 3), "E08");
}

TEST_F(ScoreListTest, AFullWidthNameIsStillFound) {
  results_ = testing::first_round_results();
  const std::string full = "ABCDEFGHIJKLMNOPQRSTU";  // 21 characters
  write_players({{"Short", bracket_scoring(results_, "Short", 1, "CHSH")},
                 {full, bracket_scoring(results_, full, 30, "CHFW")}});
  value_at(player_, {1, 18, 1}) = "GONE";
  feed(Script().key(keys::kEnter));  // the top line: 30 points
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(menu_[1], full + "  30   ");
  EXPECT_EQ(value_at(player_, {1, 18, 2}), full);
  EXPECT_EQ(champion_shown(), "CHFW");
}

TEST_F(ScoreListTest, TwoPlayersOfOneNameAreBothListedAndEachLineShowsItsOwnBracket) {
  results_ = testing::first_round_results();
  write_players({{"Sam", bracket_scoring(results_, "Sam", 2, "CHS1")},
                 {"Ann", bracket_scoring(results_, "Ann", 5, "CHAN")},
                 {"Sam", bracket_scoring(results_, "Sam", 9, "CHS2")}});
  feed(Script().key(keys::kEnter));  // the top line: the second Sam's 9 points
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(trim_blanks(menu_[1]), trim_blanks(score_line("Sam", 9)));
  EXPECT_EQ(trim_blanks(menu_[2]), trim_blanks(score_line("Ann", 5)));
  EXPECT_EQ(trim_blanks(menu_[3]), trim_blanks(score_line("Sam", 2)));
  EXPECT_EQ(champion_shown(), "CHS2");
  feed(Script().key('x').keys({keys::kDown, keys::kDown, keys::kEnter}));
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(champion_shown(), "CHS1");
}

// Names longer than the 21 of the name field (a hand-written file, an older tool): each
// line shows its own player's bracket, the list shows the total, and two long names that
// differ only past the field are told apart.
TEST_F(ScoreListTest, NamesLongerThanTheFieldShowTheirOwnBracket) {
  results_ = testing::first_round_results();
  const std::string long_a = "Alexandra Konstantinopoulou";  // 27 characters
  const std::string long_b = "Alexandra Konstantinopoulos";
  write_players({{"Bo", bracket_scoring(results_, "Bo", 3, "CHBO")},
                 {long_a, bracket_scoring(results_, long_a, 20, "CHLA")},
                 {long_b, bracket_scoring(results_, long_b, 10, "CHLB")}});
  feed(Script().key(keys::kEnter));
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(champion_shown(), "CHLA");
  EXPECT_EQ(value_at(player_, {1, 18, 2}), long_a);
  // Cut to the field, so that the total still shows in the 28 cells of the list.
  EXPECT_EQ(menu_[1], long_a.substr(0, 21) + "  20   ");
  EXPECT_EQ(menu_[2], long_b.substr(0, 21) + "  10   ");
  // The scores file keeps the names whole.
  EXPECT_NE(read_file_bytes("SCORES.DAT").find(long_b + "  10\r\n"), std::string::npos);

  feed(Script().key('x').keys({keys::kDown, keys::kEnter}));
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(champion_shown(), "CHLB");
}

TEST_F(ScoreListTest, ASheetLookedUpInAFileChangedMeanwhileShowsNoOtherPlayersBracket) {
  write_numbered_players(3);
  // The first place now holds another player than the list's "Player 03" line says.
  write_players({{"Zed", bracket_scoring(results_, "Zed", 1, "CHZE")}});
  value_at(player_, {1, 18, 1}) = "KEPT";
  console_.set_patience_ticks(30);  // runs out while the message is up
  feed(Script());
  EXPECT_TRUE(run_until_exhausted([&] { show_player_sheet(pool_, screens_, 1, "Player 03"); }));
  EXPECT_EQ(value_at(player_, {1, 18, 1}), "KEPT");
  EXPECT_EQ(text_at(21, 27, 21), "   Player Not On File");
  EXPECT_FALSE(screen_contains("CHZE"));
}

// More players than the list's hundred: all are scored and ranked, the list shows the top
// hundred, a message says how many there are, and the pool-score sheet has them all.
TEST_F(ScoreListTest, MoreThanAHundredPlayersAreAllRankedAndTheMessageSaysSo) {
  results_ = testing::first_round_results();
  std::vector<std::pair<std::string, PlayerBracket>> players;
  for (int k = 1; k <= 101; ++k) {
    std::string name = "P" + std::to_string(k);
    // The 101st holds the best bracket.
    players.push_back({name, bracket_scoring(results_, name, k == 101 ? 32 : k % 30, "CH")});
  }
  write_players(players);
  console_.set_patience_ticks(30);
  feed(Script());
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(text_at(21, 27, 23), "    101 Players On File");
  EXPECT_EQ(text_at(23, 27, 25), "  Only The Top 100 Listed");
  EXPECT_EQ(text_at(25, 27, 27), "Pool Scores Sheet Shows All");

  feed(Script().pause(80).key(keys::kEnter));
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(trim_blanks(menu_[1]), trim_blanks(score_line("P101", 32)));
  EXPECT_EQ(value_at(player_, {1, 18, 2}), "P101");
}

TEST_F(ScoreListTest, OnlyPOrLowerCasePPrintsTheSheetAndEveryKeyReturnsToTheList) {
  struct Case {
    int16_t key;
    bool prints;
  };
  for (Case c : {Case{'x', false}, Case{keys::kUp, false}, Case{keys::kF1, false},
                 Case{keys::kEsc, false}, Case{'P', true}, Case{'p', true}}) {
    SCOPED_TRACE(c.key);
    printer().jobs.clear();
    write_numbered_players(3);
    feed(Script().key(keys::kEnter).key(c.key));  // Player 03's sheet, then the key
    EXPECT_TRUE(
        run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
    // Back in the list, waiting.
    EXPECT_TRUE(listed("Player 02"));
    ASSERT_EQ(printer().jobs.size(), c.prints ? 1u : 0u);
    if (!c.prints) continue;
    auto job = split_job(printer().jobs[0], 0);
    EXPECT_EQ(job.tail, "");
    // The sheet without the message window over it.
    EXPECT_EQ(job.rows[1].find("Press Any Key"), std::string::npos);
    EXPECT_EQ(job.rows[25].substr(38, 4), "CH03");
  }
}

// The sheet's last row says whose it is and the points, on the screen only: P prints the
// sheet as designed, and the label is back while the job goes out.
TEST_F(ScoreListTest, TheSheetSaysWhoseItIsOnTheScreenAndNotOnPaper) {
  struct Case {
    int downs;
    const char* label;
  };
  for (Case c : {Case{0, "Player 03   3 Points"}, Case{2, "Player 01   1 Point"}}) {
    SCOPED_TRACE(c.label);
    printer().jobs.clear();
    write_numbered_players(3);
    Script s;
    for (int i = 0; i < c.downs; ++i)
      s.key(keys::kDown);
    feed(s.key(keys::kEnter));
    EXPECT_TRUE(
        run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
    const std::string label = c.label;
    const int left = 40 - int(label.size() - 1) / 2;
    EXPECT_EQ(text_at(50, left, int(label.size())), label);
    EXPECT_EQ(attr_at(50, left), 0x0F);
    EXPECT_EQ(trim_blanks(text_at(50, 1, 80)), label);

    feed(Script().key(keys::kEnter).key('P'));  // the list opens on the same line
    EXPECT_TRUE(
        run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
    ASSERT_EQ(printer().jobs.size(), 1u);
    auto job = split_job(printer().jobs[0], 0);
    EXPECT_EQ(job.rows[49], std::string(80, ' '));
  }
}

TEST_F(ScoreListTest, APrinterThatIsNotReadyIsReportedOverTheSheet) {
  write_numbered_players(3);
  printer().refuse_after(100);
  console_.set_patience_ticks(30);
  feed(Script().key(keys::kEnter).key('P'));
  EXPECT_TRUE(
      run_until_exhausted([&] { calculate_scores(pool_, screens_, main_menu_highlight_); }));
  EXPECT_EQ(trim_blanks(text_at(21, 27, 27)), "Printer Not Ready");
  EXPECT_EQ(attr_at(21, 27), 78);
  ASSERT_EQ(printer().jobs.size(), 1u);
  EXPECT_EQ(printer().jobs[0].size(), 100u);  // stopped at the first refused character
}

}  // namespace
}  // namespace brackivo
