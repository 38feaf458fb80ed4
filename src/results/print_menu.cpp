// Main-menu item 4: the print menu PRTMENU over the main menu, and its four sheets.
#include "results/print_menu.h"

#include "bracket/bracket_painters.h"
#include "bracket/region_labels.h"
#include "bracket/screen_places.h"
#include "model/scoring.h"
#include "model/tournament.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"
#include "results/printed_sheets.h"
#include "results/printer_fault.h"
#include "results/score_list.h"
#include "results/sheet_owner.h"
#include "store/data_files.h"
#include "store/score_file.h"
#include "ui/box_menu.h"
#include "ui/message_box.h"
#include "ui/print_job.h"
#include "ui/print_screen.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {

namespace {

std::vector<BoxItem> print_menu_items() {
  std::vector<BoxItem> items;
  for (int top : {9, 16, 23, 30, 37})
    items.push_back({{top, 29, top + 4, 52}, {top + 1, 30, top + 3, 51}});
  return items;
}

void print_blank_master_sheet(Pool& pool, ScreenState& screens) {
  play_click();
  show_library_screen(screens.library, "MSHEET");
  show_region_names_on_form(pool.regions);
  draw_bracket(pool.results, screens.layout, 8);
  PrintJob job;
  int printer = 1;
  print_screen(printer, -1);
  lpt1_write(blank_sheet_footer(pool.printer_line_suffix));
  finish_sheet(job, printer);
  show_library_screen(screens.library, "MAINMENU");
}

void print_results_master_sheet(Pool& pool, ScreenState& screens) {
  play_click();
  show_library_screen(screens.library, "MSHEET");
  show_region_names_on_form(pool.regions);
  draw_bracket_centred(pool.results, screens.layout, 16);
  draw_final_four(pool.results, false, pool.results);
  PrintJob job;
  lpt1_write(results_sheet_heading(pool.printer_line_suffix));
  int printer = 1;
  print_screen(printer, -1);
  lpt1_write(results_sheet_footer());
  finish_sheet(job, printer);
  show_library_screen(screens.library, "MAINMENU");
}

void print_pool_scores(Pool& pool, ScreenState& screens) {
  if (!file_exists(pool_path(kScoresFile))) {
    message_box3("No Calculated Scores Found", " Please Calculate Scores", "     Before Selecting");
    return;
  }
  // The sheet ranks every line of the file; the menu list keeps the top of them, as many
  // as it holds.
  const std::vector<RankedScore> ranked = load_ranked_scores();
  MenuList sheet(ranked.size() + 1);
  for (size_t i = 1; i < screens.menu.size(); ++i)
    screens.menu[i] = i <= ranked.size() ? ranked[i - 1].line : "";
  for (size_t i = 0; i < ranked.size(); ++i)
    sheet[i + 1] = ranked[i].line;
  PrintJob job;
  lpt1_write(pool_scores_sheet(sheet, int(ranked.size()), pool.printer_line_suffix));
  finish_sheet(job, 1);
}

void print_player_sheets(Pool& pool, ScreenState& screens, BoxMenu& menu) {
  for (size_t i = 1; i < screens.menu.size(); ++i)
    screens.menu[i].clear();
  // Record by record; each one read overwrites the bracket, so it ends holding the file's
  // last one.
  size_t players = 0;
  ReadResult read = scan_players([&](PlayerRecord& record) {
    if (++players < screens.menu.size())
      screens.menu[players] = pad_to_list_width(trim_blanks(record.name));
    screens.player = std::move(record.bracket);
    return true;
  });
  if (read != ReadResult::kRead || players == 0) {
    message_box3("    No Player's Found", "   Input Players Before", "Trying To Print The Sheets!");
    return;
  }
  if (players > screens.menu.size() - 1)
    report_players_not_listed(
        players, "  Only The First " + std::to_string(screens.menu.size() - 1) + " Listed");

  for (;;) {
    play_click();
    screens.colours.menu_box_attr = kPlayerListFrame;
    screens.colours.menu_item_attr = kPlayerListLines;
    locate(19, 24);
    const PopUpResult picked =
        pop_up_list(listed_lines(screens.menu), screens.memory.player_list_choice - 1,
                    kPlayerListWidth, 36, screens.colours);
    screens.memory.player_list_choice = int16_t(picked.line + 1);
    screens.memory.player_list_key = picked.key;
    const int place = chosen_list_place(screens.menu, screens.memory.player_list_choice);
    const std::string entry = screens.menu[size_t(place)];
    if (picked.cancelled) return;

    // The list holds the players in file order, so its place is the record's.
    if (show_player_sheet(pool, screens, place, entry)) {
      PrintJob job;
      lpt1_write(player_sheet_heading(entry, pool.printer_line_suffix));
      int printer = 1;
      print_screen(printer, -1);
      lpt1_write(player_sheet_footer(pool.printer_line_suffix));
      // On the screen while the job goes out; the copy above is the sheet as designed.
      SheetOwnerLabel owner;
      owner.show(screens.player, pool.results);
      finish_sheet(job, printer);
    }

    show_library_screen(screens.library, "MAINMENU");
    show_library_screen(screens.library, "PRTMENU");
    menu.repaint_current();
  }
}

}  // namespace

void run_print_menu(Pool& pool, ScreenState& screens) {
  play_click();
  const CellBuffer covered = save_area(kCentreMenuArea);
  BoxMenu menu(print_menu_items(), {PressOutside::kEndsPoll, false});
  show_library_screen(screens.library, "PRTMENU");
  menu.open(1);
  for (;;) {
    if (menu.pass()) {
      switch (menu.current()) {
        case 1:
          print_blank_master_sheet(pool, screens);
          break;
        case 2:
          print_results_master_sheet(pool, screens);
          break;
        case 3:
          print_pool_scores(pool, screens);
          break;
        case 4:
          print_player_sheets(pool, screens, menu);
          break;
        default:
          play_click();
          restore_area(kCentreMenuArea, covered);
          return;
      }
    }
    show_library_screen(screens.library, "PRTMENU");
    menu.repaint_current();
  }
}

}  // namespace brackivo
