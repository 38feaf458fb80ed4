// The player roster (screen PLAYER): add a player and enter the picks, select a player to
// see or change them, delete a player, back to the set-up menu. The picks are entered by
// the round menu in player mode on the player's own bracket.
#include "setup/player_roster.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "bracket/bracket_painters.h"
#include "bracket/screen_places.h"
#include "bracket/version_notice.h"
#include "platform/keys.h"
#include "platform/text_helpers.h"
#include "rounds/bracket_saver.h"
#include "rounds/round_update.h"
#include "setup/setup_menu.h"
#include "store/data_files.h"
#include "ui/box_menu.h"
#include "ui/keyboard_mouse.h"
#include "ui/message_box.h"
#include "ui/screen_library.h"
#include "ui/system_services.h"
#include "ui/text_field.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"
#include "ui/window_manager.h"

namespace brackivo {

namespace {

constexpr int kAddItem = 1, kSelectItem = 2, kDeleteItem = 3, kBackItem = 4;

// The name window and the heading window of the player lists: a window and its headings in
// light grey, the name's own field white on blue.
constexpr Attribute kNameWindow = on(Colour::kLightBlue, Colour::kLightGrey);
constexpr Attribute kHeading = on(Colour::kWhite, Colour::kLightGrey);
constexpr Attribute kNameField = on(Colour::kWhite, Colour::kBlue);
constexpr Rect kListHeadingArea{19, 40, 21, 64};
constexpr Attribute kListWindow = on(Colour::kBlue, Colour::kLightGrey);
// The set-up menu's box of the roster, highlighted as the set-up menu highlights it.
constexpr Attribute kSetupHighlight = on(Colour::kWhite, Colour::kCyan);

void print_line(int row, int col, const std::string& text, Attribute attr) {
  locate(row, col);
  print_at_cursor(text, attr);
}

bool field_complete(const BracketSlots& results) {
  for (const std::string& team : results.team)
    if (is_missing(team)) return false;
  return true;
}

void show_no_players(const char* second_line, int col) {
  message_box(kRosterBox, {{22, 43, "No Current Players Found"}, {23, col, second_line}});
}

// The name field in its window; "" when the user typed nothing or pressed Esc, else the
// name with the blanks that fill the field.
std::string enter_name() {
  play_click();
  ScopedWindow window(kRosterBox, kNameWindow);
  paint_rect(kRosterBox, kNameWindow);
  print_line(21, 43, "ENTER PLAYER'S NAME:", kHeading);
  draw_frame({22, 43, 24, 65}, 1, kNameField, -1);
  mouse_hide();
  std::string name(kNameWidth, ' ');
  const int16_t code = edit_text_field({23, 44, kNameWidth, kNameField, kNameField}, name);
  mouse_show();
  window.close();
  if (code == keys::kEsc || trim_blanks(name).empty()) return "";
  return name;
}

// Adding a name already on file would take over that player's record when the picks are
// saved: the user is asked first. N, or Enter alone, keeps the old record.
const std::vector<MessageLine> kReplaceQuestion = {{21, 44, "Name Already On File"},
                                                   {22, 43, "New Picks Will Replace"},
                                                   {23, 43, "That Player's Old Ones"},
                                                   {24, 45, "Continue (Y/N)?"}};

bool name_on_file(const std::string& name) {
  auto records = read_players();
  if (!records) return false;
  const std::string wanted = trim_blanks(name);
  for (const auto& record : *records)
    if (trim_blanks(record.name) == wanted) return true;
  return false;
}

// MenuList 1..100 from the players file in file order, each name filled out to 21 cells.
void read_names_into(MenuList& menu) {
  menu.assign(kMaxPlayers + 1, "");
  std::vector<std::string> names = read_player_names(kMaxPlayers);
  for (size_t i = 0; i < names.size() && i < size_t(kMaxPlayers); ++i) {
    std::string name = names[i];
    if (name.size() < size_t(kNameWidth)) name.resize(kNameWidth, ' ');
    menu[i + 1] = name;
  }
}

// A file written by another hand may hold more records than the list can show: say so
// rather than leave the rest out without a word.
void report_players_not_listed() {
  size_t on_file = 0;
  scan_players([&](PlayerRecord&) {
    ++on_file;
    return true;
  });
  if (on_file <= size_t(kMaxPlayers)) return;
  const std::string count = std::to_string(on_file) + " Players On File";
  message_box(kRosterBox, {{21, 41 + int(27 - std::min<size_t>(count.size(), 27)) / 2, count},
                           {23, 42, "Only The First " + std::to_string(kMaxPlayers) + " Listed"},
                           {25, 44, "The Rest Stay On File"}});
}

// The select or delete list under its heading window; the chosen name (trimmed), nothing
// after Esc.
std::optional<std::string> choose_player(ScreenState& screens, const char* heading) {
  MenuList& menu = screens.menu;
  ColourScheme& colours = screens.colours;
  read_names_into(menu);
  report_players_not_listed();
  play_click();
  ScopedWindow window(kListHeadingArea, kListWindow);
  paint_rect(kListHeadingArea, kListWindow);
  print_line(20, 45, heading, kHeading);
  colours.menu_box_attr = kListWindow;
  colours.menu_item_attr = kHeading;
  locate(22, 40);
  int16_t& position = screens.memory.roster_list_position;
  const PopUpResult picked = pop_up_list(listed_lines(menu), position - 1, kNameWidth, 40, colours);
  position = int16_t(picked.line + 1);
  window.close();
  if (picked.cancelled || position < 1 || position > kMaxPlayers) return std::nullopt;
  return trim_blanks(menu[position]);
}

}  // namespace

void player_roster(Pool& pool, ScreenState& screens, CellBuffer& setup_save_buffer) {
  const BracketSlots& results = pool.results;
  PlayerBracket& player = screens.player;
  BoxMenu box(setup_column_items(4), {PressOutside::kEndsPoll, true});
  show_library_screen(screens.library, "PLAYER");
  box.open(1);

  // The round menu drew over everything: the set-up menu's saved rectangle is taken again
  // from a fresh main-menu screen before the roster is shown once more.
  auto run_picks = [&] {
    round_update(pool, screens, kPlayerMode);
    show_library_screen(screens.library, "MAINMENU");
    setup_save_buffer = save_area(kSetupMenuArea);
    show_library_screen(screens.library, "SETMENU");
    show_library_screen(screens.library, "PLAYER");
    box.repaint_current();
  };

  for (;;) {
    const int item = box.run();
    if (item == kAddItem) {
      if (!field_complete(results)) {
        message_box3("Please Enter Starting", "    Teams Before ", " Entering Any Players", 30);
        continue;
      }
      std::string name = enter_name();
      if (name.empty()) continue;
      if (name_on_file(name)) {
        if (!question_box(kRosterBox, kReplaceQuestion, "N")) continue;
      } else if (players_file_full_for(name)) {
        show_players_file_full();
        continue;
      }
      player.clear();
      player.player_name = name;
      player.team = results.team;
      run_picks();
    } else if (item == kSelectItem) {
      if (!players_exist()) {
        show_no_players("Input Players First", 45);
        continue;
      }
      auto name = choose_player(screens, "SELECT A PLAYER");
      if (!name) continue;
      load_player(*name, player);
      run_picks();
    } else if (item == kDeleteItem) {
      if (!players_exist()) {
        show_no_players("Cannot Delete Players", 44);
        continue;
      }
      auto name = choose_player(screens, "PLAYER TO DELETE");
      if (!name) continue;
      SaveStatus status = delete_player(*name);
      if (!status) {
        std::string why = status.message.substr(0, 27);
        const std::string kept = kept_file_line(status, "Players File Is Kept");
        message_box(kRosterBox, {{21, 44, "Player Was Not Deleted"},
                                 {23, 41 + int(27 - why.size()) / 2, why},
                                 {25, 41 + int(27 - kept.size()) / 2, kept}});
      }
      tell_version_not_kept(status, kRosterBox);
    } else if (item == kBackItem) {
      play_click();
      restore_area(kSetupMenuArea, setup_save_buffer);
      show_library_screen(screens.library, "SETMENU");
      // The set-up menu's item 2, highlighted as the roster found it.
      const Rect roster_box = setup_column_items(2)[1].box;
      paint_rect(roster_box, kSetupHighlight);
      return;
    }
  }
}

}  // namespace brackivo
