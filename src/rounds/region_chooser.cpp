#include "rounds/region_chooser.h"

#include <cstdint>

#include "bracket/bracket_painters.h"
#include "bracket/region_labels.h"
#include "bracket/region_style.h"
#include "bracket/screen_places.h"
#include "rounds/bracket_saver.h"
#include "rounds/pick_screen.h"
#include "rounds/round_mode.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace brackivo {

std::vector<BoxItem> region_chooser_items() {
  std::vector<BoxItem> items;
  for (int region = 1; region <= kRegions; ++region) {
    const int top = 2 + 7 * region;
    const RegionStyle& style = region_style(region);
    items.push_back({{top, 29, top + 4, 52},
                     {top + 1, 30, top + 3, 51},
                     style.popup_line_attr,
                     style.name_attr});
  }
  items.push_back({{37, 29, 41, 39},
                   {38, 30, 40, 38},
                   on(Colour::kBlack, Colour::kGreen),
                   on(Colour::kWhite, Colour::kGreen)});  // save
  items.push_back({{37, 43, 41, 52},
                   {38, 44, 40, 51},
                   on(Colour::kBlack, Colour::kRed),
                   on(Colour::kWhite, Colour::kRed)});  // leave
  return items;
}

void clear_region_boxes() {
  fill_rect(kRegionMenuBoxes, on(Colour::kWhite, Colour::kBlack), ' ', -1);
}

bool read_region_choice(BoxMenu& menu) {
  return menu.step();
}

void choose_region(Pool& pool, ScreenState& screens, const std::string& round_name, int mode) {
  BoxMenu menu(region_chooser_items(), {PressOutside::kIgnored, false});
  CellBuffer covered = save_area(kCentreMenuArea);

  bool opened = false;
  for (;;) {
    show_library_screen(screens.library, "SETTMS");
    show_region_names_on_menu(pool.regions);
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
      restore_area(kCentreMenuArea, covered);
      pick_region_winners(pool, screens, mode, round_name, kRegionNames[item]);
      covered = save_area(kCentreMenuArea);
      continue;
    }
    play_click();
    if (item == 5) {
      if (mode != kPlayerMode) clear_region_boxes();
      save_bracket(round_bracket(pool, screens, mode), mode);
    }
    return;
  }
}

}  // namespace brackivo
