#include "rounds/pick_screen.h"

#include "bracket/bracket_painters.h"
#include "rounds/round_fixture.h"
#include "store/bracket_places.h"

namespace brackivo::testing {
namespace {

class PickScreenTest : public RoundTest {
 protected:
  PickScreenTest() {
    fill_field(bracket);
    draw_bracket(bracket, layout, 12);
  }
  // True when the screen returned by itself (Esc at the cursor).
  bool pick(const std::string& round, const std::string& region, const Script& script) {
    feed(script);
    return !run_on_bracket(
        kResultsMode, [&] { pick_region_winners(pool, screens, kResultsMode, round, region); });
  }
  bool bar_at(int row, int col, int attr) {
    for (int c = col; c < col + 10; ++c)
      if (attr_at(row, c) != attr) return false;
    return true;
  }
};

constexpr char kTopLeft = char(0xC9), kBottomLeft = char(0xC8);

TEST_F(PickScreenTest, TheCursorWrapsBothWaysOverTheFirstRound) {
  // Up at (9,1) goes to (12,2), row 24 of EAST; Down from there comes back.
  EXPECT_FALSE(pick("FIRST", "EAST", Script().key(keys::kUp)));
  EXPECT_TRUE(bar_at(24, 13, 27));
  EXPECT_TRUE(bar_at(4, 13, 63));
  EXPECT_FALSE(pick("FIRST", "EAST", Script().keys({keys::kUp, keys::kDown})));
  EXPECT_TRUE(bar_at(4, 13, 27));
  EXPECT_TRUE(bar_at(24, 13, 63));
  // Down eight times goes round once; Esc leaves with the bar painted out.
  EXPECT_TRUE(pick("FIRST", "EAST",
                   Script()
                       .keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
                              keys::kDown, keys::kDown, keys::kDown, keys::kDown})
                       .key(keys::kEsc)));
  EXPECT_TRUE(bar_at(6, 13, 63));  // (9,2) had the cursor at the end
  EXPECT_EQ(colours.menu_box_attr, 59);
  EXPECT_EQ(colours.menu_item_attr, 48);
}

TEST_F(PickScreenTest, TheRegionalFinalHasOnePosition) {
  fill_rounds(bracket, 3);
  // MID's champion stands at row 37, column 36.
  EXPECT_FALSE(pick("RECHAMP", "MID", Script().keys({keys::kUp, keys::kDown, keys::kUp})));
  EXPECT_TRUE(bar_at(37, 36, 26));
  EXPECT_TRUE(
      pick("RECHAMP", "MID", Script().keys({keys::kEnter, keys::kDown, keys::kEnter, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {4, 16, 1}), value_at(bracket, {4, 15, 2}));
  EXPECT_EQ(text_at(37, 36, 2), value_at(bracket, {4, 15, 2}).substr(0, 2));
  EXPECT_EQ(colours.menu_box_attr, 42);
  EXPECT_EQ(colours.menu_item_attr, 32);
}

TEST_F(PickScreenTest, KeysWithoutACharacterDoNothing) {
  const Bracket before = bracket;
  EXPECT_TRUE(pick("SECOND", "SOUTH",
                   Script()
                       .keys({keys::kLeft, keys::kRight, keys::kPgUp, keys::kPgDn, keys::kF1,
                              keys::kHome, keys::kDel})
                       .key(keys::kEsc)));
  // Only the empty place under the cursor became " ".
  Bracket expected = before;
  value_at(expected, {3, 13, 1}) = " ";
  EXPECT_EQ(bracket, expected);
  EXPECT_TRUE(bar_at(6, 48, 111));
}

TEST_F(PickScreenTest, ALetterOpensThePopUpWithTheGamesTwoTeams) {
  EXPECT_FALSE(pick("FIRST", "EAST", Script().key('q')));
  // The frame's top left corner on the place's row, one column left of it.
  EXPECT_EQ(char_at(4, 12), kTopLeft);
  EXPECT_EQ(text_at(5, 14, 2), "E1");
  EXPECT_EQ(text_at(6, 14, 2), "E2");
  EXPECT_EQ(char_at(7, 12), kBottomLeft);
  EXPECT_EQ(attr_at(4, 12), 59);
}

TEST_F(PickScreenTest, PicksGoToTheirPlacesAndThePopUpOpensOnTheLineChosenLast) {
  // Game 1: Tab opens, the second line is taken. Game 2: Backspace opens on line 2.
  // Game 3: Enter opens on line 2, Up takes line 1.
  EXPECT_TRUE(pick("FIRST", "WEST",
                   Script()
                       .keys({keys::kTab, keys::kDown, keys::kEnter})
                       .keys({keys::kBackspace, keys::kEnter})
                       .keys({keys::kEnter, keys::kUp, keys::kEnter})
                       .key(keys::kEsc)));
  EXPECT_EQ(value_at(bracket, {2, 9, 1}), "W2");
  EXPECT_EQ(value_at(bracket, {2, 9, 2}), "W4");
  EXPECT_EQ(value_at(bracket, {2, 10, 1}), "W5");
  EXPECT_EQ(text_at(28, 13, 10), "W2        ");
  EXPECT_EQ(text_at(30, 13, 2), "W4");
  EXPECT_TRUE(bar_at(36, 13, 95));  // the cursor went on to (10,2)
  // Nothing else changed.
  Bracket expected;
  fill_field(expected);
  draw_bracket(expected, layout, 12);
  value_at(expected, {2, 9, 1}) = "W2";
  value_at(expected, {2, 9, 2}) = "W4";
  value_at(expected, {2, 10, 1}) = "W5";
  value_at(expected, {2, 10, 2}) = " ";
  EXPECT_EQ(bracket, expected);
}

TEST_F(PickScreenTest, EscInThePopUpKeepsTheOldWinnerAndMovesOn) {
  value_at(bracket, {1, 12, 2}) = "E15";
  // From (9,1) Up to (12,2); Enter opens on line 1, Up wraps to line 2 (E16), Esc.
  EXPECT_FALSE(
      pick("FIRST", "EAST", Script().keys({keys::kUp, keys::kEnter, keys::kUp, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {1, 12, 2}), "E15");
  EXPECT_EQ(text_at(24, 13, 3), "E15");
  EXPECT_TRUE(bar_at(4, 13, 27));  // wrapped to the first position
}

TEST_F(PickScreenTest, ThePopUpForRowFortySixStaysOnTheScreen) {
  // WEST (12,1) is at row 46: the frame takes rows 46 to 49, the shadow row 50.
  EXPECT_FALSE(pick("FIRST", "WEST", Script().keys({keys::kUp, keys::kUp, keys::kEnter})));
  EXPECT_EQ(char_at(46, 12), kTopLeft);
  EXPECT_EQ(text_at(47, 14, 3), "W13");
  EXPECT_EQ(text_at(48, 14, 3), "W14");
  EXPECT_EQ(char_at(49, 12), kBottomLeft);
  EXPECT_EQ(attr_at(50, 14), 8);
}

TEST_F(PickScreenTest, ThePopUpBelowRowFortySixOpensFourRowsAbove) {
  // WEST (12,2) is at row 48: the frame's top is row 44.
  EXPECT_FALSE(pick("FIRST", "WEST", Script().keys({keys::kUp, keys::kEnter})));
  EXPECT_EQ(char_at(44, 12), kTopLeft);
  EXPECT_EQ(text_at(45, 14, 3), "W15");
  EXPECT_EQ(char_at(47, 12), kBottomLeft);
  EXPECT_EQ(pick_popup_row(45), 45);
  EXPECT_EQ(pick_popup_row(49), 45);
}

TEST_F(PickScreenTest, APlaceBelowAShortScreenStillReadsItsKeys) {
  // A display left at 25 rows (the form could not be shown): WEST's places lie below it,
  // yet the cursor moves, picks and leaves with Esc instead of spinning.
  pc().video.set_rows(25);
  EXPECT_TRUE(
      pick("FIRST", "WEST",
           Script().keys({keys::kDown, keys::kUp, keys::kEnter, keys::kEnter, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {2, 9, 1}), "W1");
}

}  // namespace
}  // namespace brackivo::testing
