#pragma once
// The pool: what the program holds of the pool folder and the built-in team catalogue. The
// full-screen program makes one at start-up and hands it to every dialog, beside the
// screens' own state (bracket/screen_state.h); the command front ends load one without a
// terminal.

#include <cstdint>
#include <string>
#include <vector>

#include "model/region_names.h"
#include "model/tournament.h"
#include "store/data_files.h"

namespace brackivo {

struct Pool {
  // The pool folder its files were read from ("" for the folder the program was started in):
  // the file layer's pool folder (platform/file_layer.h), which every read and save uses.
  std::string folder;
  TeamCatalogue catalogue;             // the team names the starting field is picked from
  BracketSlots results;                // PIKRATMS.DAT: the starting field and the results
  RegionNames regions;                 // REGIONS.DAT: the regions' real names, if any
  std::vector<std::string> own_teams;  // TEAMS.DAT: team names beyond the catalogue
  std::string printer_line_suffix;     // from BRACKIVO.CNF: "\r\n" for LASERJET, else ""
  std::string title;                   // from BRACKIVO.CNF's TITLE= line, "" without one
  // Every record of PIKRAPLY.DAT as load_pool read it. The dialogs read the file afresh
  // each time and leave this alone.
  std::vector<PlayerRecord> players;
};

// The built-in catalogue, nothing read from the folder.
Pool make_pool();
// BRACKIVO.CNF, PIKRATMS.DAT, REGIONS.DAT and TEAMS.DAT of the pool folder into the pool,
// as the program reads them at start-up.
void load_settings_and_results(Pool& pool);
// What load_pool found: which files are there, and the first thing wrong with them that
// keeps a command from using them ("" when nothing is), naming the file and the line.
struct PoolReading {
  bool results_found = false;
  bool players_found = false;
  std::string problem;
};
// What keeps the settings, the region names or the pool's own teams from being read into the
// pool (a file that cannot be read, a line of the wrong shape), "" when nothing does. The
// full-screen program does not start on such a pool; load_pool says it as its problem.
std::string side_files_problem(Pool& pool);
// For the command front ends: make_pool, the settings, the region names, the own teams, the
// results and, `with_players` and
// the results there, every record of PIKRAPLY.DAT, each file checked for its kind's shape (144
// lines of results, whole records of 145 lines). Reads only; never writes a file or touches the
// terminal. A command that needs no player in memory scans them itself
// (scan_players_checked).
PoolReading load_pool(Pool& pool, bool with_players = true);

}  // namespace brackivo
