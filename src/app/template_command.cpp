// `brackivo template`: the blank spreadsheet form for the field on file.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"
#include "store/tiebreak_file.h"

namespace brackivo {

int run_template_command(int argc, char** argv) {
  CLI::App app{
      "Prints a CSV form for the field in PIKRATMS.DAT: a header row (Name and the 63 games) "
      "and a row naming each first-round game's teams. Fill in a row per player and read it "
      "in with `brackivo import`. With the regions' real names on file (REGIONS.DAT, from "
      "`brackivo field import`) the games are labelled with them: South R1 G1, SEMI "
      "South-West. A pool with a tie-breaker (TIEBREAK.DAT, see `brackivo tiebreak`) gets a "
      "Tie-breaker column after the games, for each player's guess of the final's total "
      "points.",
      "brackivo template"};
  bool tiebreak_column = false;
  app.add_flag("--tiebreak", tiebreak_column,
               "the Tie-breaker column also in a pool without a tie-breaker yet");
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (std::string why = field_problem(pool, reading); !why.empty())
    return command_failure("template", why);
  // A pool that has the tie-breaker's file uses one, whatever the file holds so far.
  Tiebreak tiebreak;
  if (read_tiebreak(tiebreak).result != ReadResult::kMissing) tiebreak_column = true;
  std::cout << kUtf8ByteOrderMark << template_csv(pool.results, pool.regions, tiebreak_column)
            << std::flush;
  return 0;
}

}  // namespace brackivo
