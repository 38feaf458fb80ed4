// BRACKIVO's entry on the emulated PC: the mouse and the display first, then the shared
// state that lives until the main menu returns.
#include "app/start_up.h"

#include "app/main_menu.h"
#include "core/bracket_layout.h"
#include "core/data_files.h"
#include "core/team_catalogue.h"
#include "core/tournament.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

int run_brackivo(const std::string& command_line, const std::string& library_path,
                 std::string* failure) {
  ColourScheme colours;
  colours.mouse_present = mouse_reset();
  colours.adapter = detect_adapter();
  choose_colour_scheme(colours, colours.adapter, command_line);
  clear_screen();

  TeamCatalogue catalogue = make_team_catalogue();
  BracketLayout layout = make_bracket_layout();
  FieldList field = make_field_list();
  BracketSlots results;
  PlayerBracket player;
  MenuList menu = make_menu_list();

  load_configuration();
  load_results(results);

  bool shown = run_main_menu(catalogue, field, results, layout, player, menu, colours, library_path,
                             failure);
  return shown ? 0 : 1;
}

}  // namespace brackivo
