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
#include "ui/print_screen.h"
#include "ui/screen_library.h"
#include "ui/text_helpers.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"
#include "ui/window_manager.h"

namespace brackivo {

namespace {

constexpr int kListTop = 19, kListLeft = 24, kListBottom = 36;
const Rect kExitWindow{1, 25, 3, 55};

void back_to_main_menu(Pool& pool, const Rect& highlight) {
  show_library_screen(pool.library, "MAINMENU");
  paint_rect(highlight.top, highlight.left, highlight.bottom, highlight.right, 63);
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

void show_player_sheet(Pool& pool, const std::string& name) {
  // No match leaves the bracket as it was: the sheet then shows what it held before.
  load_player(name, pool.player);
  show_library_screen(pool.library, "MSHEET");
  draw_picks(pool.player, pool.results, pool.layout, 16);
  draw_final_four(pool.player, true, pool.results);
}

void calculate_scores(Pool& pool, const Rect& main_menu_highlight) {
  if (!players_exist()) {
    message_box3("    No Player's Found", "   Input Players Before", "Trying To Calculate Scores!");
    return;
  }

  SaveStatus saved = score_players(pool.results, pool.player);
  if (!saved) {
    // The older SCORES.DAT is still there; listing it would show a ranking that is not
    // this calculation's.
    message_box3("  Scores Were Not Saved", " " + saved.message.substr(0, 26), "");
    back_to_main_menu(pool, main_menu_highlight);
    return;
  }
  int count = 0;
  load_score_lines(pool.menu, count);
  sort_score_lines(pool.menu, count);
  for (int i = 1; i <= count; ++i)
    pool.menu[size_t(i)] = pad_to_list_width(pool.menu[size_t(i)]);

  for (;;) {
    play_click();
    show_library_screen(pool.library, "CALC");
    pool.colours.menu_box_attr = 47;
    pool.colours.menu_item_attr = 32;
    locate(kListTop, kListLeft);
    const PopUpResult picked =
        pop_up_list(listed_lines(pool.menu), pool.memory.player_list_choice - 1, kPlayerListWidth,
                    kListBottom, pool.colours);
    pool.memory.player_list_choice = int16_t(picked.line + 1);
    pool.memory.player_list_key = picked.key;
    // The name field is 21 characters wide, so the name ends there even when it fills it.
    std::string name = trim_blanks(
        chosen_list_entry(pool.menu, pool.memory.player_list_choice).substr(0, kNameWidth));
    if (picked.cancelled) break;

    show_player_sheet(pool, name);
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
  back_to_main_menu(pool, main_menu_highlight);
}

}  // namespace brackivo
