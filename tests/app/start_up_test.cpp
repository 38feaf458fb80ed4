#include "app/start_up.h"

#include <gtest/gtest.h>

#include <set>

#include "model/bracket_layout.h"
#include "model/team_catalogue.h"
#include "platform/printer.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

TEST(ColourScheme, ChosenByAdapterAndTheMonochromeSwitch) {
  struct Case {
    int adapter;
    const char* command_line;
    bool colour;
  } cases[] = {
      {3, "", true},      {5, "", true},        {6, "", true},         {7, "", true},
      {8, "", true},      {9, "", true},        {11, "", true},        {1, "", false},
      {2, "", false},     {4, "", false},       {10, "", false},       {7, "/B", false},
      {7, "  /b", false}, {7, "x /b y", false}, {7, "FOO/BAR", false}, {7, "/A B", true},
      {7, "B/", true},    {7, "-b", true},
  };
  for (const Case& c : cases) {
    ColourScheme s;
    s.adapter = 99;
    s.mouse_present = -1;
    choose_colour_scheme(s, c.adapter, c.command_line);
    SCOPED_TRACE(std::to_string(c.adapter) + " '" + c.command_line + "'");
    EXPECT_EQ(s.adapter, 99);  // left to start-up
    EXPECT_EQ(s.mouse_present, -1);
    if (c.colour) {
      EXPECT_EQ((std::vector<int>{s.spare_attr_1, s.menu_box_attr, s.menu_item_attr, s.spare_attr_2,
                                  s.menu_bar_attr, s.spare_attr_3, s.spare_attr_4}),
                (std::vector<int>{48, 49, 48, 52, 31, 64, 30}));
    } else {
      EXPECT_EQ((std::vector<int>{s.spare_attr_1, s.menu_box_attr, s.menu_item_attr, s.spare_attr_2,
                                  s.menu_bar_attr, s.spare_attr_3, s.spare_attr_4}),
                (std::vector<int>{112, 112, 112, 112, 15, 80, 7}));
    }
    int cursor = (c.adapter >= 3 && c.adapter <= 5) ? 7 : 12;
    EXPECT_EQ(s.cursor_size, cursor);
  }
}

TEST(TeamCatalogue, HoldsTheBuiltInNamesInOrder) {
  TeamCatalogue t = make_team_catalogue();
  ASSERT_EQ(t.size(), 290u);  // index 0 unused
  EXPECT_EQ(t[0], "");
  EXPECT_EQ(t[1], "Air Force");
  EXPECT_EQ(t[63], "Detriot");
  EXPECT_EQ(t[76], "FDU-T'neck");
  EXPECT_EQ(t[130], "LSU");
  EXPECT_EQ(t[285], "Wlm & Mary");
  EXPECT_EQ(t[289], "Youngstown");
  std::set<std::string> distinct(t.begin() + 1, t.end());
  EXPECT_EQ(distinct.size(), 289u);
  for (size_t i = 1; i < t.size(); ++i)
    EXPECT_LE(t[i].size(), 10u) << t[i];
}

TEST(BracketLayout, RowsAsTabled) {
  BracketLayout l = make_bracket_layout();
  struct Case {
    int r, s, c, row;
  } cases[] = {
      {1, 1, 1, 3},   {1, 1, 2, 4},   {2, 8, 2, 49},  {3, 1, 1, 2},   {4, 8, 2, 48},
      {1, 9, 2, 6},   {4, 12, 1, 45}, {2, 13, 1, 31}, {3, 14, 2, 20}, {1, 15, 1, 13},
      {4, 15, 2, 38}, {1, 16, 1, 15}, {3, 16, 1, 13}, {4, 16, 2, 0},  {1, 17, 1, 22},
      {3, 17, 1, 30}, {2, 18, 1, 26}, {1, 18, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(l.at(c.r, c.s, c.c), c.row) << c.r << "," << c.s << "," << c.c;
  // Every first-round game takes two adjacent rows.
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      EXPECT_EQ(l.at(r, s, 2), l.at(r, s, 1) + 1);
}

// The whole start-up on the emulated PC: the results file and the printer setting are read
// before the main menu runs, and the attribute set reaches the pop-up lists. The script goes
// to the print menu, prints the blank master sheet, and opens the player list, where it
// runs out.
class StartUp : public testing::PcTest {
 protected:
  StartUp() {
    BracketSlots field;
    value_at(field, {1, 1, 1}) = "Duke";
    value_at(field, {3, 8, 2}) = "Yale";
    std::string results;
    for_each_place([&](int r, int s, int c) { append_value(results, value_at(field, {r, s, c})); });
    testing::write_file_bytes(kResultsFile, results);
    PlayerBracket player;
    std::string record = "Ann\r\n";
    value_at(player, {1, 18, 2}) = "Ann";
    for_each_place([&](int r, int s, int c) { append_value(record, value_at(player, {r, s, c})); });
    testing::write_file_bytes(kPlayersFile, record);
  }
};

TEST_F(StartUp, ReadsTheFilesThenRunsTheMainMenuWithTheChosenColours) {
  struct Case {
    const char* command_line;
    const char* config;  // nullptr: no BRACKIVO.CNF
    int bar_attr;
    const char* suffix;
  } cases[] = {
      {"", nullptr, 31, ""},
      {"/b", "  LaserJet\r\n", 15, "\r\n"},
      {"X/BY", "LASERJET 4\r\n", 15, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.command_line + "' " + (c.config ? c.config : "(none)"));
    std::filesystem::remove(pool_path(kConfigFile));
    if (c.config) testing::write_file_bytes(kConfigFile, c.config);
    auto& printer = static_cast<MemoryPrinter&>(machine_->printer());
    printer.jobs.clear();
    feed(Script()
             .pause(200)
             .keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter})    // print menu
             .key(keys::kEnter)                                              // blank sheet
             .keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter}));  // player list
    bool exhausted = true;
    try {
      run_brackivo(c.command_line, BRACKIVO_BUILD_DIR "/NCAA.QSL");
      exhausted = false;
    } catch (const ScriptExhausted&) {
    }
    ASSERT_TRUE(exhausted);
    // The list's highlight bar on its first line, below the frame's top at row 19.
    EXPECT_EQ(text_at(20, 26, 3), "Ann");
    EXPECT_EQ(attr_at(20, 30), c.bar_attr);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const std::string& job = printer.jobs[0];
    EXPECT_EQ(job.substr(2 * 82 + 1, 4), "Duke");    // row 3 of the sheet: (1,1,1)
    EXPECT_EQ(job.substr(23 * 82 + 69, 4), "Yale");  // row 24: (3,8,2)
    const std::string tail =
        std::string("  NAME ___________________________________") + c.suffix + "\r\n\f\r\n";
    ASSERT_GE(job.size(), tail.size());
    EXPECT_EQ(job.substr(job.size() - tail.size()), tail);
  }
}

}  // namespace
}  // namespace brackivo
