#include "setup/field_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/team_catalogue.h"
#include "platform/dos_files.h"
#include "setup/dialog_fixture.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "ui/text_screen.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::write_file_bytes;

const Rect kRegionBox[7] = {{},
                            {9, 29, 13, 52},
                            {16, 29, 20, 52},
                            {23, 29, 27, 52},
                            {30, 29, 34, 52},
                            {37, 29, 41, 39},
                            {37, 43, 41, 52}};

// The bytes save_results gives for a table (every "" written as one blank).
std::string file_of(const BracketSlots& table) {
  std::string out;
  for_each_place([&](int r, int s, int c) {
    const std::string& v = value_at(table, {r, s, c});
    out += (v.empty() ? std::string(" ") : v) + "\r\n";
  });
  return out;
}

class FieldEntryTest : public testing::DialogTest {
 protected:
  FieldEntryTest() { catalogue = make_team_catalogue(); }
  ~FieldEntryTest() override { set_file_fault_hook(nullptr); }

  // Runs the entry until it returns (true) or the script runs out (false).
  bool run() {
    int item = 1;
    bool exhausted = run_until_exhausted([&] { field_entry(pool, screens, item); });
    if (!exhausted) {
      EXPECT_EQ(item, 4);
    }
    return !exhausted;
  }
  // The whole field from the catalogue, team m = catalogue entry m + 100.
  void fill_field() {
    for (int r = 1; r <= 4; ++r)
      for (int j = 1; j <= 8; ++j)
        for (int k = 1; k <= 2; ++k)
          value_at(results, {r, j, k}) = catalogue[100 + (r - 1) * 16 + (j - 1) * 2 + k];
  }
  // EAST, then "d" and Enter for the first D team (Dartmouth) in place 1, Esc to end.
  static Script edit_east_first_place() {
    return Script().key(keys::kEnter).key('d').key(keys::kEnter).key(keys::kEsc);
  }
};

TEST_F(FieldEntryTest, OpeningDrawsTheFieldAtItsPlacesInTheRegionColours) {
  value_at(results, {1, 1, 1}) = "Akron";
  value_at(results, {2, 8, 2}) = "Yale";
  value_at(results, {3, 1, 1}) = "Duke";
  value_at(results, {4, 8, 2}) = "Utah";
  value_at(results, {1, 1, 2}) = " ";
  EXPECT_FALSE(run());
  struct Place {
    int row, col, attr;
    const char* name;
  } places[] = {
      {3, 2, 63, "Akron"}, {49, 2, 95, "Yale"}, {2, 70, 111, "Duke"}, {48, 70, 47, "Utah"}};
  for (const Place& p : places) {
    EXPECT_EQ(text_at(p.row, p.col, int(strlen(p.name))), p.name);
    EXPECT_EQ(attr_at(p.row, p.col), p.attr) << p.name;
  }
  EXPECT_EQ(attr_at(4, 2), 63);  // the one blank of an empty place saved earlier
  EXPECT_EQ(field[1], "Akron");
  EXPECT_EQ(field[2], " ");
  EXPECT_EQ(field[3], "");
  EXPECT_EQ(field[32], "Yale");
  EXPECT_EQ(field[33], "Duke");
  EXPECT_EQ(field[64], "Utah");
  EXPECT_TRUE(painted(kRegionBox[1], 63));
}

TEST_F(FieldEntryTest, RegionMenuUnhighlightsWithFiftySixFirstThenWithTheItemsOwnAttribute) {
  struct Paint {
    int item, attr;
  };
  struct Case {
    std::vector<int16_t> keys;
    std::vector<Paint> expected;
  } cases[] = {
      {{keys::kDown}, {{1, 56}, {2, 95}}},
      {{keys::kDown, keys::kDown}, {{1, 56}, {2, 80}, {3, 111}}},
      {{keys::kDown, keys::kUp}, {{1, 63}, {2, 80}}},
      {{keys::kUp}, {{1, 56}, {6, 79}}},
      {{keys::kUp, keys::kDown}, {{1, 63}, {6, 64}}},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kDown}, {{4, 32}, {5, 47}}},
      {{keys::kUp, keys::kUp, keys::kUp}, {{6, 64}, {5, 32}, {4, 47}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    clear_screen();
    Script s;
    for (int16_t k : c.keys)
      s.key(k);
    feed(s);
    EXPECT_FALSE(run());
    for (const Paint& p : c.expected)
      EXPECT_TRUE(painted(kRegionBox[p.item], p.attr)) << "item " << p.item << " " << p.attr;
  }
}

TEST_F(FieldEntryTest, SaveWritesTheFieldAndKeepsLaterRounds) {
  fill_field();
  value_at(results, {2, 5, 1}) = "";  // an empty place of the field
  value_at(results, {1, 9, 1}) = value_at(results, {1, 1, 1});
  value_at(results, {1, 18, 1}) = value_at(results, {1, 1, 1});
  // EAST place 1 becomes Dartmouth; then a mouse press on the save box.
  feed(edit_east_first_place().click(39, 33));
  EXPECT_TRUE(run());

  EXPECT_EQ(value_at(results, {1, 1, 1}), "Dartmouth");
  EXPECT_EQ(value_at(results, {2, 5, 1}), " ");
  EXPECT_EQ(field[25], " ");
  EXPECT_EQ(value_at(results, {1, 9, 1}), catalogue[101]);  // later rounds as they were
  EXPECT_EQ(value_at(results, {1, 18, 1}), catalogue[101]);
  EXPECT_EQ(value_at(results, {3, 17, 2}), " ");  // every "" of the table saved as a blank
  const std::string expected = file_of(results);
  EXPECT_EQ(read_file_bytes(kResultsFile), expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 144);
}

TEST_F(FieldEntryTest, LeaveStoresNothingAndTheNextOpeningShowsTheSavedField) {
  fill_field();
  const BracketSlots before = results;
  feed(edit_east_first_place().key(keys::kUp).key(keys::kEnter));
  EXPECT_TRUE(run());
  EXPECT_EQ(field[1], "Dartmouth");  // edited, but only in the field list
  EXPECT_EQ(results, before);
  EXPECT_FALSE(std::filesystem::exists(pool_path(kResultsFile)));

  EXPECT_FALSE(run());
  EXPECT_EQ(field[1], value_at(before, {1, 1, 1}));
  EXPECT_EQ(text_at(3, 2, 10), (value_at(before, {1, 1, 1}) + "          ").substr(0, 10));
}

class FailedSaveTest : public FieldEntryTest {
 protected:
  void SetUp() override {
    fill_field();
    save_results(results);
    old_file = read_file_bytes(kResultsFile);
    before = results;
  }
  void expect_nothing_changed() {
    EXPECT_EQ(read_file_bytes(kResultsFile), old_file);
    EXPECT_EQ(results, before);
    EXPECT_EQ(field[1], "Dartmouth");  // the edit is kept for another try
    EXPECT_EQ(console_.bells(), 1);
  }
  std::string old_file;
  BracketSlots before;
};

TEST_F(FailedSaveTest, DiskFullShowsTheMessageBoxAndKeepsTheOldFile) {
  set_file_fault_hook(
      [](FileStep step, const std::string&) { return step == FileStep::kWrite ? ENOSPC : 0; });
  console_.set_patience_ticks(20);  // the script ends while the box is up
  feed(edit_east_first_place()
           .key(keys::kDown)
           .key(keys::kDown)
           .key(keys::kDown)
           .key(keys::kDown)
           .key(keys::kEnter));
  EXPECT_FALSE(run());
  EXPECT_TRUE(painted({19, 26, 19, 54}, 79));
  EXPECT_TRUE(painted({27, 26, 27, 54}, 79));
  EXPECT_EQ(text_at(21, 27, 24), "The field was not saved:");
  EXPECT_EQ(attr_at(21, 27), 78);
  EXPECT_NE(text_at(23, 27, 27), std::string(27, ' '));  // why, from the file layer
  EXPECT_EQ(text_at(25, 27, 26), "PIKRATMS.DAT is unchanged.");
  expect_nothing_changed();
}

TEST_F(FailedSaveTest, ReadOnlyFolderKeepsTheFieldListAndTheEntryGoesOn) {
  namespace fs = std::filesystem;
  // Permissions do not bind root: there the file layer is told the folder is read-only.
  if (::geteuid() == 0)
    set_file_fault_hook([](FileStep, const std::string&) { return EROFS; });
  else
    fs::permissions(pool_path("."),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  // Save fails; after the box (three seconds, or a key) the region menu is back, and the
  // leave item ends the entry.
  feed(edit_east_first_place()
           .keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter})
           .pause(60)
           .key(keys::kUp)
           .key(keys::kEnter));
  EXPECT_TRUE(run());
  fs::permissions(pool_path("."), fs::perms::owner_all, fs::perm_options::add);
  expect_nothing_changed();
}

TEST_F(FieldEntryTest, TheRegionsRealNamesStandBesideTheLabelsOfTheFormAndTheMenu) {
  // Without names the cells they would take stay as the screens have them.
  feed(Script());
  run();
  const std::string plain_form_row1 = text_at(1, 1, 80);
  EXPECT_EQ(text_at(12, 30, 22), std::string(22, ' '));

  pool.regions.real = {"", "South", "East", "West", "Midwest"};
  clear_screen();
  feed(Script().key(keys::kEnter).key(keys::kEsc));  // into EAST's picker and out again
  run();
  struct Shown {
    int row, col;
    const char* name;
    int attr;
  };
  // On NCAA1: after "EAST ▼" and "WEST ▼", before "▼ SOUTH-EAST" and "▼ MID-WEST".
  for (Shown at : {Shown{1, 9, "South", 0x0B}, Shown{26, 9, "East", 0x0D},
                   Shown{1, 63, "West", 0x0E}, Shown{25, 62, "Midwest", 0x0A}}) {
    EXPECT_EQ(text_at(at.row, at.col, int(strlen(at.name))), at.name) << at.name;
    EXPECT_EQ(attr_at(at.row, at.col), at.attr) << at.name;
  }
  EXPECT_EQ(text_at(1, 1, 7), plain_form_row1.substr(0, 7));
  EXPECT_EQ(text_at(1, 67, 14), plain_form_row1.substr(66, 14));
  // On SETTMS, shown again after the picker: under each box's label, the box highlighted
  // as ever.
  EXPECT_EQ(text_at(12, 30, 22), "        South         ");
  EXPECT_EQ(text_at(19, 39, 4), "East");
  EXPECT_EQ(text_at(26, 39, 4), "West");
  EXPECT_EQ(text_at(33, 37, 7), "Midwest");
  EXPECT_TRUE(painted(kRegionBox[1], 63));
  EXPECT_EQ(attr_at(19, 39), 0x50);
}

}  // namespace
}  // namespace brackivo
