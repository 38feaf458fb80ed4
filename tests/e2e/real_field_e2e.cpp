// A pool on this season's field: the field file read in by `brackivo field import`, and the
// real program showing the regions' real names and offering the pool's new teams in the
// team picker, after the built-in names of their letter.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

// A command of the program run in the pool folder, without a terminal.
PlainRun run_in(const fs::path& pool, const std::string& arguments) {
  return run_without_terminal("/bin/sh", {"-c", "cd '" + pool.string() + "' && exec '" +
                                                    BRACKIVO_BINARY + "' " + arguments});
}

TEST(RealField, TheFieldFromItsFileShowsTheRealRegionsAndThePickerListsTheNewTeams) {
  const fs::path pool = fresh_pool("real_field");
  PlainRun imported =
      run_in(pool, "field import '" BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv'");
  ASSERT_EQ(imported.status, 0) << imported.output;
  const std::string results = file_bytes(pool / "PIKRATMS.DAT");

  PtyProcess p(in_pool(pool));
  ASSERT_TRUE(choose(p, kMainMenuCaption, kMainMenuBoxes, 1)) << p.screen_dump();
  ASSERT_TRUE(walk_to(p, kSetMenuCaption, kSetMenuBoxes, 1)) << p.screen_dump();
  p.enter();
  // NCAA1: the real names beside the labels; the region menu: under each box's label.
  ASSERT_TRUE(walk_to(p, kChooserCaption, kChooserBoxes, 1)) << p.screen_dump();
  EXPECT_EQ(cells_text(p, 1, 1, 14), " EAST ▼ South ") << p.screen_dump();
  EXPECT_EQ(cells_text(p, 1, 63, 17), "West ▼ SOUTH-EAST");
  EXPECT_EQ(cells_text(p, 26, 1, 12), " WEST ▼ East");
  EXPECT_EQ(cells_text(p, 25, 62, 18), "Midwest ▼ MID-WEST");
  EXPECT_EQ(cells_text(p, 12, 38, 5), "South");
  EXPECT_EQ(cells_text(p, 33, 37, 7), "Midwest");
  EXPECT_EQ(cells_text(p, 1, 9, 5), "South");

  // EAST (the real South), the first place: "t" lists the 16 built-in T names, then the
  // pool's own Troy; End goes to it.
  p.enter();
  ASSERT_TRUE(p.wait_for_text("EAST DIVISION")) << p.screen_dump();
  p.settle(milliseconds(100));
  p.send("t");
  ASSERT_TRUE(p.wait_until([&] { return p.cell(11, 24).cp437 == 0xC9; })) << p.screen_dump();
  p.key(VTERM_KEY_END);
  // The list scrolls within its room (rows 12 to 24): Troy on its last line, below the last
  // built-in T name.
  auto list_line = [&](const std::string& name) {
    for (int row = 12; row <= 24; ++row)
      if (cells_text(p, row, 26, 10) == name + std::string(10 - name.size(), ' ')) return row;
    return 0;
  };
  ASSERT_TRUE(p.wait_until([&] { return list_line("Troy") != 0; })) << p.screen_dump();
  EXPECT_EQ(list_line("Tx-El Paso"), list_line("Troy") - 1) << p.screen_dump();
  // The list leaves Troy unchosen (Esc), the picker ends, the entry is left unsaved.
  p.esc();
  ASSERT_TRUE(p.wait_until([&] { return p.cell(11, 24).cp437 != 0xC9; })) << p.screen_dump();
  p.esc();
  ASSERT_TRUE(walk_to(p, kChooserCaption, kChooserBoxes, 6)) << p.screen_dump();
  EXPECT_EQ(cells_text(p, 12, 38, 5), "South");
  p.enter();
  ASSERT_TRUE(choose(p, kSetMenuCaption, kSetMenuBoxes, 3)) << p.screen_dump();
  ASSERT_TRUE(choose(p, kMainMenuCaption, kMainMenuBoxes, 5)) << p.screen_dump();
  auto status = p.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(file_bytes(pool / "PIKRATMS.DAT"), results);
}

}  // namespace
}  // namespace brackivo::e2e
