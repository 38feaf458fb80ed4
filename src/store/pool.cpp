#include "store/pool.h"

#include "model/team_catalogue.h"
#include "platform/dos_files.h"
#include "store/own_teams.h"
#include "store/region_names_file.h"

namespace brackivo {

Pool make_pool() {
  Pool pool;
  pool.catalogue = make_team_catalogue();
  return pool;
}

void load_settings_and_results(Pool& pool) {
  pool.folder = file_layer().pool_folder;
  pool.printer_line_suffix = load_configuration();
  load_results(pool.results);
  pool.regions = load_region_names();
  pool.own_teams = load_own_teams();
}

std::string side_files_problem(Pool& pool) {
  if (CheckedRead read = read_configuration_checked(pool.printer_line_suffix, &pool.title);
      !read.problem.empty())
    return read.problem;
  if (CheckedRead read = read_region_names(pool.regions); !read.problem.empty())
    return read.problem;
  if (CheckedRead read = read_own_teams(pool.own_teams); !read.problem.empty()) return read.problem;
  return {};
}

PoolReading load_pool(Pool& pool, bool with_players) {
  pool = make_pool();
  pool.folder = file_layer().pool_folder;
  const std::string side_problem = side_files_problem(pool);
  PoolReading reading;
  CheckedRead results = read_results_checked(pool.results);
  reading.results_found = results.result != ReadResult::kMissing;
  reading.problem = results.problem.empty() ? side_problem : results.problem;
  // A command that rewrites the results checks that it replaces the file read here.
  if (results.result != ReadResult::kUnreadable) remember_file(kResultsFile, results.identity);
  if (!reading.problem.empty() || !reading.results_found || !with_players) return reading;
  CheckedRead players = scan_players_checked([&](PlayerRecord& record) {
    pool.players.push_back(std::move(record));
    return true;
  });
  // A command that writes checks that the file it replaces is still the one read here.
  if (players.result != ReadResult::kUnreadable) remember_file(kPlayersFile, players.identity);
  reading.players_found = players.result != ReadResult::kMissing;
  reading.problem = players.problem;
  if (!reading.problem.empty()) pool.players.clear();
  return reading;
}

}  // namespace brackivo
