#include "setup/team_picker.h"

#include <gtest/gtest.h>

#include "model/team_catalogue.h"
#include "setup/dialog_fixture.h"
#include "setup/field_places.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

class TeamPickerTest : public testing::DialogTest {
 protected:
  TeamPickerTest() { catalogue = make_team_catalogue(); }

  // Runs the picker until Esc on a place (true) or the end of the script (false).
  bool run(const char* region, const Script& script) {
    feed(script);
    bool exhausted = run_until_exhausted([&] { team_picker(pool, screens, region); });
    return !exhausted;
  }
  // The row of the region's place painted with the highlight, 0 when none, -1 when several.
  int highlighted_row(int region, int highlight_attr) const {
    int found = 0;
    const int col = field_place_col(region);
    for (int row = 1; row <= 50; ++row)
      if (attr_at(row, col) == highlight_attr && attr_at(row, col + 9) == highlight_attr)
        found = found ? -1 : row;
    return found;
  }
};

TEST_F(TeamPickerTest, HighlightWalksThePlacesOnlyWithUpAndDown) {
  struct Case {
    const char* region;
    int highlight;
    std::vector<int16_t> keys;
    int row;
  } cases[] = {
      {"EAST", 27, {}, 3},
      {"EAST", 27, {keys::kUp}, 25},
      {"EAST", 27, {keys::kUp, keys::kUp}, 24},
      {"EAST", 27, {keys::kUp, keys::kUp, keys::kUp}, 22},  // the blank row 23 is skipped
      {"EAST", 27, {keys::kDown}, 4},
      {"EAST", 27, {keys::kDown, keys::kDown}, 6},
      {"EAST", 27, std::vector<int16_t>(16, keys::kDown), 3},
      {"EAST",
       27,
       {keys::kEnter, keys::kBackspace, keys::kTab, '5', '!', keys::kLeft, keys::kRight,
        keys::kHome, keys::kF1, 'q', 'z', 'Z'},
       3},
      {"WEST", 29, {}, 27},
      {"WEST", 29, {keys::kUp}, 49},
      {"SOUTH", 28, {}, 2},
      {"SOUTH", 28, {keys::kUp}, 24},
      {"SOUTH", 28, {keys::kDown, keys::kDown, keys::kDown}, 6},
      {"MID", 26, {keys::kUp}, 48},
      {"MID", 26, {keys::kDown, keys::kDown}, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + ::testing::PrintToString(c.keys));
    clear_screen();
    field = make_field_list();
    Script s;
    for (int16_t k : c.keys)
      s.key(k);
    EXPECT_FALSE(run(c.region, s));
    EXPECT_EQ(highlighted_row(region_number(c.region), c.highlight), c.row);
    for (int row : {12, 33})
      for (int col : {24, 43})
        EXPECT_NE(uint8_t(char_at(row, col)), 0xBA) << "no list opened";
  }
}

TEST_F(TeamPickerTest, HelpBoxAndMenuColoursOfEachRegion) {
  struct Case {
    const char* region;
    int top, left, frame, normal;
    const char* title;
    int menu_box, menu_item;
  } cases[] = {
      {"EAST", 5, 15, 59, 63, "EAST DIVISION", 59, 48},
      {"WEST", 26, 15, 93, 95, "WEST DIVISION", 93, 80},
      {"SOUTH", 5, 33, 108, 111, "SOUTH-EAST DIVISION", 108, 96},
      {"MID", 26, 33, 42, 47, "MID-WEST DIVISION", 42, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    clear_screen();
    EXPECT_FALSE(run(c.region, Script()));
    EXPECT_EQ(uint8_t(char_at(c.top, c.left)), 0xC9);
    EXPECT_EQ(uint8_t(char_at(c.top + 5, c.left + 31)), 0xBC);
    EXPECT_EQ(attr_at(c.top, c.left), c.frame);
    const std::string title = c.title;
    const int col = c.left + (32 - int(title.size())) / 2;
    EXPECT_EQ(text_at(c.top + 1, col, int(title.size())), title);
    EXPECT_EQ(attr_at(c.top + 1, col), c.normal);
    EXPECT_EQ(text_at(c.top + 2, c.left + 3, 25), "Press Team's first letter");
    EXPECT_EQ(text_at(c.top + 3, c.left + 5, 22), "Press ENTER to Select.");
    EXPECT_EQ(text_at(c.top + 4, c.left + 5, 21), "Press <ESC> when Done");
    EXPECT_EQ(colours.menu_box_attr, c.menu_box);
    EXPECT_EQ(colours.menu_item_attr, c.menu_item);

    // Esc on a place removes the help box.
    clear_screen();
    EXPECT_TRUE(run(c.region, Script().key(keys::kEsc)));
    EXPECT_EQ(char_at(c.top, c.left), ' ');
    EXPECT_EQ(attr_at(c.top, c.left), 15);
    EXPECT_EQ(attr_at(c.top + 5, c.left + 31), 15);
  }
}

TEST_F(TeamPickerTest, ChosenNamesFillThePlacesAndTheHighlightMovesOnAndWraps) {
  // "d" Enter: the first D name; "k" Down Enter: the second K name; the last place, then
  // a wrap to the first.
  Script s;
  s.key('d').key(keys::kEnter);
  s.key('K').key(keys::kDown).key(keys::kEnter);
  s.keys({keys::kUp, keys::kUp, keys::kUp});  // to the last place
  s.key('y').key(keys::kEnter);
  s.key(keys::kEsc);
  EXPECT_TRUE(run("WEST", s));
  EXPECT_EQ(field[17], "Dartmouth");
  EXPECT_EQ(field[18], "Kansas St");   // the remembered position 1, one down
  EXPECT_EQ(field[32], "Youngstown");  // the Y list opened on the remembered position 2
  EXPECT_EQ(field[19], " ");           // visited, still empty
  EXPECT_EQ(field[20], "");            // never visited
  EXPECT_EQ(field[1], "");             // other regions untouched
  EXPECT_EQ(text_at(27, 2, 10), "Dartmouth ");
  EXPECT_EQ(attr_at(27, 2), 95);
  EXPECT_EQ(text_at(49, 2, 10), "Youngstown");
  EXPECT_EQ(attr_at(27, 2), 95);  // the place the highlight ended on (wrapped) is normal
  EXPECT_EQ(console_.bells(), 0);
}

TEST_F(TeamPickerTest, TheSList) {
  // "s" opens the 32 S names in catalogue order: End reaches Syracuse, the 32nd; the next
  // list opens on the remembered 32nd position and Syracuse is refused there.
  Script s;
  s.key('s').key(keys::kEnd).key(keys::kEnter);
  s.key('s').key(keys::kEnter);  // bell; the list is open again
  s.key(keys::kUp).key(keys::kEnter);
  s.key(keys::kEsc);
  EXPECT_TRUE(run("EAST", s));
  EXPECT_EQ(field[1], "Syracuse");
  EXPECT_EQ(field[2], "SW Texas");
  EXPECT_EQ(console_.bells(), 1);
}

TEST_F(TeamPickerTest, ATeamPlacedInAnyRegionIsRefusedWithTheBell) {
  field[64] = "Duke";  // MID, last place
  field[2] = "Dayton";
  // EAST place 1: "d", Down to Duke (the 10th D name) and Enter: refused; Esc in the list
  // keeps the place as it was and stays on it.
  Script s;
  s.key('d');
  for (int i = 0; i < 9; ++i)
    s.key(keys::kDown);
  s.key(keys::kEnter);  // Duke: bell, list again
  s.key(keys::kEsc);    // leave the list: place 1 keeps " "
  EXPECT_FALSE(run("EAST", s));
  EXPECT_EQ(console_.bells(), 1);
  EXPECT_EQ(field[1], " ");
  EXPECT_EQ(highlighted_row(1, 27), 3);

  // The name already in the current place is accepted without a bell and moves on.
  field[1] = "Duke";
  field[64] = "";
  clear_screen();
  Script again;
  again.key('d');
  for (int i = 0; i < 9; ++i)
    again.key(keys::kDown);
  again.key(keys::kEnter);
  EXPECT_FALSE(run("EAST", again));
  EXPECT_EQ(console_.bells(), 1);
  EXPECT_EQ(field[1], "Duke");
  EXPECT_EQ(highlighted_row(1, 27), 4);
}

TEST_F(TeamPickerTest, EscInTheListKeepsTheNameAndStays) {
  field[1] = "Kentucky";
  EXPECT_FALSE(run("EAST", Script().key('a').key(keys::kEsc)));
  EXPECT_EQ(field[1], "Kentucky");
  EXPECT_EQ(text_at(3, 2, 10), "Kentucky  ");
  EXPECT_EQ(highlighted_row(1, 27), 3);
}

TEST_F(TeamPickerTest, PlacesBelowAShortDisplayStillReadTheKeys) {
  // A library whose bracket screen is only 25 rows leaves the WEST places off the display;
  // the picker must still wait for keys there, not spin.
  machine_->video.set_rows(25);
  field[17] = "Duke";
  EXPECT_TRUE(run("WEST", Script().key(keys::kDown).key('d').key(keys::kEsc).key(keys::kEsc)));
  EXPECT_EQ(field[17], "Duke");
  EXPECT_EQ(field[18], " ");
}

TEST_F(TeamPickerTest, ThePoolsOwnTeamsFollowTheBuiltInNamesOfTheirLetter) {
  pool.own_teams = {"Troy", "Quinnipiac", "Tx Rio Grd", "Zags"};
  // "t" lists the 16 built-in T names, then Troy and Tx Rio Grd: End and Enter takes the
  // last; q and z, which start no built-in name, open lists of the pool's own names alone.
  Script s;
  s.key('t').key(keys::kEnd).key(keys::kEnter);
  s.key('t').key(keys::kUp).key(keys::kEnter);
  s.key('q').key(keys::kEnter);
  s.key('Z').key(keys::kEnter);
  s.key('t').key(keys::kHome).key(keys::kEnter);
  s.key(keys::kEsc);
  EXPECT_TRUE(run("MID", s));
  EXPECT_EQ(field[49], "Tx Rio Grd");
  EXPECT_EQ(field[50], "Troy");
  EXPECT_EQ(field[51], "Quinnipiac");
  EXPECT_EQ(field[52], "Zags");
  EXPECT_EQ(field[53], "TCU");
  EXPECT_EQ(console_.bells(), 0);
}

}  // namespace
}  // namespace brackivo
