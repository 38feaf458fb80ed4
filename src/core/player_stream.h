#pragma once
// The players file read one record at a time, for the readers that look at every player
// in turn (the score calculation, the player lists) or at one player by its place: they
// hold one record at a time, however many the file has.

#include <functional>
#include <string>

#include "core/tournament.h"

namespace brackivo {

enum class PlayersRead {
  kNoFile,      // no players file, or one of 0 bytes: no record
  kRead,        // every record read (or the reading stopped when asked)
  kUnreadable,  // the file is there but could not be read to its end
};

// Reads PIKRAPLY.DAT record by record in file order, the name line into name and the 144
// values into bracket (each value less its outer blanks, as every reader of the file takes
// them; a record cut short keeps "" for the rest), and calls each(position) after every
// record, position 1 for the first. each returns false to stop the reading there.
PlayersRead read_players_in_turn(std::string& name, PlayerBracket& bracket,
                                 const std::function<bool(int position)>& each);

// The record at that place (1 = the first) into name and bracket; false, both left as
// they were, when the file holds no record there.
bool read_player_at(int position, std::string& name, PlayerBracket& bracket);

}  // namespace brackivo
