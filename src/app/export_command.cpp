// `brackivo export [--csv | --json]`: the players' picks as the import's form, or the whole
// pool (field, results, picks) as JSON. Reads only.
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/command_list.h"
#include "core/csv.h"
#include "core/data_files.h"
#include "core/pick_import.h"
#include "core/pool.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// The layout of `export --json`: raised when a field is renamed, removed or changes its
// meaning; fields added keep it.
constexpr int kExportLayoutVersion = 2;

nlohmann::json place_json(const GamePlace& p) {
  return nlohmann::json::array({p.region, p.slot, p.column});
}

// A trimmed value as UTF-8, null where the place holds nothing.
nlohmann::json team_json(const std::string& value) {
  std::string team = trim_blanks(value);
  if (team.empty()) return nullptr;
  return cp437_to_utf8(team);
}

nlohmann::json pool_json(const BracketSlots& results, const std::vector<PlayerRecord>& players) {
  nlohmann::json field = nlohmann::json::array();
  for_each_place([&](int r, int s, int c) {
    if (s <= 8) field.push_back({{"place", {r, s, c}}, {"team", team_json(results.at(r, s, c))}});
  });
  nlohmann::json decided = nlohmann::json::array();
  for (const Game& g : games()) {
    decided.push_back(
        {{"place", place_json(g.place)},
         {"round", g.round},
         {"label", g.label},
         {"teams",
          {team_json(value_at(results, g.feeders[0])), team_json(value_at(results, g.feeders[1]))}},
         {"winner", team_json(value_at(results, g.place))}});
  }
  nlohmann::json people = nlohmann::json::array();
  for (const PlayerRecord& player : players) {
    nlohmann::json picks = nlohmann::json::array();
    for (const Game& g : games())
      picks.push_back({{"place", place_json(g.place)},
                       {"round", g.round},
                       {"label", g.label},
                       {"pick", team_json(value_at(player.bracket, g.place))}});
    people.push_back({{"name", cp437_to_utf8(trim_blanks(player.name))}, {"picks", picks}});
  }
  return {{"version", kExportLayoutVersion},
          {"field", field},
          {"results", decided},
          {"players", people}};
}

}  // namespace

int run_export_command(int argc, char** argv) {
  CLI::App app{
      "Prints the players' picks as a CSV form that `brackivo import --replace` reads back "
      "(--csv, the default), or the field, the results and every player's picks as JSON "
      "(--json). Writes no file.",
      "brackivo export"};
  bool csv = false, json = false;
  auto* csv_flag = app.add_flag("--csv", csv, "the players' picks as CSV (the import's form)");
  app.add_flag("--json", json, "the field, the results and every player's picks as JSON")
      ->excludes(csv_flag);
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  const Pool pool = load_pool();
  if (pool.players.empty() && players_exist())
    return command_failure("export", std::string("cannot read ") + kPlayersFile);
  if (!json) {
    std::cout << players_csv(pool.results, pool.players) << std::flush;
    return 0;
  }
  if (!file_exists(kResultsFile))
    return command_failure("export", std::string("no ") + kResultsFile + " in this folder");
  std::cout << pool_json(pool.results, pool.players).dump(2) << "\n" << std::flush;
  return 0;
}

}  // namespace brackivo
