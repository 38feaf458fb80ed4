// `brackivo odds [import FILE]`: the teams' ratings that the outlook's chances come from,
// kept in RATINGS.DAT. Without a subcommand, lists them as a CSV file that import takes back.
#include <iostream>
#include <map>
#include <set>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "model/team_names.h"
#include "platform/cp437.h"
#include "platform/input_file.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/text_encoding.h"
#include "store/pool.h"
#include "store/ratings_file.h"

namespace brackivo {

namespace {

constexpr size_t kRatingsFileLimit = 1 << 20;

std::vector<std::string> field_team_names(const BracketSlots& results) {
  std::vector<std::string> teams;
  for (size_t t = 0; t < results.team.size(); ++t)
    if (std::string name = trim_blanks(results.team[t]); !name.empty()) teams.push_back(name);
  return teams;
}

bool blank_row(const CsvRow& row) {
  for (const std::string& cell : row)
    if (!trim_blanks(cell).empty()) return false;
  return true;
}

// The ratings of a CSV file of team and rating (a header row allowed), each team matched to
// one of the field; `refusals` gets every row that is wrong.
std::map<std::string, double> ratings_of(const std::string& path, const std::string& text,
                                         const TeamFinder& finder,
                                         std::vector<std::string>& refusals) {
  std::map<std::string, double> ratings;
  std::map<std::string, size_t> row_of;
  const CsvTable table = parse_csv(text, detect_separator(text));
  if (table.error) {
    refusals.push_back(path + " line " + std::to_string(table.error_row) + ": " + *table.error);
    return ratings;
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const CsvRow& row = table.rows[r];
    const std::string where = path + " line " + std::to_string(r + 1) + ": ";
    if (blank_row(row)) continue;
    const std::string typed = trim_blanks(row[0]);
    const std::string rating_cell = row.size() > 1 ? trim_blanks(row[1]) : "";
    if (r == 0 && upper_case(typed) == "TEAM" && !parse_rating(rating_cell)) continue;
    if (row.size() > 2 && !blank_row(CsvRow(row.begin() + 2, row.end()))) {
      refusals.push_back(where + "a line holds a team and its rating, nothing more");
      continue;
    }
    const std::optional<double> rating = parse_rating(rating_cell);
    if (!rating) {
      refusals.push_back(where + "\"" + rating_cell + "\" " + kNoRatingWhy);
      continue;
    }
    Cp437Text name = utf8_to_cp437(typed);
    if (!name.error.empty()) {
      refusals.push_back(where + "\"" + typed + "\": " + name.error);
      continue;
    }
    const std::optional<TeamMatch> match = finder.find(trim_blanks(name.bytes));
    if (!match) {
      std::string why = where + "\"" + typed + "\" is not a team of the field";
      if (auto hint = finder.hint(trim_blanks(name.bytes)))
        why += "; " + cp437_to_utf8(hint_words(*hint));
      refusals.push_back(why);
      continue;
    }
    if (auto earlier = row_of.find(match->team); earlier != row_of.end()) {
      refusals.push_back(where + "\"" + cp437_to_utf8(match->team) + "\" is rated on line " +
                         std::to_string(earlier->second) + " already");
      continue;
    }
    row_of[match->team] = r + 1;
    ratings[match->team] = *rating;
  }
  return ratings;
}

int list_ratings() {
  std::map<std::string, double> ratings;
  if (CheckedRead read = read_ratings(ratings); !read.problem.empty())
    return command_failure("odds", read.problem);
  std::string out;
  append_csv_row(out, {"Team", "Rating"});
  for (const auto& [team, rating] : ratings)
    append_csv_row(out, {cp437_to_utf8(team), rating_text(rating)});
  std::cout << out << std::flush;
  return std::cout ? 0 : command_failure("odds", "cannot write the standard output");
}

int import_ratings(const std::string& path) {
  InputFile input = read_input_file(path, kRatingsFileLimit, "a ratings file has at most 1 MiB");
  if (!input.error.empty()) return command_failure("odds", input.error);
  DecodedText text = decode_text(input.bytes);
  if (!text.error.empty()) return command_failure("odds", path + ": " + text.error);
  auto lock = take_pool_lock("odds");
  if (!lock) return 1;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (std::string why = field_problem(pool, reading); !why.empty())
    return command_failure("odds", why);
  // A ratings file that does not read is never replaced unseen: restore or remove it first.
  std::map<std::string, double> on_file;
  if (CheckedRead read = read_ratings(on_file); !read.problem.empty())
    return command_failure("odds", read.problem + "; nothing was changed");
  std::vector<std::string> refusals;
  const std::map<std::string, double> ratings =
      ratings_of(path, text.utf8, TeamFinder(field_team_names(pool.results)), refusals);
  if (!refusals.empty()) return refusal_failure("odds", refusals, "nothing was written");
  if (ratings.empty()) {
    tell("odds", path + " holds no ratings; nothing was written");
    return 0;
  }
  SaveStatus status = save_ratings(ratings);
  if (auto failed = failed_single_save("odds", kRatingsFile, status)) return *failed;
  tell("odds",
       std::to_string(ratings.size()) + (ratings.size() == 1 ? " team" : " teams") + " rated");
  return 0;
}

}  // namespace

int run_odds_command(int argc, char** argv) {
  CLI::App app{
      "The teams' ratings, kept in RATINGS.DAT, from which brackivo standings takes the\n"
      "chances of the games still to play (without them, from the seeds). A rating is in\n"
      "points: the difference of two ratings is the margin expected between the teams.\n"
      "Without a subcommand, lists them as CSV (Team,Rating), which import takes back.",
      "brackivo odds"};
  app.require_subcommand(0, 1);
  std::string path;
  CLI::App* import_command = app.add_subcommand(
      "import",
      "replaces the ratings with those of FILE: a CSV file, one line a team of the field (any "
      "letter case or another of its names) and its rating, a header row allowed");
  import_command->add_option("FILE", path, "the CSV file")->required();
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  return import_command->parsed() ? import_ratings(path) : list_ratings();
}

}  // namespace brackivo
