#include "rounds/region_chooser.h"

#include <cstdint>

#include "bracket/bracket_painters.h"
#include "rounds/bracket_saver.h"
#include "rounds/pick_screen.h"
#include "rounds/round_mode.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

// The middle of the bracket screen that SETTMS covers.
constexpr Rect kCovered{6, 27, 45, 57};

}  // namespace

std::vector<BoxItem> region_chooser_items() {
  return {
      {{9, 29, 13, 52}, {10, 30, 12, 51}, 48, 63},   {{16, 29, 20, 52}, {17, 30, 19, 51}, 80, 95},
      {{23, 29, 27, 52}, {24, 30, 26, 51}, 96, 111}, {{30, 29, 34, 52}, {31, 30, 33, 51}, 32, 47},
      {{37, 29, 41, 39}, {38, 30, 40, 38}, 32, 47},  {{37, 43, 41, 52}, {38, 44, 40, 51}, 64, 79},
  };
}

bool read_region_choice(BoxMenu& menu) {
  return menu.step();
}

void choose_region(Pool& pool, const std::string& round_name, int mode) {
  BoxMenu menu(region_chooser_items(), {PressOutside::kIgnored, false});
  CellBuffer covered;
  auto save_covered = [&] {
    covered.assign(size_t(rect_cells(kCovered.top, kCovered.left, kCovered.bottom, kCovered.right)),
                   0);
    save_rect(kCovered.top, kCovered.left, kCovered.bottom, kCovered.right, covered);
  };
  save_covered();

  bool opened = false;
  for (;;) {
    show_library_screen(pool.library, "SETTMS");
    if (!opened) {
      menu.open(1);
      opened = true;
    } else {
      menu.repaint_current();
    }
    bool chosen = read_region_choice(menu);
    menu.dispatch();
    if (!chosen) continue;

    const int item = menu.current();
    if (item <= 4) {
      play_click();
      restore_rect(kCovered.top, kCovered.left, kCovered.bottom, kCovered.right, covered);
      pick_region_winners(pool, mode, round_name, kRegionNames[item]);
      save_covered();
      continue;
    }
    play_click();
    if (item == 5) {
      if (mode != kPlayerMode) fill_rect(6, 27, 44, 55, 15, ' ', -1);
      save_bracket(round_bracket(pool, mode), mode);
    }
    return;
  }
}

}  // namespace brackivo
