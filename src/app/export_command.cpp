// `brackivo export [--csv | --json]`: the players' picks as the import's form, or the whole
// pool (field, results, picks) as JSON. Reads only.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/command_line.h"
#include "app/command_list.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"
#include "store/data_files.h"
#include "store/pool.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

// The layout of `export --json`: raised when a field is renamed, removed or changes its
// meaning; fields added keep it.
constexpr int kExportLayoutVersion = 3;

nlohmann::json place_json(const GamePlace& p) {
  return nlohmann::json::array({p.region, p.slot, p.column});
}

// A trimmed value as UTF-8, null where the place holds nothing.
nlohmann::json team_json(const std::string& value) {
  std::string team = trim_blanks(value);
  if (team.empty()) return nullptr;
  return cp437_to_utf8(team);
}

// The player's object; with "tiebreak", the guess or null, in a pool with a tie-breaker.
nlohmann::json player_json(const PlayerRecord& player, const RegionNames& names,
                           const Tiebreak* tiebreak) {
  nlohmann::json picks = nlohmann::json::array();
  for (const Game& g : games())
    picks.push_back({{"place", place_json(g.place)},
                     {"round", g.round},
                     {"label", cp437_to_utf8(game_label(g, names))},
                     {"pick", team_json(player.bracket.winner[size_t(g.index)])}});
  nlohmann::json json = {{"name", cp437_to_utf8(trim_blanks(player.name))}, {"picks", picks}};
  if (tiebreak) {
    const std::optional<int> guess = tiebreak->guess_of(player.name);
    json["tiebreak"] = guess ? nlohmann::json(*guess) : nlohmann::json(nullptr);
  }
  return json;
}

// Everything but the players, who go out one at a time into its "players" array.
nlohmann::json pool_json(const BracketSlots& results, const RegionNames& names,
                         const Tiebreak* tiebreak) {
  nlohmann::json regions = nlohmann::json::array();
  for (int r = 1; r <= kRegions; ++r)
    regions.push_back({{"region", r},
                       {"label", kRegionNames[r]},
                       {"name", cp437_to_utf8(region_name(names, r))}});
  nlohmann::json field = nlohmann::json::array();
  for (int team = 0; team < kFieldTeams; ++team)
    field.push_back(
        {{"place", place_json(team_place(team))}, {"team", team_json(results.team[size_t(team)])}});
  nlohmann::json decided = nlohmann::json::array();
  for (const Game& g : games()) {
    decided.push_back(
        {{"place", place_json(g.place)},
         {"round", g.round},
         {"label", cp437_to_utf8(game_label(g, names))},
         {"teams", {team_json(entrant(results, g, 0)), team_json(entrant(results, g, 1))}},
         {"winner", team_json(results.winner[size_t(g.index)])}});
  }
  nlohmann::json json = {{"version", kExportLayoutVersion},
                         {"regions", regions},
                         {"field", field},
                         {"results", decided},
                         {"players", nlohmann::json::array()}};
  if (tiebreak)
    json["final_total"] =
        tiebreak->final_total ? nlohmann::json(*tiebreak->final_total) : nlohmann::json(nullptr);
  return json;
}

// A players file of any size goes out as it is read, so that it is never held whole. It is
// read twice, both times at the speed of its bytes: once to check that all of it is whole
// records, so that nothing goes out of a file that turns out to be damaged, and once to write
// it. (Holding the form until the one reading had judged the whole file costs more than the
// second reading: the held form's memory is new to the process, page by page.)
CheckedRead check_players() {
  return check_players_file();
}

// The form (as players_csv makes it): its own rows (the header and the teams), then a row a
// player as each is read, handed on some 64 KiB at a time.
CheckedRead write_players_csv(const BracketSlots& field, const RegionNames& names,
                              const Tiebreak* tiebreak) {
  constexpr size_t kChunk = 64 * 1024;
  std::optional<GuessLookup> guesses;
  if (tiebreak) guesses.emplace(*tiebreak);
  std::cout << kUtf8ByteOrderMark;
  std::string text = template_csv(field, names, tiebreak != nullptr);
  text.reserve(kChunk + 4096);
  CheckedRead read = scan_player_picks([&](const PlayerPicks& record) {
    append_player_row(text, record.name, record.winner, guesses ? &*guesses : nullptr);
    if (text.size() < kChunk) return true;
    std::cout << text;
    text.clear();
    return bool(std::cout);
  });
  std::cout << text;
  return read;
}

// The JSON as dump(2) writes it, with each player dumped alone in the players' place.
CheckedRead write_pool_json(const BracketSlots& results, const RegionNames& names,
                            const Tiebreak* tiebreak) {
  const std::string whole = pool_json(results, names, tiebreak).dump(2);
  const std::string empty = "\"players\": []";
  const size_t at = whole.find(empty);
  std::cout << whole.substr(0, at + empty.size() - 1);
  bool any = false;
  CheckedRead read = scan_players_checked([&](PlayerRecord& record) {
    std::string text = player_json(record, names, tiebreak).dump(2);
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 5))
      text.replace(i, 1, "\n    ");
    std::cout << (any ? ",\n    " : "\n    ") << text;
    any = true;
    return bool(std::cout);
  });
  std::cout << (any ? "\n  ]" : "]") << whole.substr(at + empty.size()) << "\n";
  return read;
}

}  // namespace

int run_export_command(int argc, char** argv) {
  CLI::App app{
      "Prints the players' picks as a CSV form that `brackivo import --replace` reads back "
      "(--csv, the default), or the field, the results and every player's picks as JSON "
      "(--json); in a pool with a tie-breaker, each player's guess too (the form's "
      "Tie-breaker column, the JSON's tiebreak and final_total). Writes no file.",
      "brackivo export"};
  bool csv = false, json = false;
  auto* csv_flag = app.add_flag("--csv", csv, "the players' picks as CSV (the import's form)");
  app.add_flag("--json", json, "the field, the results and every player's picks as JSON")
      ->excludes(csv_flag);
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (!reading.problem.empty()) return command_failure("export", reading.problem);
  if (json && !reading.results_found)
    return command_failure("export", std::string("no ") + kResultsFile + " in this folder");
  const CheckedRead checked = check_players();
  if (!checked.problem.empty()) return command_failure("export", checked.problem);
  // A pool with a tie-breaker gives each player's guess too.
  Tiebreak tiebreak;
  const CheckedRead tiebreak_read = read_tiebreak(tiebreak);
  if (!tiebreak_read.problem.empty()) return command_failure("export", tiebreak_read.problem);
  const Tiebreak* guesses = tiebreak_read.result == ReadResult::kRead ? &tiebreak : nullptr;
  const CheckedRead written = json ? write_pool_json(pool.results, pool.regions, guesses)
                                   : write_players_csv(pool.results, pool.regions, guesses);
  std::cout << std::flush;
  if (!written.problem.empty() || written.identity != checked.identity)
    return command_failure("export", std::string(kPlayersFile) +
                                         " was replaced while it was read; run the export again");
  return std::cout ? 0 : command_failure("export", "cannot write the standard output");
}

}  // namespace brackivo
