// Every highlight the program shows stays visible however the terminal renders attributes:
// a highlight move must change what the terminal shows, in colour and in monochrome, with
// half-bright text or without.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "bracket/region_style.h"
#include "platform/terminal_console_cells.h"
#include "results/results_fixture.h"
#include "results/score_list.h"
#include "setup/dialog_fixture.h"
#include "ui/colour_scheme.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {
namespace {

struct Mode {
  const char* name;
  Rendering rendering;
  bool has_dim;
};
constexpr Mode kModes[] = {
    {"16 colours", Rendering::kSixteenColours, false},
    {"8 colours", Rendering::kEightColours, false},
    {"monochrome with dim", Rendering::kMonochrome, true},
    {"monochrome without dim", Rendering::kMonochrome, false},
};

// What the terminal shows of a cell: its look and the character it draws.
struct Shown {
  CellLook look;
  uint8_t ch;
  bool operator==(const Shown&) const = default;
};

Shown shown(uint16_t cell, const Mode& mode) {
  CellLook look = cell_look(cell_attr(cell), cell_char(cell), mode.rendering, mode.has_dim);
  return {look, look.blank ? uint8_t(' ') : cell_char(cell)};
}

// The cells of the rectangle (1-based, inclusive) whose rendering differs between two pages.
int changed_cells(const Video::Page& a, const Video::Page& b, const Rect& r, const Mode& mode) {
  int n = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) {
      size_t i = size_t((row - 1) * kColumns + col - 1);
      if (!(shown(a[i], mode) == shown(b[i], mode))) ++n;
    }
  return n;
}

class HighlightRenderingTest : public testing::DialogTest {
 protected:
  Video::Page main_menu_after(const Script& keys) {
    clear_screen();
    feed(testing::after_title().then(keys));
    run_until_exhausted([&] { run_main_menu(pool, screens); });
    return pc().video.pages[size_t(pc().video.active_page)];
  }
  Video::Page list_after(const Script& keys, const ColourScheme& scheme) {
    clear_screen();
    std::vector<std::string> items = {"", "Alpha", "Bravo", "Charlie", "Delta"};
    int16_t choice = 1, max_row = 0;
    std::string key;
    feed(keys);
    locate(10, 20);
    run_until_exhausted([&] { vertical_menu(items, choice, 20, max_row, key, scheme); });
    return pc().video.pages[size_t(pc().video.active_page)];
  }
};

TEST_F(HighlightRenderingTest, MainMenuBoxesInEveryRendering) {
  const Video::Page first = main_menu_after(Script());
  const Video::Page second = main_menu_after(Script().key(keys::kDown));
  const Rect box1{10, 29, 14, 52}, box2{18, 29, 22, 52};
  for (const Mode& mode : kModes) {
    // Most of each box's cells (its text and its fill) change as the highlight leaves one
    // and reaches the other.
    EXPECT_GT(changed_cells(first, second, box1, mode), 24 * 5 / 2) << mode.name;
    EXPECT_GT(changed_cells(first, second, box2, mode), 24 * 5 / 2) << mode.name;
  }
}

// The pop-up list's bar on each set of list attributes the dialogs use: the colour and the
// monochrome set of start-up, and the lists of the print menu, the score list, the regions'
// pick screens and team picker, and the roster.
TEST_F(HighlightRenderingTest, PopUpListBarInEveryRenderingAndEveryListLook) {
  ColourScheme colour, mono;
  choose_colour_scheme(colour, 7, "");
  choose_colour_scheme(mono, 7, "/B");
  std::vector<ColourScheme> schemes = {colour, mono};
  const int dialog_looks[][2] = {{47, 32}, {63, 48}, {95, 80}, {111, 96}, {113, 127}};
  for (auto [box, item] : dialog_looks) {
    ColourScheme s = colour;
    s.menu_box_attr = int16_t(box);
    s.menu_item_attr = int16_t(item);
    schemes.push_back(s);
  }
  for (const ColourScheme& scheme : schemes) {
    const Video::Page first = list_after(Script(), scheme);
    const Video::Page second = list_after(Script().key(keys::kDown), scheme);
    // The rows of the first two items: the bar leaves the one and reaches the other.
    const Rect item1{11, 21, 11, 38}, item2{12, 21, 12, 38};
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(mode.name) + ", items " + std::to_string(scheme.menu_item_attr) +
                   " bar " + std::to_string(scheme.menu_bar_attr));
      EXPECT_GE(changed_cells(first, second, item1, mode), 5);
      EXPECT_GE(changed_cells(first, second, item2, mode), 5);
    }
  }
}

// On the player sheet a pick that equals the result stands out of the wrong ones beside it
// in every rendering, also where yellow and white both become bold.
class PlayerSheetMarksTest : public testing::ResultsDialogTest {};

TEST_F(PlayerSheetMarksTest, MarkedPicksDifferFromTheOthersInEveryRendering) {
  results_ = testing::first_round_results();
  // The field's places are marked everywhere, and half of EAST's second round; the other
  // second-round picks are wrong, so every region shows both kinds of pick.
  write_players({{"Ann", testing::bracket_scoring(results_, "Ann", 4)}});
  ASSERT_TRUE(show_player_sheet(pool_, screens_, 1, "Ann"));
  const Video::Page page = pc().video.pages[size_t(pc().video.active_page)];
  for (int region = 1; region <= kRegions; ++region) {
    const RegionStyle& style = region_style(region);
    // A letter of a marked pick and one of an unmarked pick of the region.
    int marked = -1, unmarked = -1;
    for (size_t i = 0; i < page.size(); ++i) {
      const uint8_t ch = cell_char(page[i]);
      if (ch == ' ') continue;
      if (cell_attr(page[i]) == style.marked_attr && marked < 0) marked = int(i);
      if (cell_attr(page[i]) == style.name_attr && unmarked < 0) unmarked = int(i);
    }
    ASSERT_GE(marked, 0) << "region " << region;
    ASSERT_GE(unmarked, 0) << "region " << region;
    for (const Mode& mode : kModes)
      EXPECT_NE(shown(page[size_t(marked)], mode).look, shown(page[size_t(unmarked)], mode).look)
          << mode.name << ", region " << region;
  }
}

}  // namespace
}  // namespace brackivo
