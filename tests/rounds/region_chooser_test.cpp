#include "rounds/region_chooser.h"

#include <cerrno>

#include "bracket/bracket_painters.h"
#include "platform/dos_files.h"
#include "rounds/round_fixture.h"
#include "rounds/round_update.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "ui/system_services.h"

namespace brackivo::testing {
namespace {

namespace fs = std::filesystem;

class RegionChooserTest : public RoundTest {
 protected:
  RegionChooserTest() {
    fill_field(bracket);
    value_at(bracket, {1, 18, 2}) = "Bo";
    draw_bracket(bracket, layout, 12);
  }
  bool choose(const Script& script, int mode = kResultsMode) {
    feed(script);
    return !run_on_bracket(mode, [&] { choose_region(pool, screens, "FIRST", mode); });
  }
};

TEST_F(RegionChooserTest, MovesWrapAndTheFirstBoxIsRepaintedWith56ThenWithItsOwn) {
  screens.library = "NOSUCH.QSL";  // no screen repaints the boxes between the moves
  EXPECT_FALSE(choose(Script().key(keys::kUp)));
  EXPECT_EQ(attr_at(38, 44), 79);  // item 6 highlighted
  EXPECT_EQ(attr_at(10, 30), 56);
  EXPECT_FALSE(choose(Script().keys({keys::kDown, keys::kUp})));
  EXPECT_EQ(attr_at(10, 30), 63);
  EXPECT_EQ(attr_at(17, 30), 80);  // WEST's own normal attribute
  EXPECT_FALSE(choose(Script().keys({keys::kDown, keys::kUp, keys::kDown})));
  EXPECT_EQ(attr_at(10, 30), 48);
  EXPECT_EQ(attr_at(17, 30), 95);
}

TEST_F(RegionChooserTest, OtherKeysAndPressesBetweenBoxesAreIgnored) {
  mouse_reset();
  EXPECT_FALSE(choose(Script().keys({keys::kEsc, 'x', keys::kRight}).click(15, 40).click(38, 41)));
  EXPECT_EQ(attr_at(10, 30), 63);
  // A press inside item 6 leaves at once; nothing is written.
  EXPECT_TRUE(choose(Script().click(39, 50)));
  EXPECT_FALSE(fs::exists(pool_path(kResultsFile)));
}

TEST_F(RegionChooserTest, ARegionLeadsToItsPickScreenOverTheUncoveredBracket) {
  // EAST, pick game 1 with its upper team, Esc; EAST again starts at its first place.
  EXPECT_FALSE(
      choose(Script().keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEsc, keys::kEnter})));
  EXPECT_EQ(value_at(bracket, {1, 9, 1}), "E1");
  EXPECT_EQ(attr_at(4, 13), 27);
  EXPECT_EQ(text_at(4, 13, 2), "E1");
}

TEST_F(RegionChooserTest, SaveWritesTheWholeTableByMode) {
  // Item 5 from item 1: Down four times.
  const Script save =
      Script().keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  EXPECT_TRUE(choose(save));
  Bracket expected = bracket;
  EXPECT_EQ(read_file_bytes(kResultsFile), results_file(expected));
  EXPECT_EQ(text_at(20, 30, 20), std::string(20, ' '));
  EXPECT_EQ(attr_at(20, 30), 15);
  for_each_place([&](int r, int s, int c) { EXPECT_FALSE(value_at(bracket, {r, s, c}).empty()); });

  EXPECT_TRUE(choose(save, kPlayerMode));
  EXPECT_EQ(read_file_bytes(kPlayersFile), player_record("Bo", bracket));
}

TEST_F(RegionChooserTest, AFailedSaveIsReportedAndTheOldFileKept) {
  write_file_bytes(kResultsFile, "old\r\n");
  set_file_fault_hook(
      [](FileStep step, const std::string&) { return step == FileStep::kWrite ? ENOSPC : 0; });
  console_.set_patience_ticks(20);  // ends the run while the box is up
  EXPECT_FALSE(
      choose(Script().keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter})));
  set_file_fault_hook(nullptr);
  EXPECT_EQ(text_at(21, 30, 21), "Bracket Was Not Saved");
  EXPECT_EQ(text_at(25, 30, 18), "Older File Is Kept");
  EXPECT_EQ(attr_at(21, 30), 78);
  EXPECT_EQ(read_file_bytes(kResultsFile), "old\r\n");
  EXPECT_EQ(value_at(bracket, {1, 18, 2}), "Bo");
}

}  // namespace
}  // namespace brackivo::testing
