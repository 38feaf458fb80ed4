#include "sheets/field_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "model/team_names.h"
#include "model/team_rating.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/form_sheet.h"

namespace brackivo {

namespace {

std::string quoted(const std::string& cp437) {
  return "\"" + cp437_to_utf8(cp437) + "\"";
}

bool blank_cell(const std::string& cell) {
  return trim_blanks(cell).empty();
}

std::string listing(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

// The field entry's place 0..15 of a seed.
int place_of_seed(int seed) {
  for (int p = 0; p < 16; ++p)
    if (kSeedOrder[p] == seed) return p;
  return -1;
}

std::optional<int> parse_seed(const std::string& cell) {
  const std::string text = trim_blanks(cell);
  if (text.empty() || text.size() > 2) return std::nullopt;
  int seed = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seed = seed * 10 + (c - '0');
  }
  if (seed < 1 || seed > 16) return std::nullopt;
  return seed;
}

struct Columns {
  int region = -1, seed = -1, team = -1, rating = -1;  // rating: -1 when the file has none
};

// The three columns a field file must have, then the one it may have.
const char* const kColumnNames[4] = {"Region", "Seed", "Team", "Rating"};
constexpr int kNeededColumns = 3;

// Where the header row puts the columns; problems for any of the three it lacks and any
// column it names twice.
Columns read_header(const CsvRow& cells, std::vector<ImportProblem>& problems) {
  Columns columns;
  int* wanted[4] = {&columns.region, &columns.seed, &columns.team, &columns.rating};
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string name = upper_case(trim_blanks(cells[i]));
    for (int k = 0; k < 4; ++k) {
      if (name != upper_case(kColumnNames[k])) continue;
      if (*wanted[k] >= 0)
        problems.push_back({1, kColumnNames[k],
                            "named twice in the header row (columns " +
                                std::to_string(*wanted[k] + 1) + " and " + std::to_string(i + 1) +
                                ")"});
      else
        *wanted[k] = int(i);
    }
  }
  for (int k = 0; k < kNeededColumns; ++k)
    if (*wanted[k] < 0)
      problems.push_back({1, kColumnNames[k],
                          "missing from the header row (it names the columns Region, Seed and "
                          "Team)"});
  return columns;
}

struct Seeded {
  std::string team;
  int row = 0;
};

}  // namespace

FieldPlan plan_field(const std::string& file_bytes, const TeamCatalogue& catalogue,
                     const std::vector<std::string>& own_teams) {
  FieldPlan plan;
  auto& problems = plan.problems;
  FormSheet sheet = read_form_sheet(file_bytes);
  plan.notes = std::move(sheet.notes);
  if (!sheet.refusal.empty()) {
    plan.refusal = sheet.refusal;
    return plan;
  }
  const CsvTable& table = sheet.table;
  if (table.error) {
    problems.push_back({table.error_row, std::to_string(table.error_column + 1), *table.error});
    return plan;
  }
  if (table.rows.empty()) {
    problems.push_back(
        {1, "Region", "the file is empty; its first row names the columns Region, Seed and Team"});
    return plan;
  }
  const Columns columns = read_header(table.rows[0], problems);
  if (!problems.empty()) return plan;

  std::vector<std::string> regions;  // as the file first spells them, in its order
  std::vector<int> region_rows;
  std::map<std::pair<size_t, int>, Seeded> seeded;
  // The seeds some row names, right or wrong: a wrong row is blamed once, not its seed again.
  std::set<std::pair<size_t, int>> claimed;
  std::map<std::string, int> rows_of_teams;  // upper-cased name to its row
  const TeamFinder builtins(std::vector<std::string>(catalogue.begin() + 1, catalogue.end()));
  std::vector<std::string> all_teams(catalogue.begin() + 1, catalogue.end());
  all_teams.insert(all_teams.end(), own_teams.begin(), own_teams.end());
  const TeamFinder everyone(std::move(all_teams));
  std::set<std::string> read_as;  // the names said to be read as another team's, upper-cased
  std::map<std::string, double> ratings;  // by the field's spelling of the team
  auto cell = [](const CsvRow& cells, int column) {
    return size_t(column) < cells.size() ? cells[size_t(column)] : std::string();
  };
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const CsvRow& cells = table.rows[i];
    const int row = int(i) + 1;
    if (std::all_of(cells.begin(), cells.end(), blank_cell)) continue;
    auto problem = [&](const char* column, std::string message) {
      problems.push_back({row, column, std::move(message)});
    };
    auto text = [&](int column, const char* label) -> std::optional<std::string> {
      Cp437Text converted = utf8_to_cp437(cell(cells, column));
      if (!converted.error.empty()) {
        problem(label, converted.error);
        return std::nullopt;
      }
      return trim_blanks(converted.bytes);
    };

    std::optional<size_t> region;
    if (auto name = text(columns.region, "Region")) {
      if (std::string why = region_name_problem(*name); !why.empty()) {
        problem("Region", name->empty() ? why : quoted(*name) + ": " + why);
      } else {
        for (size_t k = 0; k < regions.size() && !region; ++k)
          if (upper_case(regions[k]) == upper_case(*name)) region = k;
        if (!region && regions.size() == size_t(kRegions)) {
          problem("Region", quoted(*name) + " would be a fifth region; the field has four (" +
                                listing(regions) + ")");
        } else if (!region) {
          region = regions.size();
          regions.push_back(*name);
          region_rows.push_back(row);
        }
      }
    }

    std::optional<int> seed = parse_seed(cell(cells, columns.seed));
    if (!seed)
      problem("Seed", blank_cell(cell(cells, columns.seed))
                          ? "no seed"
                          : quoted(trim_blanks(cell(cells, columns.seed))) +
                                " is not a seed: seeds are 1 to 16");

    std::optional<std::string> team = text(columns.team, "Team");
    if (team && !team->empty()) {
      // A built-in team by any of its names first, so that "UConn" is never a team of the
      // pool's own beside "Conn U"; then one of the pool's own.
      std::optional<TeamMatch> match = builtins.find(*team);
      if (!match) match = everyone.find(*team);
      if (match && match->rule != TeamMatchRule::spelling &&
          read_as.emplace(upper_case(*team)).second)
        plan.notes.push_back(cp437_to_utf8(reading_note(*team, *match)));
      if (match) team = match->team;
    }
    if (team && team->empty()) {
      problem("Team", "no team");
      team.reset();
    } else if (team && team->size() > size_t(kTeamNameWidth)) {
      std::string message = quoted(*team) + " " + own_team_problem(catalogue, *team);
      if (std::string near = near_builtin(catalogue, *team); !near.empty())
        message += " (the built-in list has " + quoted(near) + ")";
      problem("Team", message);
      team.reset();
    }
    std::optional<double> rating;
    if (columns.rating >= 0) {
      const std::string typed = trim_blanks(cell(cells, columns.rating));
      if (!typed.empty()) {
        rating = parse_rating(typed);
        if (!rating) problem("Rating", "\"" + typed + "\" " + kNoRatingWhy);
      }
    }
    if (region && seed) claimed.insert({*region, *seed});
    if (!region || !seed || !team) continue;

    const std::string key = upper_case(*team);
    auto [place, fresh_place] = seeded.emplace(std::make_pair(*region, *seed), Seeded{*team, row});
    if (!fresh_place) {
      const std::string where =
          "seed " + std::to_string(*seed) + " of " + cp437_to_utf8(regions[*region]);
      if (upper_case(place->second.team) == key)
        problem("Team", quoted(*team) + " is " + where + " on row " +
                            std::to_string(place->second.row) + " too");
      else
        problem("Team", where + " has two teams, " + quoted(place->second.team) + " (row " +
                            std::to_string(place->second.row) + ") and " + quoted(*team) +
                            ": enter the winner of the play-in game");
      continue;
    }
    auto [earlier, fresh_team] = rows_of_teams.emplace(key, row);
    if (!fresh_team) {
      problem("Team", quoted(*team) + " is on row " + std::to_string(earlier->second) + " too");
      seeded.erase(place);
      continue;
    }
    if (rating) ratings[*team] = *rating;
    if (!builtin_spelling(catalogue, *team) && !listed_spelling(own_teams, *team)) {
      if (std::string why = own_team_problem(catalogue, *team); !why.empty()) {
        problem("Team", quoted(*team) + " " + why);
        continue;
      }
      const std::optional<TeamHint> hint = builtins.hint(*team);
      plan.added.push_back({*team, hint ? hint->team : "", hint ? hint->why : "", row});
    }
  }

  const int last_row = int(table.rows.size());
  if (regions.size() < size_t(kRegions))
    problems.push_back({last_row, "Region",
                        regions.empty() ? std::string("no region has a team; the field has four")
                                        : "the file names " + std::to_string(regions.size()) +
                                              (regions.size() == 1 ? " region (" : " regions (") +
                                              listing(regions) + "); the field has four"});
  for (size_t k = 0; k < regions.size(); ++k) {
    std::vector<std::string> missing;
    for (int seed = 1; seed <= 16; ++seed)
      if (!claimed.count({k, seed})) missing.push_back(std::to_string(seed));
    if (!missing.empty())
      problems.push_back({region_rows[k], "Seed",
                          cp437_to_utf8(regions[k]) + " has no " +
                              (missing.size() == 1 ? "seed " : "seeds ") + listing(missing)});
  }
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ImportProblem& a, const ImportProblem& b) { return a.row < b.row; });
  if (!problems.empty()) return plan;

  bool own_names = true;
  for (size_t k = 0; k < regions.size(); ++k) {
    const int r = kFileRegionOrder[k];
    plan.regions.real[size_t(r)] = regions[k];
    own_names = own_names && regions[k] == kRegionNames[r];
  }
  // A file that names the bracket's own regions where they stand gives the pool no names.
  if (own_names) plan.regions = RegionNames();
  for (const auto& [where, entry] : seeded) {
    const int r = kFileRegionOrder[where.first];
    plan.field[size_t((r - 1) * 16 + place_of_seed(where.second) + 1)] = entry.team;
  }
  if (!ratings.empty()) plan.ratings = std::move(ratings);
  return plan;
}

std::string field_csv(const BracketSlots& results, const RegionNames& names,
                      const std::map<std::string, double>& ratings) {
  std::map<std::string, double> rating_of;  // by the upper-cased name
  for (const auto& [team, rating] : ratings)
    rating_of[upper_case(team)] = rating;
  std::string out;
  CsvRow header{"Region", "Seed", "Team"};
  if (!ratings.empty()) header.push_back("Rating");
  append_csv_row(out, header);
  for (int r : kFileRegionOrder) {
    for (int seed = 1; seed <= 16; ++seed) {
      const int p = place_of_seed(seed);
      const std::string team = trim_blanks(results.team[size_t((r - 1) * 16 + p)]);
      if (team.empty()) continue;
      CsvRow row{cp437_to_utf8(region_name(names, r)), std::to_string(seed), cp437_to_utf8(team)};
      if (!ratings.empty()) {
        const auto rated = rating_of.find(upper_case(team));
        row.push_back(rated == rating_of.end() ? "" : rating_text(rated->second));
      }
      append_csv_row(out, row);
    }
  }
  return out;
}

void place_field(const FieldList& field, BracketSlots& results) {
  for (size_t m = 1; m <= size_t(kFieldTeams); ++m) {
    const std::string& entry = m < field.size() ? field[m] : "";
    results.team[m - 1] = entry.empty() ? " " : entry;
  }
}

}  // namespace brackivo
