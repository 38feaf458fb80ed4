#pragma once
// The pool: what the program holds of the pool folder and the built-in tables. The
// full-screen program makes one at start-up and hands it to every dialog, beside the
// screens' own state (bracket/screen_state.h); the command front ends load one without a
// terminal.

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/tournament.h"

namespace brackivo {

struct Pool {
  std::string library;              // the screen library every dialog shows its screens from
  TeamCatalogue catalogue;          // the team names the starting field is picked from
  BracketLayout layout;             // the screen row of every bracket place
  BracketSlots results;             // PIKRATMS.DAT: the starting field and the results
  std::string printer_line_suffix;  // from BRACKIVO.CNF: "\r\n" for LASERJET, else ""
  // PIKRAPLY.DAT as load_pool read it. The dialogs read the file afresh each time and leave
  // this alone.
  std::vector<PlayerRecord> players;
};

// The built-in catalogue and layout, nothing read from the folder.
Pool make_pool(const std::string& library);
// BRACKIVO.CNF and PIKRATMS.DAT of the pool folder (the current directory) into the pool,
// as the program reads them at start-up.
void load_settings_and_results(Pool& pool);
// For the command front ends: make_pool, the settings and the results, and the records of
// PIKRAPLY.DAT that read_players gives (the first 100; scan_players goes through every one
// in bounded memory). Reads only; never writes a file or touches the terminal.
Pool load_pool();

}  // namespace brackivo
