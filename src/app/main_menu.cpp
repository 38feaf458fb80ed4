// The main menu: the title, then the five boxes of MAINMENU, dispatching to set-up, the
// round update, the score list and the print menu until the fifth item leaves.
#include "app/main_menu.h"

#include "bracket/bracket_painters.h"
#include "results/print_menu.h"
#include "results/score_list.h"
#include "rounds/round_update.h"
#include "setup/setup_menu.h"
#include "ui/screen_library.h"
#include "ui/system_services.h"

namespace brackivo {

namespace {

constexpr int kTitleTicks = 36;    // two seconds
constexpr int kMessageTicks = 55;  // three seconds

std::vector<BoxItem> main_menu_items() {
  std::vector<BoxItem> items;
  for (int i = 0; i < 5; ++i) {
    const int top = 10 + 8 * i;
    items.push_back({{top, 29, top + 4, 52}, {top + 1, 30, top + 3, 51}});
  }
  return items;
}

}  // namespace

void show_screen(MainMenuState& state, const std::string& screen) {
  state.error = display_library_screen(state.library, screen, kColourStored);
}

bool run_main_menu(TeamCatalogue& catalogue, FieldList& field, BracketSlots& results,
                   BracketLayout& layout, PlayerBracket& player, MenuList& menu,
                   ColourScheme& colours, const std::string& library) {
  MainMenuState state{library,
                      catalogue,
                      field,
                      results,
                      layout,
                      player,
                      menu,
                      colours,
                      CellBuffer(1301),
                      Rect{10, 29, 14, 52},
                      0,
                      0,
                      ScreenError::kNone};

  show_screen(state, "TITLE");
  pause_ticks_or_key(kTitleTicks);

  show_screen(state, "MAINMENU");
  if (state.error != ScreenError::kNone) {
    print_at_cursor(state.error == ScreenError::kNotFound
                        ? "MAINMENU is not in the library."
                        : "MAINMENU cannot be displayed on this monitor.",
                    7);
    // The terminal is restored when the program ends, and with it the screen the message
    // stands on goes away: leave the user a moment to read it.
    pause_ticks_or_key(kMessageTicks);
    return false;
  }

  BoxMenu box(main_menu_items());
  box.open(1);
  for (;;) {
    state.highlight = box.highlight();
    const int item = box.run();
    state.highlight = box.highlight();
    switch (item) {
      case 1:
        play_click();
        setup_menu(state.library, catalogue, field, results, layout, player, menu, colours);
        show_screen(state, "MAINMENU");
        box.repaint_current();
        break;
      case 2:
        play_click();
        round_update(state.library, results, layout, kResultsMode, colours);
        show_screen(state, "MAINMENU");
        box.repaint_current();
        break;
      case 3:
        calculate_scores(state);
        break;
      case 4:
        run_print_menu(state);
        break;
      case 5:
        play_click();
        return true;
    }
  }
}

}  // namespace brackivo
