#pragma once
// A player's picks as the entry pages hold them: one team a game (UTF-8, "" for none), in
// the game table's order, and what the browser sends back of them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/region_names.h"
#include "model/tournament.h"

namespace brackivo {

using Picks = std::vector<std::string>;  // kGames entries

// The picks a player's bracket holds.
Picks picks_of(const PlayerBracket& bracket);
// The two teams that meet in the game on these picks (UTF-8; "" where an earlier game has
// no pick yet).
std::array<std::string, 2> teams_of(const BracketSlots& field, const Picks& picks, int game);
// The picks with every pick that is not one of its game's two teams cleared, earliest round
// first, so that changing an early pick clears the later picks it breaks.
Picks consistent_picks(const BracketSlots& field, Picks picks);
// How many games have no pick.
int missing_picks(const Picks& picks);

// The fields of a submitted form, name to value (the last of a name wins). A form of the
// entry pages names a game's pick g0 .. g62.
using FormFields = std::map<std::string, std::string>;
// The picks the form sends, over the given ones: a field gN for a game 0..62 sets that
// game's pick (an empty value clears it). Anything else is left alone.
Picks picks_from_form(const FormFields& form, Picks picks);
// The form's field name of a game.
std::string pick_field(int game);

// The tie-breaker's guess as typed: a whole number of points from 0 to 999, blanks around it
// allowed; nullopt for anything else (an empty text too).
std::optional<int> guess_points(const std::string& text);

// The one-row spreadsheet form (its header, then the player's row) that the import would
// read for this player and these picks, in UTF-8.
std::string entry_form_csv(const BracketSlots& field, const RegionNames& names,
                           const std::string& name_utf8, const Picks& picks);

}  // namespace brackivo
