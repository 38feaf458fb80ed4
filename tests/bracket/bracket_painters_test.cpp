#include "bracket/bracket_painters.h"

#include <gtest/gtest.h>

#include "bracket/region_style.h"
#include "store/bracket_places.h"
#include "support/test_pc.h"
#include "ui/system_services.h"

namespace brackivo {
namespace {

using testing::PcTest;

// A layout of our own: the first-round places of each half one above the other, every
// later slot on rows that do not collide within its column, slot 16 of each region on a
// row of its own.
BracketLayout test_layout() {
  BracketLayout layout;
  for (int r = 1; r <= kRegions; ++r) {
    const int base = (r == 2 || r == 4) ? 24 : 0;
    for (int s = 1; s <= 15; ++s)
      for (int c = 1; c <= 2; ++c)
        layout.row[r][s][c] = int16_t(base + ((s - 1) % 8) * 2 + c);
    layout.row[r][16][1] = int16_t(45 + r);
  }
  return layout;
}

class BracketPaintersTest : public PcTest {
 protected:
  BracketPaintersTest() {
    for (int r = 1; r <= 50; ++r)
      for (int c = 1; c <= 80; ++c)
        machine_->video.at(r, c) = make_cell('.', 7);
  }
  BracketLayout layout_ = test_layout();
};

TEST(BracketColumns, FollowTheHalfAndTheRound) {
  struct Case {
    int region, slot, column;
  } cases[] = {{1, 1, 2},   {2, 8, 2},   {1, 9, 13},  {2, 12, 13}, {1, 13, 24}, {2, 15, 24},
               {1, 16, 36}, {2, 18, 36}, {3, 1, 70},  {4, 8, 70},  {3, 9, 59},  {4, 12, 59},
               {3, 13, 48}, {4, 15, 48}, {3, 16, 36}, {4, 17, 36}};
  for (const Case& c : cases)
    EXPECT_EQ(bracket_column(c.region, c.slot), c.column) << c.region << "/" << c.slot;
}

TEST(RegionStyles, EachRegionHasItsColoursAndAnyOtherNumberPlainWhite) {
  struct Case {
    int region, name, marked, cursor, frame, line;
  } cases[] = {{1, 63, 62, 27, 59, 48}, {2, 95, 94, 29, 93, 80}, {3, 111, 110, 28, 108, 96},
               {4, 47, 46, 26, 42, 32}, {0, 7, 7, 7, 7, 7},      {5, 7, 7, 7, 7, 7}};
  for (const Case& c : cases) {
    const RegionStyle& s = region_style(c.region);
    EXPECT_EQ(s.name_attr, c.name) << c.region;
    EXPECT_EQ(s.marked_attr, c.marked) << c.region;
    EXPECT_EQ(s.cursor_attr, c.cursor) << c.region;
    EXPECT_EQ(s.popup_frame_attr, c.frame) << c.region;
    EXPECT_EQ(s.popup_line_attr, c.line) << c.region;
  }
}

TEST_F(BracketPaintersTest, FirstRoundLeftAlignedTurnsEmptyPlacesIntoBlanks) {
  Bracket table;
  value_at(table, {1, 1, 1}) = "Duke";
  value_at(table, {3, 1, 2}) = "ABCDEFGHIJ";
  value_at(table, {2, 9, 1}) = "Later";  // beyond the last slot: left alone
  const std::string before = screen_text(), before_attrs = screen_attrs();

  draw_bracket(table, layout_, 8);

  EXPECT_EQ(text_at(1, 2, 5), "Duke.");
  EXPECT_EQ(attr_at(1, 2), 63);
  EXPECT_EQ(attr_at(1, 6), 7);
  EXPECT_EQ(text_at(2, 70, 11), "ABCDEFGHIJ.");  // region 3 reaches column 79
  EXPECT_EQ(attr_at(2, 79), 111);
  EXPECT_EQ(attr_at(2, 80), 7);
  // An empty place of region 2 shows one blank in the region's colour.
  EXPECT_EQ(text_at(25, 2, 2), " .");
  EXPECT_EQ(attr_at(25, 2), 95);
  EXPECT_EQ(attr_at(25, 70), 47);  // region 4

  for (int r = 1; r <= kRegions; ++r)
    for (int s = 1; s <= kSlots; ++s)
      for (int c = 1; c <= 2; ++c) {
        const std::string& v = value_at(table, {r, s, c});
        if (s <= 8) {
          EXPECT_FALSE(v.empty()) << r << "/" << s << "/" << c;
        } else if (!(r == 2 && s == 9 && c == 1)) {
          EXPECT_TRUE(v.empty()) << r << "/" << s << "/" << c;
        }
      }
  EXPECT_EQ(value_at(table, {2, 9, 1}), "Later");

  // Nothing between the first-round columns was touched.
  std::string after = screen_text(), after_attrs = screen_attrs();
  for (int r = 0; r < 50; ++r) {
    EXPECT_EQ(after.substr(size_t(r * 81 + 12), 47), before.substr(size_t(r * 81 + 12), 47)) << r;
    EXPECT_EQ(after_attrs.substr(size_t(r * 161 + 24), 94),
              before_attrs.substr(size_t(r * 161 + 24), 94))
        << r;
  }
}

TEST_F(BracketPaintersTest, LaterSlotsGoToTheirColumnsAndOnePlaceFromSlotSixteen) {
  Bracket table;
  value_at(table, {1, 9, 1}) = "N9";
  value_at(table, {1, 13, 2}) = "N13";
  value_at(table, {4, 9, 1}) = "S9";
  value_at(table, {4, 13, 1}) = "S13";
  value_at(table, {1, 16, 1}) = "Champ1";
  value_at(table, {4, 16, 1}) = "Champ4";
  draw_bracket(table, layout_, 16);
  EXPECT_EQ(text_at(1, 13, 2), "N9");
  EXPECT_EQ(text_at(10, 24, 3), "N13");
  EXPECT_EQ(text_at(25, 59, 2), "S9");
  EXPECT_EQ(text_at(33, 48, 3), "S13");
  EXPECT_EQ(text_at(46, 36, 6), "Champ1");
  EXPECT_EQ(text_at(49, 36, 6), "Champ4");
  EXPECT_EQ(attr_at(49, 36), 47);
  EXPECT_TRUE(value_at(table, {1, 16, 2}).empty());  // slot 16 has one place
  EXPECT_EQ(value_at(table, {1, 15, 2}), " ");
}

TEST_F(BracketPaintersTest, CentredNamesStartAtHalfTheSpareCells) {
  Bracket table;
  value_at(table, {1, 1, 1}) = "ABCDEFGHIJ";    // 10: column 2
  value_at(table, {1, 1, 2}) = "ABCDEFGHI";     // 9: column 2
  value_at(table, {1, 2, 1}) = "A";             // 1: column 6
  value_at(table, {1, 2, 2}) = "";              // becomes " ": column 6
  value_at(table, {1, 3, 1}) = "ABCD";          // 4: column 5
  value_at(table, {1, 3, 2}) = "ABCDEFGHIJKL";  // 12: one cell left of the field
  draw_bracket_centred(table, layout_, 8);
  EXPECT_EQ(text_at(1, 1, 12), ".ABCDEFGHIJ.");
  EXPECT_EQ(text_at(2, 1, 12), ".ABCDEFGHI..");
  EXPECT_EQ(text_at(3, 1, 7), ".....A.");
  EXPECT_EQ(text_at(4, 1, 7), "..... .");
  EXPECT_EQ(attr_at(4, 6), 63);
  EXPECT_EQ(value_at(table, {1, 2, 2}), " ");
  EXPECT_EQ(text_at(5, 1, 9), "....ABCD.");
  EXPECT_EQ(text_at(6, 1, 13), "ABCDEFGHIJKL.");
}

TEST_F(BracketPaintersTest, PicksEqualToTheResultAreMarkedExactly) {
  Bracket picks, results;
  value_at(picks, {2, 9, 1}) = "Kansas";
  value_at(results, {2, 9, 1}) = "Kansas";
  value_at(picks, {2, 9, 2}) = "Kansas ";  // a trailing blank: not equal here
  value_at(results, {2, 9, 2}) = "Kansas";
  value_at(picks, {2, 10, 1}) = "kansas";  // letter case counts
  value_at(results, {2, 10, 1}) = "Kansas";
  value_at(picks, {2, 10, 2}) = "";  // empty against " ": equal once "" has become " "
  value_at(results, {2, 10, 2}) = " ";
  value_at(picks, {2, 11, 1}) = "";  // empty against "": not equal
  const Bracket results_before = results;

  draw_picks(picks, results, layout_, 16);

  EXPECT_EQ(text_at(25, 15, 6), "Kansas");
  EXPECT_EQ(attr_at(25, 15), 94);
  EXPECT_EQ(attr_at(26, 15), 95);
  EXPECT_EQ(attr_at(27, 15), 95);
  EXPECT_EQ(attr_at(28, 17), 94);
  EXPECT_EQ(attr_at(29, 17), 95);
  EXPECT_EQ(value_at(picks, {2, 11, 1}), " ");
  EXPECT_EQ(results, results_before);  // only the player's bracket is filled in
}

TEST_F(BracketPaintersTest, FinalFourCentredFromColumn36InEitherForm) {
  Bracket table, results;
  value_at(table, {1, 17, 1}) = "Duke";
  value_at(table, {1, 17, 2}) = "UCLA";
  value_at(table, {1, 18, 1}) = "Duke";
  value_at(results, {1, 17, 1}) = "Duke";
  value_at(results, {1, 17, 2}) = "Kansas";
  value_at(results, {1, 18, 1}) = "UCLA";

  draw_final_four(table, false, results);
  EXPECT_EQ(text_at(22, 36, 10), "...Duke...");
  EXPECT_EQ(text_at(30, 36, 10), "...UCLA...");
  EXPECT_EQ(text_at(26, 36, 10), "...Duke...");
  EXPECT_EQ(attr_at(22, 39), 31);
  EXPECT_EQ(attr_at(30, 39), 31);
  EXPECT_EQ(attr_at(26, 39), 31);

  draw_final_four(table, true, results);
  EXPECT_EQ(attr_at(22, 39), 30);
  EXPECT_EQ(attr_at(30, 39), 31);
  EXPECT_EQ(attr_at(26, 39), 31);

  // An empty value writes nothing and stays empty.
  Bracket empty;
  const std::string before = screen_text();
  draw_final_four(empty, true, results);
  EXPECT_TRUE(screen_text() == before);
  EXPECT_TRUE(value_at(empty, {1, 18, 1}).empty());
}

TEST_F(BracketPaintersTest, PlacesOffTheScreenAreSkipped) {
  BracketLayout layout;      // every row 0: a layout that paints nowhere
  layout.row[1][1][1] = 60;  // below the last row
  Bracket table;
  value_at(table, {1, 1, 1}) = "Duke";
  const std::string before = screen_text();
  draw_bracket(table, layout, 16);
  EXPECT_TRUE(screen_text() == before);
  EXPECT_EQ(value_at(table, {1, 1, 2}), " ");
}

TEST_F(BracketPaintersTest, ClickTakesTwoTicks) {
  const uint32_t t0 = read_ticks();
  play_click();
  EXPECT_EQ(read_ticks() - t0, 2u);
}

}  // namespace
}  // namespace brackivo
