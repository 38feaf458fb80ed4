#pragma once
// Whose bracket the round screens are filling. The menus, forms and savers are the same for
// the real results and for a player's picks, so the screens say which one is open.

#include <string>

#include "model/tournament.h"

namespace brackivo {

// "REAL RESULTS" in results mode; the player's name, without its outer blanks, in player
// mode.
std::string bracket_owner(const Bracket& bracket, int mode);

// On the round menu, under its BRACKET heading in the left-hand column.
void show_bracket_owner_on_menu(const Bracket& bracket, int mode);

// On a round's bracket form, centred under the round's title (row 4, columns 24-57, which
// no bracket place, line or pop-up uses).
void show_bracket_owner_on_form(const Bracket& bracket, int mode);

}  // namespace brackivo
