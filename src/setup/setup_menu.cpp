// The set-up menu: the starting field, the player roster, and the way back to the main
// menu, over the part of the main menu's screen that it saved when it opened.
#include "setup/setup_menu.h"

#include "bracket/bracket_painters.h"
#include "setup/field_entry.h"
#include "setup/player_roster.h"
#include "ui/box_menu.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

// The redraw request the starting-field entry leaves behind when it ends.
constexpr int kRedrawItem = 4;

}  // namespace

std::vector<BoxItem> setup_column_items(int count) {
  std::vector<BoxItem> items;
  for (int i = 0; i < count; ++i) {
    const int top = 15 + 7 * i;
    items.push_back({{top, 48, top + 4, 71}, {top + 1, 49, top + 3, 70}});
  }
  return items;
}

void setup_menu(Pool& pool, ScreenState& screens) {
  CellBuffer saved = save_area(kSetupMenuArea);
  show_library_screen(screens.library, "SETMENU");

  BoxMenu box(setup_column_items(3));
  box.open(1);
  for (;;) {
    int item = box.run();
    // One pass in ascending order: the field entry's redraw request is handled at once.
    if (item == 1) {
      play_click();
      field_entry(pool, screens, item);
    }
    if (item == kRedrawItem) {
      show_library_screen(screens.library, "MAINMENU");
      show_library_screen(screens.library, "SETMENU");
      box.open(1);
    }
    if (item == 2) {
      play_click();
      player_roster(pool, screens, saved);
      box.repaint_current();
    }
    if (item == 3) {
      play_click();
      restore_area(kSetupMenuArea, saved);
      return;
    }
  }
}

}  // namespace brackivo
