#pragma once
// Saving a bracket from the round screens: the results table to PIKRATMS.DAT in results
// mode, the player's record to PIKRAPLY.DAT in player mode. A save that cannot be made is
// reported in a message box; the bracket stays in memory and the older file as it was.

#include "model/tournament.h"

namespace brackivo {

// Returns whether the file was written.
bool save_bracket(Bracket& bracket, int mode);

// True when one more record of this player would exceed the players the file may hold:
// the player is not on file and the file already holds kMaxPlayers records.
bool players_file_full_for(const std::string& name);

// The message box that refuses a player because the players file is full.
void show_players_file_full();

}  // namespace brackivo
