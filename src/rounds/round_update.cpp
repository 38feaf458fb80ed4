// The round menu (screen UPDATE): six rounds and a leave item over one bracket, the results
// table or a player's bracket. The round rules decide whether a round may be entered and
// what entering it again clears; the regional rounds go on to the region chooser, the last
// two to the final-four screens.
#include "rounds/round_update.h"

#include <cstdint>
#include <vector>

#include "bracket/bracket_painters.h"
#include "bracket/region_labels.h"
#include "model/round_rules.h"
#include "rounds/bracket_owner.h"
#include "rounds/final_four.h"
#include "rounds/region_chooser.h"
#include "ui/box_menu.h"
#include "ui/message_box.h"
#include "ui/screen_library.h"

namespace brackivo {

namespace {

constexpr int kLeaveItem = 7;

struct RoundEntry {
  const char* name;    // handed to the region chooser
  const char* screen;  // the round's bracket form
  int last_slot;       // drawn on it
};

constexpr RoundEntry kRoundEntries[7] = {
    {"", "", 0},
    {"FIRST", "NCAA2", 12},
    {"SECOND", "NCAA3", 14},
    {"REGION", "NCAA4", 15},
    {"RECHAMP", "NCAA5", 16},
    {"", "NCAA6", 16},
    {"", "NCAA7", 16},
};

// The mouse areas lie one column right of the boxes' insides and, but for item 5, take in
// the box's bottom row.
std::vector<BoxItem> update_items() {
  return {
      {{2, 30, 6, 53}, {3, 32, 6, 53}},     {{9, 30, 13, 53}, {10, 32, 13, 53}},
      {{16, 30, 20, 53}, {17, 32, 20, 53}}, {{23, 30, 27, 53}, {24, 32, 27, 53}},
      {{30, 30, 34, 53}, {31, 32, 33, 53}}, {{37, 30, 41, 53}, {38, 32, 41, 53}},
      {{44, 30, 48, 53}, {45, 32, 48, 53}},
  };
}

void show_incomplete(int item) {
  if (item == 1)
    message_box3("Please Enter Starting", "    Teams Before ", " Entering This Round!", 30);
  else
    message_box3("Preceeding Rounds Need", " To Be Entered Before", " Entering This Round!", 30);
}

// The warning before a round that later rounds depend on is entered again. Enter alone
// keeps the starting "Y".
const std::vector<MessageLine> kAlterationQuestion = {{21, 30, "Altering This Round"},
                                                      {22, 28, "Will Require Re-Entering"},
                                                      {23, 30, "All Following Rounds"},
                                                      {24, 31, "Continue (Y/N)?"}};

}  // namespace

void round_update(Pool& pool, ScreenState& screens, int mode) {
  Bracket& bracket = round_bracket(pool, screens, mode);
  BoxMenu menu(update_items(), {PressOutside::kEndsPoll, false});
  auto show_menu = [&] {
    show_library_screen(screens.library, "UPDATE");
    show_bracket_owner_on_menu(bracket, mode);
  };
  show_menu();
  menu.open(1);

  for (;;) {
    const int item = menu.run();
    if (item == kLeaveItem) break;
    const int round = item;
    if (!round_is_complete(bracket, round)) {
      show_incomplete(item);
      continue;
    }
    if (round <= 5 && later_rounds_hold_winners(bracket, round)) {
      if (!question_box(kUsualBox, kAlterationQuestion, "Y")) continue;
      clear_later_rounds(bracket, round);
    }
    const RoundEntry& entry = kRoundEntries[round];
    if (round <= 4) {
      play_click();
      show_library_screen(screens.library, entry.screen);
      draw_bracket(bracket, screens.layout, entry.last_slot);
      show_region_names_on_form(pool.regions);
      show_bracket_owner_on_form(bracket, mode);
      choose_region(pool, screens, entry.name, mode);
    } else if (round == 5) {
      pick_national_semi_finals(pool, screens, mode);
    } else {
      pick_championship(pool, screens, mode);
    }
    show_menu();
    menu.repaint_current();
  }
  play_click();
}

}  // namespace brackivo
