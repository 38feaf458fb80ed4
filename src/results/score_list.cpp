// Main-menu item 3: the scores calculated, ranked and listed on CALC; a chosen line shows
// the player's bracket on MSHEET, which P prints.
#include "results/score_list.h"

#include "bracket/bracket_painters.h"
#include "core/data_files.h"
#include "core/player_stream.h"
#include "core/scoring.h"
#include "core/tournament.h"
#include "platform/machine.h"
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

int chosen_list_place(const MenuList& menu, int16_t choice) {
  return choice >= 1 && size_t(choice) < menu.size() ? choice : 1;
}

const std::string& chosen_list_entry(const MenuList& menu, int16_t choice) {
  return menu[size_t(chosen_list_place(menu, choice))];
}

void report_players_not_listed(size_t players, const std::string& left_off) {
  std::string count = std::to_string(players) + " Players On File";
  message_box3(std::string((27 - std::min<size_t>(count.size(), 27)) / 2, ' ') + count, left_off,
               "Pool Scores Sheet Shows All");
}

void report_printer_not_ready() {
  message_box3("    Printer Not Ready", "  The Sheet Was Not Sent", " Check The Printer Setting");
}

namespace {

// While a sheet's job waits on a printer that takes nothing, a notice over the top rows
// says how to cancel it; it goes when the job ends, however it ends.
class WaitingNotice {
 public:
  WaitingNotice() {
    pc().printer().set_waiting_notice([this] {
      manage_window(0, 1, kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right,
                    63);
      paint_rect(kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right, 49);
      locate(2, 28);
      print_at_cursor("< Printing: Esc Cancels >", 49);
      shown_ = true;
    });
  }
  ~WaitingNotice() {
    pc().printer().set_waiting_notice(nullptr);
    if (shown_)
      manage_window(0, 0, kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right,
                    63);
  }
  WaitingNotice(const WaitingNotice&) = delete;
  WaitingNotice& operator=(const WaitingNotice&) = delete;

 private:
  bool shown_ = false;
};

}  // namespace

void finish_sheet(PrintJob& job, int printer) {
  bool sent;
  {
    WaitingNotice notice;
    sent = job.finish();
  }
  if (pc().printer().cancelled())
    message_box3("    Printing Cancelled", "  The Sheet Was Not Sent", "");
  else if (!sent || printer != 1)
    report_printer_not_ready();
}

bool show_player_sheet(MainMenuState& state, int position, const std::string& name) {
  // By place, so that a name the list shows cut, or two players of one name, still find
  // their own bracket; the name must match, so that a file changed meanwhile never puts
  // another player's bracket under it.
  std::string found;
  PlayerBracket bracket;
  if (!read_player_at(position, found, bracket) || found != trim_blanks(name)) {
    message_box3("   Player Not On File", " The Players File Changed", "  Calculate Scores Again");
    return false;
  }
  state.player = std::move(bracket);
  show_screen(state, "MSHEET");
  draw_picks(state.player, state.results, state.layout, 16);
  draw_final_four(state.player, true, state.results);
  return true;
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
  // Every player is ranked; the list holds the top of the ranking, and says so when the
  // file holds more players than that.
  const std::vector<RankedScore> ranked = load_ranked_scores();
  std::vector<int> positions(state.menu.size(), 0);
  for (size_t i = 1; i < state.menu.size(); ++i) {
    state.menu[i].clear();
    if (i > ranked.size()) continue;
    state.menu[i] = pad_to_list_width(score_line_for_list(ranked[i - 1].line));
    positions[i] = ranked[i - 1].position;
  }
  if (ranked.size() > state.menu.size() - 1)
    report_players_not_listed(
        ranked.size(), "  Only The Top " + std::to_string(state.menu.size() - 1) + " Listed");

  for (;;) {
    play_click();
    show_screen(state, "CALC");
    state.colours.menu_box_attr = 47;
    state.colours.menu_item_attr = 32;
    locate(kListTop, kListLeft);
    int16_t lowest_row = kListBottom;
    vertical_menu(state.menu, state.list_choice, kPlayerListWidth, lowest_row, state.list_key, 0,
                  state.colours);
    int place = chosen_list_place(state.menu, state.list_choice);
    if (state.list_key == "\x1b") break;
    // The name as the scores file has it: the list may show it cut to the name field.
    if (size_t(place) > ranked.size()) continue;  // an empty list: no one to show
    if (!show_player_sheet(state, positions[size_t(place)],
                           score_line_name(ranked[size_t(place) - 1].line)))
      continue;
    manage_window(0, 1, kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right,
                  63);
    paint_rect(kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right, 49);
    locate(2, 28);
    print_at_cursor("< Press Any Key To Exit >", 49);
    int16_t key = wait_key();
    manage_window(0, 0, kExitWindow.top, kExitWindow.left, kExitWindow.bottom, kExitWindow.right,
                  63);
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
