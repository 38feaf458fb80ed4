#pragma once
#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"
#include "ui/attribute.h"
#include "ui/box_menu.h"

namespace brackivo {
// Main-menu item 3: score, rank and list the players; a chosen line shows the player's sheet.
// Back on MAINMENU, the main menu's highlight rectangle is painted again.
void calculate_scores(Pool& pool, ScreenState& screens, const Rect& main_menu_highlight);
// MSHEET with the picks of the player at that place of the players file, the correct
// ones marked, when the record there is the named player's; false, nothing shown and the
// bracket left as it was, when it is not (the file changed meanwhile).
bool show_player_sheet(Pool& pool, ScreenState& screens, int position, const std::string& name);

// The player lists of the score list and the print menu: 28 cells wide, each line padded
// with blanks to that width.
inline constexpr int kPlayerListWidth = 28;
inline constexpr Attribute kPlayerListFrame = on(Colour::kWhite, Colour::kGreen);
inline constexpr Attribute kPlayerListLines = on(Colour::kBlack, Colour::kGreen);
std::string pad_to_list_width(std::string line);
// The place in the list of the choice a player list ended on; the first one when the choice
// is out of range.
int chosen_list_place(const MenuList& menu, int16_t choice);
// The message that the players file holds more players than a list can show; `left_off`
// says which ones the list leaves out.
void report_players_not_listed(size_t players, const std::string& left_off);
}  // namespace brackivo
