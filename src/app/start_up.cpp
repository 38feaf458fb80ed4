// BRACKIVO's entry on the emulated PC: the mouse and the display first, then the shared
// state that lives until the main menu returns.
#include "app/start_up.h"

#include "app/main_menu.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

int run_brackivo(const std::string& command_line, const std::string& library_path,
                 std::string* failure) {
  Pool pool = make_pool();
  ScreenState screens;
  screens.library = library_path;
  ColourScheme& colours = screens.colours;
  colours.mouse_present = mouse_reset();
  colours.adapter = detect_adapter();
  choose_colour_scheme(colours, colours.adapter, command_line);
  clear_screen();
  load_settings_and_results(pool);

  bool shown = run_main_menu(pool, screens, failure);
  return shown ? 0 : 1;
}

}  // namespace brackivo
