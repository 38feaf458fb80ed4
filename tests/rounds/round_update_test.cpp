#include "rounds/round_update.h"

#include <filesystem>

#include "platform/machine.h"
#include "rounds/round_fixture.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "ui/system_services.h"

namespace brackivo::testing {
namespace {

namespace fs = std::filesystem;

// How many windows the window manager has open on the machine.
int open_window_count() {
  return pc().memory.window_depth;
}

class RoundUpdateTest : public RoundTest {
 protected:
  // Runs the menu on the script; true when it returned by itself (item 7).
  bool run(const Script& script, int mode = kResultsMode) {
    feed(script);
    return !run_on_bracket(mode, [&] { round_update(pool, screens, mode); });
  }
  static Script down(int n) {
    Script s;
    for (int i = 0; i < n; ++i)
      s.key(keys::kDown);
    return s;
  }
  // Leaves the region chooser without saving, then the menu with item 7, from the item
  // that is current.
  static Script leave_chooser_and_menu(int item) {
    return Script().keys({keys::kUp, keys::kEnter}).then(down(7 - item)).key(keys::kEnter);
  }
  bool first_round_form_shown() { return text_at(3, 2, 2) == "E1"; }
};

struct Refusal {
  int item;
  int region, slot, column;
  const char* value;  // what the place holds
  const char* first_line;
};

class RoundRefusalTest : public RoundUpdateTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RoundRefusalTest, AnIncompleteRoundIsRefusedWithItsMessageAndNothingChanges) {
  const Refusal& c = GetParam();
  fill_field(bracket);
  fill_rounds(bracket, c.item - 1);
  value_at(bracket, {c.region, c.slot, c.column}) = c.value;
  const Bracket before = bracket;
  console_.set_patience_ticks(20);  // ends the run while the three-second box is up
  EXPECT_FALSE(run(down(c.item - 1).key(keys::kEnter)));
  EXPECT_EQ(text_at(21, 30, int(std::string(c.first_line).size())), c.first_line);
  EXPECT_EQ(text_at(25, 30, 21), " Entering This Round!");
  EXPECT_EQ(attr_at(21, 30), 78);
  EXPECT_EQ(attr_at(20, 40), 79);
  EXPECT_EQ(bracket, before);
  EXPECT_FALSE(fs::exists(pool_path(kResultsFile)));
}

INSTANTIATE_TEST_SUITE_P(Rounds, RoundRefusalTest,
                         ::testing::Values(Refusal{1, 3, 5, 2, " ", "Please Enter Starting"},
                                           Refusal{1, 2, 8, 1, "", "Please Enter Starting"},
                                           Refusal{2, 4, 12, 2, " ", "Preceeding Rounds Need"},
                                           Refusal{3, 1, 14, 1, "", "Preceeding Rounds Need"},
                                           Refusal{5, 3, 16, 1, " ", "Preceeding Rounds Need"},
                                           Refusal{6, 1, 17, 2, "", "Preceeding Rounds Need"}),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                           return "Item" + std::to_string(info.param.item) + "Place" +
                                  std::to_string(info.index);
                         });

TEST_F(RoundUpdateTest, TheBoxGoesAfterThreeSecondsAndTheMenuStays) {
  fill_field(bracket);
  value_at(bracket, {1, 1, 1}) = " ";
  // Item 1 refused; then Up, Enter on item 7 leaves.
  EXPECT_TRUE(run(Script().key(keys::kEnter).pause(60).keys({keys::kUp, keys::kEnter})));
  EXPECT_EQ(console_.bells(), 1);
  EXPECT_FALSE(first_round_form_shown());
}

// The round menu, a regional pick screen and a final-four screen say whose bracket is open:
// under BRACKET on the menu, centred under the round's title on the forms.
TEST_F(RoundUpdateTest, EveryRoundScreenSaysWhoseBracketIsOpen) {
  struct Case {
    int mode;
    const char* name;  // (1,18,2)
    std::string shown;
  } cases[] = {{kResultsMode, "", "REAL RESULTS"},
               {kResultsMode, "Stray", "REAL RESULTS"},
               {kPlayerMode, "  Ann Lee             ", "Ann Lee"},
               {kPlayerMode, "Bo", "Bo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + " in mode " + std::to_string(c.mode));
    bracket = Bracket();
    fill_field(bracket);
    value_at(bracket, {1, 18, 2}) = c.name;
    const int len = int(c.shown.size());
    const int form_col = 40 - (len - 1) / 2;

    EXPECT_FALSE(run(Script(), c.mode));
    EXPECT_EQ(text_at(30, 4, 7), "BRACKET");
    EXPECT_EQ(text_at(33, 4, len + 1), c.shown + " ");
    EXPECT_EQ(attr_at(33, 4), 0x1F);

    // The first round's form, with the region chooser over it, then EAST's pick screen.
    EXPECT_FALSE(run(Script().key(keys::kEnter), c.mode));
    EXPECT_EQ(text_at(4, form_col - 1, len + 2), " " + c.shown + " ");
    EXPECT_EQ(attr_at(4, form_col), 0x0F);
    EXPECT_TRUE(screen_contains("CHOOSE A REGION"));
    EXPECT_FALSE(run(Script().keys({keys::kEnter, keys::kEnter}), c.mode));
    EXPECT_EQ(attr_at(4, 13), 27);  // the pick screen's bar on EAST (9,1)
    EXPECT_EQ(text_at(4, form_col, len), c.shown);

    // The national semi-finals.
    fill_rounds(bracket, 4);
    EXPECT_FALSE(run(down(4).key(keys::kEnter), c.mode));
    EXPECT_EQ(attr_at(22, 36), 123);
    EXPECT_EQ(text_at(4, form_col, len), c.shown);
    EXPECT_EQ(attr_at(4, form_col + len - 1), 0x0F);
  }
}

TEST_F(RoundUpdateTest, TheRoundFormsAndTheRegionChooserNameTheRealRegions) {
  fill_field(bracket);
  EXPECT_FALSE(run(Script().key(keys::kEnter)));
  const std::string plain = text_at(1, 1, 80);
  EXPECT_EQ(text_at(12, 30, 22), std::string(22, ' '));

  pool.regions.real = {"", "South", "East", "West", "Midwest"};
  EXPECT_FALSE(run(Script().key(keys::kEnter)));
  EXPECT_EQ(text_at(1, 1, 14), plain.substr(0, 8) + "South ");
  EXPECT_EQ(text_at(12, 38, 5), "South");
  EXPECT_EQ(text_at(33, 37, 7), "Midwest");
  // The final-four form too.
  fill_rounds(bracket, 4);
  EXPECT_FALSE(run(down(4).key(keys::kEnter)));
  EXPECT_EQ(text_at(25, 62, 7), "Midwest");
  EXPECT_EQ(text_at(26, 9, 4), "East");
}

TEST_F(RoundUpdateTest, MenuMovesWrapAndOnlyItemSevenLeaves) {
  fill_field(bracket);
  // Up on item 1 goes to item 7; Esc and other keys are ignored; Down on 7 goes back to 1.
  EXPECT_FALSE(run(Script().keys({keys::kUp, keys::kEsc, 'x', keys::kLeft})));
  EXPECT_EQ(attr_at(44, 30), 63);
  EXPECT_EQ(attr_at(2, 30), 56);
  EXPECT_FALSE(run(Script().keys({keys::kUp, keys::kDown})));
  EXPECT_EQ(attr_at(2, 30), 63);
  EXPECT_EQ(attr_at(44, 30), 56);
  EXPECT_TRUE(run(Script().keys({keys::kUp, keys::kEnter})));
  EXPECT_FALSE(first_round_form_shown());
}

TEST_F(RoundUpdateTest, MouseAreasLieOneColumnRightAndTakeInTheBottomRow) {
  mouse_reset();
  fill_field(bracket);
  // Column 31 of item 1 is outside: the press ends the poll and changes nothing.
  EXPECT_FALSE(run(Script().click(4, 31)));
  EXPECT_FALSE(first_round_form_shown());
  // Column 53 on the box's bottom row chooses item 1 at once.
  EXPECT_FALSE(run(Script().click(6, 53)));
  EXPECT_TRUE(first_round_form_shown());
}

TEST_F(RoundUpdateTest, ItemFiveAreaLeavesOutTheBottomRowAndItemSevenLeavesByMouse) {
  mouse_reset();
  fill_field(bracket);
  fill_rounds(bracket, 4);
  EXPECT_FALSE(run(Script().click(34, 40)));  // bottom row of item 5: outside
  EXPECT_EQ(attr_at(2, 30), 63);
  EXPECT_EQ(attr_at(30, 30), 56);
  EXPECT_TRUE(run(Script().click(48, 53)));
}

TEST_F(RoundUpdateTest, ReEnteringARoundAsksOnlyWhenLaterRoundsHoldWinners) {
  fill_field(bracket);
  fill_rounds(bracket, 1);
  value_at(bracket, {2, 13, 1}) = "   ";  // blanks only: no winner
  EXPECT_TRUE(run(Script().key(keys::kEnter).then(leave_chooser_and_menu(1))));
  EXPECT_EQ(console_.bells(), 0);

  value_at(bracket, {2, 13, 1}) = "W1";
  EXPECT_FALSE(run(Script().key(keys::kEnter)));
  EXPECT_EQ(text_at(21, 30, 19), "Altering This Round");
  EXPECT_EQ(text_at(22, 28, 24), "Will Require Re-Entering");
  EXPECT_EQ(text_at(23, 30, 20), "All Following Rounds");
  EXPECT_EQ(text_at(24, 31, 15), "Continue (Y/N)?");
  EXPECT_EQ(char_at(24, 47), 'Y');
  EXPECT_EQ(attr_at(24, 47), 79);
}

TEST_F(RoundUpdateTest, AnswerYClearsTheLaterRoundsAndKeepsTheRoundsOwnWinners) {
  fill_field(bracket);
  fill_rounds(bracket, 6);
  value_at(bracket, {1, 18, 2}) = "A Player";
  // x is ignored, n then y change the answer, Enter confirms.
  EXPECT_TRUE(run(
      Script().keys({keys::kEnter, 'x', 'n', 'y', keys::kEnter}).then(leave_chooser_and_menu(1)),
      kPlayerMode));
  Bracket expected;
  fill_field(expected);
  fill_rounds(expected, 1);
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 13; s <= 17; ++s)
      for (int c = 1; c <= 2; ++c)
        value_at(expected, {r, s, c}) = " ";
  value_at(expected, {1, 18, 1}) = " ";
  value_at(expected, {1, 18, 2}) = "A Player";
  EXPECT_EQ(bracket, expected);
  // Clearing alone writes nothing.
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
}

TEST_F(RoundUpdateTest, AnswerNKeepsEverythingAndStaysInTheMenu) {
  fill_field(bracket);
  fill_rounds(bracket, 3);
  const Bracket before = bracket;
  EXPECT_TRUE(run(Script().keys({keys::kEnter, 'n', keys::kEnter, keys::kUp, keys::kEnter})));
  EXPECT_EQ(bracket, before);
  EXPECT_FALSE(first_round_form_shown());
  EXPECT_EQ(open_window_count(), 0);
}

TEST_F(RoundUpdateTest, TheNationalSemiFinalsClearOnlyTheChampion) {
  fill_field(bracket);
  fill_rounds(bracket, 6);
  Bracket expected = bracket;
  value_at(expected, {1, 18, 1}) = " ";
  blank_empty_places(expected);  // as the save does in memory
  // Item 5, Enter keeps Y; Esc at the cursor saves and returns; then item 7.
  EXPECT_TRUE(run(down(4).keys(
      {keys::kEnter, keys::kEnter, keys::kEsc, keys::kDown, keys::kDown, keys::kEnter})));
  EXPECT_EQ(bracket, expected);
  EXPECT_EQ(read_file_bytes(kResultsFile), results_file(expected));
}

TEST_F(RoundUpdateTest, TheChampionshipNeverAsks) {
  fill_field(bracket);
  fill_rounds(bracket, 6);
  const Bracket before = bracket;
  EXPECT_FALSE(run(down(5).key(keys::kEnter)));
  EXPECT_EQ(console_.bells(), 0);
  EXPECT_EQ(attr_at(26, 36), 123);  // the cursor on the champion
  EXPECT_EQ(text_at(26, 36, 2), "E1");
  EXPECT_EQ(bracket, before);
}

}  // namespace
}  // namespace brackivo::testing
