// Main-menu item 3: the scores calculated, ranked and listed on CALC; a chosen line shows
// the player's bracket on MSHEET, which P prints.
#include "results/score_list.h"

#include "bracket/bracket_painters.h"
#include "core/data_files.h"
#include "core/scoring.h"
#include "core/tournament.h"
#include "results/printer_fault.h"
#include "ui/keyboard_mouse.h"
#include "ui/message_box.h"
#include "ui/print_job.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"
#include "ui/window_manager.h"

namespace brackivo {

namespace {

constexpr int kListTop = 19, kListLeft = 24, kListBottom = 36;
const Rect kExitWindow{1, 25, 3, 55};

void back_to_main_menu(MainMenuState& state) {
  show_screen(state, "MAINMENU");
  paint_rect(state.highlight.top, state.highlight.left, state.highlight.bottom,
             state.highlight.right, 63);
}

}  // namespace

std::string pad_to_list_width(std::string line) {
  if (line.size() < size_t(kPlayerListWidth)) line.append(kPlayerListWidth - line.size(), ' ');
  return line;
}

const std::string& chosen_list_entry(const MenuList& menu, int16_t choice) {
  size_t i = choice >= 1 && size_t(choice) < menu.size() ? size_t(choice) : 1;
  return menu[i];
}

void report_printer_not_ready() {
  message_box3("    Printer Not Ready", "  The Sheet Was Not Sent", " Check The Printer Setting");
}

void finish_sheet(PrintJob& job, int printer) {
  if (!job.finish() || printer != 1) report_printer_not_ready();
}

void show_player_sheet(MainMenuState& state, const std::string& name) {
  // No match leaves the bracket as it was: the sheet then shows what it held before.
  load_player(name, state.player);
  show_screen(state, "MSHEET");
  draw_picks(state.player, state.results, state.layout, 16);
  draw_final_four(state.player, true, state.results);
}

void calculate_scores(MainMenuState& state) {
  if (!players_exist()) {
    message_box3("    No Player's Found", "   Input Players Before", "Trying To Calculate Scores!");
    return;
  }

  SaveStatus saved = score_players(state.results, state.player);
  if (!saved) {
    // The older SCORES.DAT is still there; listing it would show a ranking that is not
    // this calculation's.
    message_box3("  Scores Were Not Saved", " " + saved.message.substr(0, 26), "");
    back_to_main_menu(state);
    return;
  }
  int count = 0;
  load_score_lines(state.menu, count);
  sort_score_lines(state.menu, count);
  for (int i = 1; i <= count; ++i)
    state.menu[size_t(i)] = pad_to_list_width(state.menu[size_t(i)]);

  for (;;) {
    play_click();
    show_screen(state, "CALC");
    state.colours.menu_box_attr = 47;
    state.colours.menu_item_attr = 32;
    locate(kListTop, kListLeft);
    const PopUpResult picked = pop_up_list(listed_lines(state.menu), state.list_choice - 1,
                                           kPlayerListWidth, kListBottom, state.colours);
    state.list_choice = int16_t(picked.line + 1);
    state.list_key = picked.key;
    // The name field is 21 characters wide, so the name ends there even when it fills it.
    std::string name =
        trim_blanks(chosen_list_entry(state.menu, state.list_choice).substr(0, kNameWidth));
    if (picked.cancelled) break;

    show_player_sheet(state, name);
    ScopedWindow exit_window(kExitWindow.top, kExitWindow.left, kExitWindow.bottom,
                             kExitWindow.right, 63);
    paint_rect(kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right, 49);
    locate(2, 28);
    print_at_cursor("< Press Any Key To Exit >", 49);
    int16_t key = wait_key();
    exit_window.close();
    if (key == 'P' || key == 'p') {
      int printer = 1;
      PrintJob job;
      print_screen(printer, -1);
      finish_sheet(job, printer);
    }
  }
  back_to_main_menu(state);
}

}  // namespace brackivo
