// `brackivo template`: the blank spreadsheet form for the field on file.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"

namespace brackivo {

int run_template_command(int argc, char** argv) {
  CLI::App app{
      "Prints a CSV form for the field in PIKRATMS.DAT: a header row (Name and the 63 games) "
      "and a row naming each first-round game's teams. Fill in a row per player and read it "
      "in with `brackivo import`. With the regions' real names on file (REGIONS.DAT, from "
      "`brackivo field import`) the games are labelled with them: South R1 G1, SEMI "
      "South-West.",
      "brackivo template"};
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (std::string why = field_problem(pool, reading); !why.empty())
    return command_failure("template", why);
  std::cout << kUtf8ByteOrderMark << template_csv(pool.results, pool.regions) << std::flush;
  return 0;
}

}  // namespace brackivo
