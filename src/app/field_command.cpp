// `brackivo field import FILE` and `brackivo field export`: the starting field from a
// spreadsheet file, saved as the field entry saves it, and the field on file as such a file.
#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "app/command_line.h"
#include "app/command_list.h"
#include "model/results_damage.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/input_file.h"
#include "platform/text_helpers.h"
#include "sheets/field_file.h"
#include "sheets/form_sheet.h"
#include "store/field_journal.h"
#include "store/own_teams.h"
#include "store/pool.h"
#include "store/ratings_file.h"
#include "store/region_names_file.h"

namespace brackivo {

namespace {

constexpr const char* kFieldHelp =
    "The starting field from a CSV file, or the field on file as one.\n"
    "\n"
    "The file: a header row naming Region, Seed and Team (any letter case, any order, other\n"
    "columns ignored), then a row a team: 4 regions x seeds 1 to 16, in any order. A team's\n"
    "name has at most 10 characters; a built-in name matches in any letter case, any other\n"
    "becomes one of the pool's own teams (see `brackivo teams`).\n"
    "\n"
    "Ratings: a column named Rating, when the file has one, gives the teams their ratings for\n"
    "the chances (see `brackivo odds`), points from -100 to 100, blank for a team without;\n"
    "they replace RATINGS.DAT with the field. Without it RATINGS.DAT stays, less the ratings\n"
    "of teams no longer in the field. Export writes the column when the pool has ratings.\n"
    "\n"
    "Regions: the first two regions the file names meet in one national semi-final, the\n"
    "other two in the other. The first takes the bracket's EAST, the region it meets SOUTH,\n"
    "the third WEST and the fourth MID, so that the bracket's final four pairs them as the\n"
    "tournament does. A file naming South, West, East, Midwest in that order puts South in\n"
    "EAST, West in SOUTH, East in WEST and Midwest in MID: SEMI South-West and SEMI\n"
    "East-Midwest. The real names are kept in REGIONS.DAT and shown wherever a region is\n"
    "named.";

// The ratings as RATINGS.DAT writes them, to tell a change from none.
std::map<std::string, std::string> as_written(const std::map<std::string, double>& ratings) {
  std::map<std::string, std::string> written;
  for (const auto& [team, rating] : ratings)
    written[team] = rating_text(rating);
  return written;
}

std::string names_text(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + cp437_to_utf8(names[i]);
  return text;
}

// What the import does to RATINGS.DAT: the file's Rating column replaces it; without one, the
// ratings on file stay, less those of teams no longer in the field, which is what keeps the
// ratings naming the field as `odds import` does.
struct RatingsChange {
  std::optional<std::map<std::string, double>> save;  // nullopt: the file stays as it is
  std::vector<std::string> dropped;                   // the teams whose ratings went
  std::string refusal;                                // set when nothing may be written
};

RatingsChange ratings_change(const FieldPlan& plan) {
  RatingsChange change;
  std::map<std::string, double> on_file;
  const CheckedRead read = read_ratings(on_file);
  if (plan.ratings) {
    // A ratings file that does not read is never replaced unseen (as `odds import` refuses).
    if (!read.problem.empty()) {
      change.refusal = read.problem + "; nothing was written";
    } else if (as_written(*plan.ratings) != as_written(on_file)) {
      change.save = plan.ratings;
    }
    return change;
  }
  // Without the column a file that does not read is left to `standings` and `odds` to say.
  if (!read.problem.empty() || on_file.empty()) return change;
  std::set<std::string> field;
  for (size_t m = 1; m < plan.field.size(); ++m)
    field.insert(upper_case(plan.field[m]));
  std::map<std::string, double> kept;
  for (const auto& [team, rating] : on_file) {
    if (field.count(upper_case(team)))
      kept[team] = rating;
    else
      change.dropped.push_back(team);
  }
  if (!change.dropped.empty()) change.save = std::move(kept);
  return change;
}

void say_ratings(const FieldPlan& plan, const RatingsChange& change) {
  if (plan.ratings) {
    size_t unrated = 0;
    for (size_t m = 1; m < plan.field.size(); ++m)
      if (!plan.ratings->count(plan.field[m])) ++unrated;
    const size_t rated = plan.ratings->size();
    tell("field", std::string(kRatingsFile) + (change.save ? " is saved with" : " holds") +
                      " the ratings of " + std::to_string(rated) +
                      (rated == 1 ? " team" : " teams") + (change.save ? "" : " already") +
                      (unrated == 0 ? std::string()
                                    : "; " + std::to_string(unrated) +
                                          (unrated == 1 ? " team has" : " teams have") +
                                          " none (rated as the average of the others)"));
    return;
  }
  if (change.dropped.empty()) return;
  if (change.save->empty()) {
    tell("field", std::string(kRatingsFile) +
                      " is removed: none of the teams it rated is in the field (the chances "
                      "come from the seeds until `brackivo odds import` rates them)");
    return;
  }
  // The first few by name, as the results left behind are.
  constexpr size_t kNamed = 8;
  std::vector<std::string> named(
      change.dropped.begin(),
      change.dropped.begin() + long(std::min(kNamed, change.dropped.size())));
  if (change.dropped.size() > kNamed)
    named.push_back(std::to_string(change.dropped.size() - kNamed) + " more");
  const bool one = change.dropped.size() == 1;
  const size_t kept = change.save->size();
  tell("field", std::string(kRatingsFile) + ": the " + (one ? "rating of " : "ratings of ") +
                    names_text(named) + ", no longer in the field, " + (one ? "is" : "are") +
                    " dropped; " +
                    (kept == 1 ? std::string("the other one stays")
                               : "the other " + std::to_string(kept) + " stay"));
}

std::string region_list(const RegionNames& names) {
  std::string text;
  for (int r : kFileRegionOrder) {
    if (!text.empty()) text += ", ";
    text += region_name(names, r);
    if (names.on_file()) text += std::string(" (") + kRegionNames[r] + ")";
  }
  return text;
}

// Any game's winner, or anything a hand-edited file holds where no game stands.
bool holds_later_results(const BracketSlots& results) {
  auto any_held = [](const auto& values) {
    for (const std::string& v : values)
      if (!is_missing(trim_blanks(v))) return true;
    return false;
  };
  const UnfilledValues& unfilled = results.unfilled;
  return any_held(results.winner) || any_held(unfilled.beside_regional_final) ||
         any_held(unfilled.semi_final_row) || any_held(unfilled.final_row);
}

// Names the recorded results that the new field leaves naming a team no longer in its game
// (the first few; `standings` says them all).
void say_results_left_behind(const BracketSlots& results, const RegionNames& names) {
  constexpr size_t kShown = 8;
  const std::vector<ResultsDamage> damage = find_results_damage(results);
  if (damage.empty()) return;
  std::vector<std::string> shown;
  for (size_t i = 0; i < damage.size() && i < kShown; ++i)
    shown.push_back(cp437_to_utf8(game_label(*game_at(damage[i].place), names)) + ": " +
                    cp437_to_utf8(damage[i].what));
  if (damage.size() > kShown)
    shown.push_back("and " + std::to_string(damage.size() - kShown) +
                    " more (brackivo standings lists them)");
  tell("field",
       std::to_string(damage.size()) +
           (damage.size() == 1 ? " result names a team" : " results name teams") +
           " no longer in their games; enter them again:",
       shown);
}

int run_import(const std::string& path) {
  InputFile input = read_input_file(path, kFormFileLimit, kFormFileLimitText);
  if (!input.error.empty()) return command_failure("field", input.error);
  auto lock = take_pool_lock("field");
  if (!lock) return 1;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (!reading.problem.empty())
    return command_failure("field", reading.problem + "; nothing was written");

  FieldPlan plan = plan_field(input.bytes, pool.catalogue, pool.own_teams);
  for (const std::string& note : plan.notes)
    tell("field", path + ": " + note);
  if (!plan.refusal.empty()) return command_failure("field", path + ": " + plan.refusal);
  if (!plan.problems.empty()) return problems_failure("field", path, plan.problems);
  std::vector<std::string> own = pool.own_teams;
  for (const AddedTeam& added : plan.added)
    own.push_back(added.name);
  if (own.size() > size_t(kMaxOwnTeams))
    return command_failure("field", "the pool would have " + std::to_string(own.size()) +
                                        " teams of its own; it keeps at most " +
                                        std::to_string(kMaxOwnTeams) + "; nothing was written");

  // Up to four files that must agree, changed together: a journal of what they hold comes
  // first, so that a crash or a kill at any moment leaves the pool reading as the set before
  // (until the next writer puts it back) or, once the journal is gone, the new set.
  std::vector<JointSave> changes;
  if (!plan.added.empty()) changes.push_back({kOwnTeamsFile, [&] { return save_own_teams(own); }});
  if (!(plan.regions.real == pool.regions.real))
    changes.push_back({kRegionNamesFile, [&] { return save_region_names(plan.regions); }});
  const bool later = holds_later_results(pool.results);
  place_field(plan.field, pool.results);
  changes.push_back({kResultsFile, [&] { return save_results(pool.results); }});
  const RatingsChange ratings = ratings_change(plan);
  if (!ratings.refusal.empty()) return command_failure("field", ratings.refusal);
  if (ratings.save) changes.push_back({kRatingsFile, [&] { return save_ratings(*ratings.save); }});
  const JointOutcome outcome = save_jointly(changes);
  if (!outcome) return command_failure("field", outcome.failure);
  for (const auto& [file, status] : outcome.saved)
    tell_version_not_kept("field", file, status);

  tell("field", "the field of " + path + " is saved in " + kResultsFile + ": " +
                    cp437_to_utf8(region_list(plan.regions)));
  if (!plan.added.empty()) {
    std::vector<std::string> names;
    for (const AddedTeam& added : plan.added)
      names.push_back(cp437_to_utf8(added.name) +
                      (added.near.empty()
                           ? ""
                           : "    (row " + std::to_string(added.row) +
                                 "; did you mean the built-in \"" + cp437_to_utf8(added.near) +
                                 "\"? " + added.why + ")"));
    tell("field",
         std::to_string(plan.added.size()) +
             (plan.added.size() == 1 ? " team is new" : " teams are new") +
             " (added to the pool's own teams in " + kOwnTeamsFile + "):",
         names);
  }
  say_ratings(plan, ratings);
  if (later) {
    tell("field", "the results entered after the first round stay as they were");
    say_results_left_behind(pool.results, plan.regions);
  }
  if (players_exist()) tell("field", "the players on file keep the field they were entered on");
  return 0;
}

int run_export() {
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (!reading.problem.empty()) return command_failure("field", reading.problem);
  if (!reading.results_found)
    return command_failure("field", std::string("no ") + kResultsFile + " in this folder");
  // The ratings go with the field when the pool has them; a file that does not read is said,
  // never left out unseen.
  std::map<std::string, double> ratings;
  if (CheckedRead read = read_ratings(ratings); !read.problem.empty())
    return command_failure("field", read.problem);
  std::cout << field_csv(pool.results, pool.regions, ratings) << std::flush;
  int empty = 0;
  for (const std::string& team : pool.results.team)
    if (is_missing(trim_blanks(team))) ++empty;
  if (empty)
    tell("field", std::to_string(empty) + (empty == 1 ? " place" : " places") +
                      " of the field hold no team and are left out");
  return std::cout ? 0 : command_failure("field", "cannot write the standard output");
}

}  // namespace

int run_field_command(int argc, char** argv) {
  CLI::App app{kFieldHelp, "brackivo field"};
  app.require_subcommand(1);
  std::string path;
  CLI::App* import =
      app.add_subcommand("import", "saves the field of FILE as the set-up screen saves it");
  import->footer(
      "PIKRATMS.DAT is written as the set-up screen's save writes it (the 64 first-round\n"
      "places replaced, the results already entered kept as they are), REGIONS.DAT with the\n"
      "real region names, TEAMS.DAT with the teams the built-in list lacks (the command\n"
      "lists those, each beside a built-in name it is near), RATINGS.DAT with the Rating\n"
      "column's ratings, all of them or none. Every problem is listed as\n"
      "FILE:ROW: column LABEL: what is wrong, and then nothing is written.");
  import->add_option("FILE", path, "the field file (.csv, .txt, .xlsx or .ods; at most 4 MiB)")
      ->required();
  app.add_subcommand("export",
                     "Prints the field on file in the same form (import reads it back as it is).");
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  if (import->parsed()) return run_import(path);
  return run_export();
}

}  // namespace brackivo
