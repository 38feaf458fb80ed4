/*
 * Fills a Pool in steps: make_pool sets the built-in tables, load_settings_and_results adds what
 * the folder holds, and load_pool runs both before reading the players.
 */
#include "core/pool.h"

#include "core/bracket_layout.h"
#include "core/own_teams.h"
#include "core/team_catalogue.h"

namespace brackivo {

Pool make_pool(const std::string& library) {
  Pool pool;
  pool.library = library;
  pool.catalogue = make_team_catalogue();
  pool.layout = make_bracket_layout();
  return pool;
}

void load_settings_and_results(Pool& pool) {
  pool.printer_line_suffix = load_configuration();
  load_results(pool.results);
  pool.regions = load_region_names();
  pool.own_teams = load_own_teams();
}

Pool load_pool() {
  Pool pool = make_pool("");
  load_settings_and_results(pool);
  // Without a result from read_players the list stays empty.
  if (auto records = read_players()) pool.players = std::move(*records);
  return pool;
}

}  // namespace brackivo
