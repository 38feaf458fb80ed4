// Main-menu item 3: the scores calculated, ranked and listed on CALC; a chosen line shows
// the player's bracket on MSHEET, which P prints.
#include "results/score_list.h"

#include "bracket/bracket_painters.h"
#include "bracket/region_labels.h"
#include "bracket/version_notice.h"
#include "model/scoring.h"
#include "model/tournament.h"
#include "platform/text_helpers.h"
#include "results/printer_fault.h"
#include "results/sheet_owner.h"
#include "store/data_files.h"
#include "store/score_file.h"
#include "ui/keyboard_mouse.h"
#include "ui/message_box.h"
#include "ui/print_job.h"
#include "ui/print_screen.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"
#include "ui/window_manager.h"

namespace brackivo {

namespace {

constexpr int kListTop = 19, kListLeft = 24, kListBottom = 36;
const Rect kExitWindow{1, 25, 3, 55};
constexpr Attribute kExitFrame = on(Colour::kWhite, Colour::kCyan);
constexpr Attribute kExitText = on(Colour::kBlue, Colour::kCyan);
// The main menu's box chosen last, as the main menu highlights it.
constexpr Attribute kMainMenuHighlight = on(Colour::kWhite, Colour::kCyan);

void back_to_main_menu(ScreenState& screens, const Rect& highlight) {
  show_library_screen(screens.library, "MAINMENU");
  paint_rect(highlight, kMainMenuHighlight);
}

// The record at that place of the players file (1 = the first); false when there is none.
bool read_player_at(int position, PlayerRecord& found) {
  int at = 0;
  bool there = false;
  scan_players([&](PlayerRecord& record) {
    if (++at != position) return true;
    found = std::move(record);
    there = true;
    return false;
  });
  return there;
}

}  // namespace

std::string pad_to_list_width(std::string line) {
  if (line.size() < size_t(kPlayerListWidth)) line.append(kPlayerListWidth - line.size(), ' ');
  return line;
}

int chosen_list_place(const MenuList& menu, int16_t choice) {
  return choice >= 1 && size_t(choice) < menu.size() ? choice : 1;
}

void report_players_not_listed(size_t players, const std::string& left_off) {
  std::string count = std::to_string(players) + " Players On File";
  message_box3(std::string((27 - std::min<size_t>(count.size(), 27)) / 2, ' ') + count, left_off,
               "Pool Scores Sheet Shows All");
}

bool show_player_sheet(Pool& pool, ScreenState& screens, int position, const std::string& name) {
  // By place, so that a name the list shows cut, or two players of one name, still find
  // their own bracket; the name must match, so that a file changed meanwhile never puts
  // another player's bracket under it.
  PlayerRecord found;
  if (!read_player_at(position, found) || trim_blanks(found.name) != trim_blanks(name)) {
    message_box3("   Player Not On File", " The Players File Changed", "  Calculate Scores Again");
    return false;
  }
  screens.player = std::move(found.bracket);
  show_library_screen(screens.library, "MSHEET");
  show_region_names_on_form(pool.regions);
  draw_picks(screens.player, pool.results, screens.layout, 16);
  draw_final_four(screens.player, true, pool.results);
  return true;
}

void calculate_scores(Pool& pool, ScreenState& screens, const Rect& main_menu_highlight) {
  if (!players_exist()) {
    message_box3("    No Player's Found", "   Input Players Before", "Trying To Calculate Scores!");
    return;
  }

  SaveStatus saved = score_players(pool.results, screens.player);
  if (!saved) {
    // The older SCORES.DAT is still there; listing it would show a ranking that is not
    // this calculation's.
    message_box3("  Scores Were Not Saved", " " + saved.message.substr(0, 26), "");
    back_to_main_menu(screens, main_menu_highlight);
    return;
  }
  tell_version_not_kept(saved, kUsualBox);
  // Every player is ranked; the list holds the top of the ranking, and says so when the
  // file holds more players than that.
  const std::vector<RankedScore> ranked = load_ranked_scores();
  std::vector<int> positions(screens.menu.size(), 0);
  for (size_t i = 1; i < screens.menu.size(); ++i) {
    screens.menu[i].clear();
    if (i > ranked.size()) continue;
    screens.menu[i] = pad_to_list_width(score_line_for_list(ranked[i - 1].line));
    positions[i] = ranked[i - 1].position;
  }
  if (ranked.size() > screens.menu.size() - 1)
    report_players_not_listed(
        ranked.size(), "  Only The Top " + std::to_string(screens.menu.size() - 1) + " Listed");

  for (;;) {
    play_click();
    show_library_screen(screens.library, "CALC");
    screens.colours.menu_box_attr = kPlayerListFrame;
    screens.colours.menu_item_attr = kPlayerListLines;
    locate(kListTop, kListLeft);
    const PopUpResult picked =
        pop_up_list(listed_lines(screens.menu), screens.memory.player_list_choice - 1,
                    kPlayerListWidth, kListBottom, screens.colours);
    screens.memory.player_list_choice = int16_t(picked.line + 1);
    screens.memory.player_list_key = picked.key;
    int place = chosen_list_place(screens.menu, screens.memory.player_list_choice);
    if (picked.cancelled) break;
    if (size_t(place) > ranked.size()) continue;  // an empty list: no one to show
    // The name as the scores file has it: the list may show it cut to the name field.
    if (!show_player_sheet(pool, screens, positions[size_t(place)],
                           score_line_name(ranked[size_t(place) - 1].line)))
      continue;
    SheetOwnerLabel owner;
    owner.show(screens.player, pool.results);
    ScopedWindow exit_window(kExitWindow, kExitFrame);
    paint_rect(kExitWindow, kExitText);
    locate(2, 28);
    print_at_cursor("< Press Any Key To Exit >", kExitText);
    int16_t key = wait_key();
    exit_window.close();
    if (key == 'P' || key == 'p') {
      int printer = 1;
      PrintJob job;
      owner.take_off();
      print_screen(printer, -1);
      owner.put_back();
      finish_sheet(job, printer);
    }
  }
  back_to_main_menu(screens, main_menu_highlight);
}

}  // namespace brackivo
