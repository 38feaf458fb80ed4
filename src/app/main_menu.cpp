// The main menu: the title, then the five boxes of MAINMENU, dispatching to set-up, the
// round update, the score list and the print menu until the fifth item leaves.
#include "app/main_menu.h"

#include "bracket/bracket_painters.h"
#include "results/print_menu.h"
#include "results/score_list.h"
#include "rounds/round_update.h"
#include "setup/setup_menu.h"
#include "ui/box_menu.h"
#include "ui/screen_library.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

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

bool run_main_menu(Pool& pool, ScreenState& screens, std::string* failure) {
  show_library_screen(screens.library, "TITLE");
  pause_ticks_or_key(kTitleTicks);

  const ScreenError error = display_library_screen(screens.library, "MAINMENU", kColourStored);
  if (error != ScreenError::kNone) {
    const std::string message = error == ScreenError::kNotFound
                                    ? "MAINMENU is not in the library."
                                    : "MAINMENU cannot be displayed on this monitor.";
    print_at_cursor(message, on(Colour::kLightGrey, Colour::kBlack));
    // The terminal is restored when the program ends, and with it the screen the message
    // stands on goes away: leave the user a moment to read it, and hand it on to be said
    // again where it stays.
    pause_ticks_or_key(kMessageTicks);
    if (failure) *failure = message;
    return false;
  }

  BoxMenu box(main_menu_items());
  box.open(1);
  for (;;) {
    const int item = box.run();
    switch (item) {
      case 1:
        play_click();
        setup_menu(pool, screens);
        show_library_screen(screens.library, "MAINMENU");
        box.repaint_current();
        break;
      case 2:
        play_click();
        round_update(pool, screens, kResultsMode);
        show_library_screen(screens.library, "MAINMENU");
        box.repaint_current();
        break;
      case 3:
        calculate_scores(pool, screens, box.highlight());
        break;
      case 4:
        run_print_menu(pool, screens);
        break;
      case 5:
        play_click();
        return true;
    }
  }
}

}  // namespace brackivo
