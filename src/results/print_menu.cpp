// Main-menu item 4: the print menu PRTMENU over the main menu, and its four sheets.
#include "results/print_menu.h"

#include "bracket/bracket_painters.h"
#include "core/data_files.h"
#include "core/scoring.h"
#include "core/tournament.h"
#include "platform/dos_files.h"
#include "results/printed_sheets.h"
#include "results/printer_fault.h"
#include "results/score_list.h"
#include "ui/box_menu.h"
#include "ui/message_box.h"
#include "ui/print_job.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {

namespace {

// The part of the main menu that the print menu covers.
constexpr Rect kCovered{6, 27, 45, 57};

std::vector<BoxItem> print_menu_items() {
  std::vector<BoxItem> items;
  for (int top : {9, 16, 23, 30, 37})
    items.push_back({{top, 29, top + 4, 52}, {top + 1, 30, top + 3, 51}, 56, 63});
  return items;
}

void print_blank_master_sheet(MainMenuState& state) {
  play_click();
  show_screen(state, "MSHEET");
  draw_bracket(state.results, state.layout, 8);
  PrintJob job;
  int printer = 1;
  print_screen(printer, -1);
  lpt1_write(blank_sheet_footer(PrinterLineSuffix));
  finish_sheet(job, printer);
  show_screen(state, "MAINMENU");
}

void print_results_master_sheet(MainMenuState& state) {
  play_click();
  show_screen(state, "MSHEET");
  draw_bracket_centred(state.results, state.layout, 16);
  draw_final_four(state.results, false, state.results);
  PrintJob job;
  lpt1_write(results_sheet_heading(PrinterLineSuffix));
  int printer = 1;
  print_screen(printer, -1);
  lpt1_write(results_sheet_footer());
  finish_sheet(job, printer);
  show_screen(state, "MAINMENU");
}

void print_pool_scores(MainMenuState& state) {
  if (!file_exists(kScoresFile)) {
    message_box3("No Calculated Scores Found", " Please Calculate Scores", "     Before Selecting");
    return;
  }
  int count = 0;
  load_score_lines(state.menu, count);
  sort_score_lines(state.menu, count);
  PrintJob job;
  lpt1_write(pool_scores_sheet(state.menu, count, PrinterLineSuffix));
  finish_sheet(job, 1);
}

void print_player_sheets(MainMenuState& state, BoxMenu& menu) {
  auto records = read_players();
  if (!records) {
    message_box3("    No Player's Found", "   Input Players Before", "Trying To Print The Sheets!");
    return;
  }
  for (size_t i = 1; i < state.menu.size(); ++i)
    state.menu[i].clear();
  size_t listed = 0;
  for (auto& record : *records) {
    // Each record read overwrites the bracket, so it ends holding the file's last one.
    state.player = record.bracket;
    if (listed + 1 >= state.menu.size()) continue;
    state.menu[++listed] = pad_to_list_width(trim_blanks(record.name));
  }

  for (;;) {
    play_click();
    state.colours.menu_box_attr = 47;
    state.colours.menu_item_attr = 32;
    locate(19, 24);
    const PopUpResult picked = pop_up_list(listed_lines(state.menu), state.list_choice - 1,
                                           kPlayerListWidth, 36, state.colours);
    state.list_choice = int16_t(picked.line + 1);
    state.list_key = picked.key;
    const std::string entry = chosen_list_entry(state.menu, state.list_choice);
    std::string name = trim_blanks(entry);
    if (picked.cancelled) return;

    show_player_sheet(state, name);
    PrintJob job;
    lpt1_write(player_sheet_heading(entry, PrinterLineSuffix));
    int printer = 1;
    print_screen(printer, -1);
    lpt1_write(player_sheet_footer(PrinterLineSuffix));
    finish_sheet(job, printer);

    show_screen(state, "MAINMENU");
    show_screen(state, "PRTMENU");
    menu.repaint_current();
  }
}

}  // namespace

void run_print_menu(MainMenuState& state) {
  play_click();
  save_rect(kCovered.top, kCovered.left, kCovered.bottom, kCovered.right, state.save_buffer);
  BoxMenu menu(print_menu_items(), {PressOutside::kEndsPoll, false});
  show_screen(state, "PRTMENU");
  menu.open(1);
  for (;;) {
    if (menu.pass()) {
      switch (menu.current()) {
        case 1:
          print_blank_master_sheet(state);
          break;
        case 2:
          print_results_master_sheet(state);
          break;
        case 3:
          print_pool_scores(state);
          break;
        case 4:
          print_player_sheets(state, menu);
          break;
        default:
          play_click();
          restore_rect(kCovered.top, kCovered.left, kCovered.bottom, kCovered.right,
                       state.save_buffer);
          return;
      }
    }
    show_screen(state, "PRTMENU");
    menu.repaint_current();
  }
}

}  // namespace brackivo
