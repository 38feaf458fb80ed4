#include "core/pick_import.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/csv.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

std::string quoted(const std::string& cp437) {
  return "\"" + cp437_to_utf8(cp437) + "\"";
}

std::string column_label(size_t index) {
  if (index == 0) return "Name";
  if (index <= size_t(kGames)) return games()[index - 1].label;
  return std::to_string(index + 1);
}

bool blank_cell(const std::string& cell) {
  return trim_blanks(cell).empty();
}

size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Checks one player's row; what it finds goes into the problems.
class RowChecker {
 public:
  RowChecker(const BracketSlots& field, int row, std::vector<ImportProblem>& problems)
      : field_(field), row_(row), problems_(problems) {
    for_each_place([&](int r, int s, int c) {
      if (s <= 8) teams_.push_back(field.at(r, s, c));
    });
  }

  // The code page 437 text of a cell, outer blanks removed; nullopt after a problem.
  std::optional<std::string> text(const std::string& cell, const std::string& column) {
    Cp437Text converted = utf8_to_cp437(cell);
    if (!converted.error.empty()) {
      problem(column, converted.error);
      return std::nullopt;
    }
    return trim_blanks(converted.bytes);
  }

  // Every game's pick, "" for none; `known[g]` false where the pick was wrong, so that the
  // games it feeds are not blamed for it.
  std::vector<std::string> picks(const CsvRow& cells) {
    std::vector<std::string> picks(kGames);
    std::vector<bool> known(kGames, true);
    PlayerBracket chosen;
    const auto& columns = games();
    for (int g = 0; g < kGames; ++g) {
      const Game& game = columns[size_t(g)];
      const std::string cell = size_t(g) + 1 < cells.size() ? cells[size_t(g) + 1] : "";
      std::optional<std::string> wanted = text(cell, game.label);
      if (!wanted) {
        known[size_t(g)] = false;
        continue;
      }
      if (wanted->empty()) continue;
      std::optional<std::string> team = check_pick(game, *wanted, chosen, known);
      if (!team) {
        known[size_t(g)] = false;
        continue;
      }
      picks[size_t(g)] = *team;
      chosen.at(game.place.region, game.place.slot, game.place.column) = *team;
    }
    return picks;
  }

  void problem(const std::string& column, std::string message) {
    problems_.push_back({row_, column, std::move(message)});
  }

 private:
  bool feeder_known(const GamePlace& place, const std::vector<bool>& known) const {
    const auto& columns = games();
    for (size_t g = 0; g < columns.size(); ++g)
      if (columns[g].place == place) return known[g];
    return true;
  }

  std::optional<std::string> check_pick(const Game& game, const std::string& wanted,
                                        const PlayerBracket& chosen,
                                        const std::vector<bool>& known) {
    std::array<std::string, 2> playing;
    for (int k = 0; k < 2; ++k)
      playing[size_t(k)] = value_at(game.round == 1 ? field_ : chosen, game.feeders[size_t(k)]);
    auto team = find_team(wanted);
    if (!team) {
      problem(game.label, "no team " + quoted(wanted) + " in the field; the nearest is " +
                              quoted(nearest_team(wanted, playing)));
      return std::nullopt;
    }
    if (game.round == 1) {
      if (*team == playing[0] || *team == playing[1]) return team;
      problem(game.label, quoted(*team) + " does not play in this game (" +
                              cp437_to_utf8(playing[0]) + " v " + cp437_to_utf8(playing[1]) + ")");
      return std::nullopt;
    }
    std::vector<std::string> unpicked;
    bool unknown = false;
    for (int k = 0; k < 2; ++k) {
      const GamePlace& feeder = game.feeders[size_t(k)];
      if (!feeder_known(feeder, known))
        unknown = true;
      else if (playing[size_t(k)].empty())
        unpicked.push_back(game_at(feeder)->label);
    }
    // A feeding pick that was wrong has been reported; its games are not judged twice.
    if (unknown) return std::nullopt;
    if (!unpicked.empty()) {
      std::string which = unpicked[0];
      if (unpicked.size() == 2) which += " and " + unpicked[1];
      problem(game.label, "needs a pick for " + which + " first");
      return std::nullopt;
    }
    if (*team == playing[0] || *team == playing[1]) return team;
    problem(game.label, quoted(*team) + " is not this player's pick for " +
                            game_at(game.feeders[0])->label + " (" + cp437_to_utf8(playing[0]) +
                            ") or " + game_at(game.feeders[1])->label + " (" +
                            cp437_to_utf8(playing[1]) + ")");
    return std::nullopt;
  }

  // The field's spelling of a team written with any letter case.
  std::optional<std::string> find_team(const std::string& wanted) const {
    const std::string key = upper_case(wanted);
    for (const std::string& team : teams_)
      if (upper_case(team) == key) return team;
    return std::nullopt;
  }

  // The team of the field nearest the text; on a tie the game's own teams come first.
  std::string nearest_team(const std::string& wanted,
                           const std::array<std::string, 2>& playing) const {
    const std::string key = upper_case(wanted);
    std::string best;
    size_t best_distance = std::string::npos;
    auto consider = [&](const std::string& team) {
      if (team.empty()) return;
      size_t d = edit_distance(key, upper_case(team));
      if (d < best_distance) {
        best_distance = d;
        best = team;
      }
    };
    consider(playing[0]);
    consider(playing[1]);
    for (const std::string& team : teams_)
      consider(team);
    return best;
  }

  const BracketSlots& field_;
  int row_;
  std::vector<ImportProblem>& problems_;
  std::vector<std::string> teams_;
};

bool is_hint_row(const CsvRow& cells) {
  return !cells.empty() && upper_case(trim_blanks(cells[0])) == upper_case(kHintRowName);
}

CsvRow header_row() {
  CsvRow header{"Name"};
  for (const Game& g : games())
    header.push_back(g.label);
  return header;
}

void check_header(const CsvRow& cells, std::vector<ImportProblem>& problems) {
  const CsvRow expected = header_row();
  // Spreadsheets set up for a decimal comma separate cells with semicolons.
  if (cells.size() == 1 && cells[0].find(';') != std::string::npos) {
    problems.push_back(
        {1, "Name", "the cells are separated by ';': save the form as CSV with commas"});
    return;
  }
  for (size_t i = 0; i < std::max(cells.size(), expected.size()); ++i) {
    if (i >= cells.size()) {
      problems.push_back({1, expected[i], "missing from the header row"});
    } else if (i >= expected.size()) {
      if (!blank_cell(cells[i]))
        problems.push_back({1, column_label(i), "not a column of the form (it ends with FINAL)"});
    } else if (upper_case(trim_blanks(cells[i])) != upper_case(expected[i])) {
      problems.push_back({1, expected[i], "the header says \"" + cells[i] + "\""});
    }
  }
}

}  // namespace

std::string field_gap(const BracketSlots& field) {
  for (const Game& g : games()) {
    if (g.round != 1) continue;
    for (const GamePlace& p : g.feeders)
      if (is_missing(value_at(field, p))) return g.label + " has no team in PIKRATMS.DAT";
  }
  return {};
}

std::string template_csv(const BracketSlots& field) {
  std::string out;
  append_csv_row(out, header_row());
  CsvRow hint{kHintRowName};
  for (const Game& g : games()) {
    auto feeder_text = [&](const GamePlace& p) {
      if (g.round == 1) return cp437_to_utf8(trim_blanks(value_at(field, p)));
      std::string label = game_at(p)->label;
      // Within a region the feeding games' labels lose the region's name.
      if (g.round <= 4) label = label.substr(label.find(' ') + 1);
      return label;
    };
    std::string cell = feeder_text(g.feeders[0]) + " v " + feeder_text(g.feeders[1]);
    if (g.round == 5) cell = g.label.substr(5);
    if (g.round == 5) cell = cell.replace(cell.find('-'), 1, " v ");
    hint.push_back(cell);
  }
  append_csv_row(out, hint);
  return out;
}

std::string players_csv(const std::vector<PlayerRecord>& players) {
  std::string out;
  append_csv_row(out, header_row());
  for (const PlayerRecord& player : players) {
    CsvRow row{cp437_to_utf8(trim_blanks(player.name))};
    for (const Game& g : games())
      row.push_back(cp437_to_utf8(trim_blanks(value_at(player.bracket, g.place))));
    append_csv_row(out, row);
  }
  return out;
}

PlayerBracket bracket_for(const std::string& name, const BracketSlots& field,
                          const std::vector<std::string>& picks) {
  PlayerBracket b;
  std::string padded = name;
  if (padded.size() < size_t(kNameWidth)) padded.resize(size_t(kNameWidth), ' ');
  b.player_name() = padded;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8) b.at(r, s, c) = field.at(r, s, c);
  });
  int last_round = 1;  // a player's bracket is saved from a round's screens at the earliest
  const auto& columns = games();
  for (size_t g = 0; g < columns.size() && g < picks.size(); ++g) {
    if (picks[g].empty()) continue;
    const GamePlace& p = columns[g].place;
    b.at(p.region, p.slot, p.column) = picks[g];
    last_round = std::max(last_round, columns[g].round);
  }
  // Making these picks means entering rounds 1 to last_round in turn: each round's form
  // paints the slots up to its last, and the final-four screens stop on both finalists.
  static constexpr int kLastPainted[7] = {0, 12, 14, 15, 16, 16, 16};
  for_each_place([&](int r, int s, int c) {
    if (s <= kLastPainted[last_round] && (s <= 15 || c == 1) && b.at(r, s, c).empty())
      b.at(r, s, c) = " ";
  });
  if (last_round >= 5)
    for (int c = 1; c <= 2; ++c)
      if (b.at(1, 17, c).empty()) b.at(1, 17, c) = " ";
  return b;
}

ImportPlan plan_import(const std::string& csv_text, const BracketSlots& field,
                       const std::vector<PlayerRecord>& on_file, bool replace) {
  ImportPlan plan;
  auto& problems = plan.problems;
  CsvTable table = parse_csv(csv_text);
  if (table.error) {
    problems.push_back({table.error_row, column_label(size_t(table.error_column)), *table.error});
    return plan;
  }
  if (table.rows.empty()) {
    problems.push_back({1, "Name", "the file is empty; its first row is the form's header"});
    return plan;
  }
  check_header(table.rows[0], problems);
  // Without all of its columns the header cannot say where the games are.
  if (table.rows[0].size() < size_t(kGames) + 1) return plan;

  std::map<std::string, int> rows_of_names;
  int records = int(on_file.size());
  int first_beyond = 0;
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const CsvRow& cells = table.rows[i];
    const int row = int(i) + 1;
    if (is_hint_row(cells) || std::all_of(cells.begin(), cells.end(), blank_cell)) continue;
    RowChecker check(field, row, problems);
    for (size_t k = size_t(kGames) + 1; k < cells.size(); ++k)
      if (!blank_cell(cells[k]))
        check.problem(column_label(k), "not a column of the form (it ends with FINAL)");

    std::optional<std::string> name = check.text(cells[0], "Name");
    std::vector<std::string> picks = check.picks(cells);
    if (!name) continue;
    if (name->empty()) {
      check.problem("Name", "no name");
      continue;
    }
    if (name->size() > size_t(kNameWidth)) {
      check.problem("Name", quoted(*name) + " has " + std::to_string(name->size()) +
                                " characters; a name has at most " + std::to_string(kNameWidth));
      continue;
    }
    auto [seen, fresh] = rows_of_names.emplace(*name, row);
    if (!fresh) {
      check.problem("Name", quoted(*name) + " is on row " + std::to_string(seen->second) + " too");
      continue;
    }
    const bool on_file_already =
        std::any_of(on_file.begin(), on_file.end(),
                    [&](const PlayerRecord& p) { return trim_blanks(p.name) == *name; });
    if (on_file_already && !replace) {
      check.problem("Name",
                    quoted(*name) + " is on file already (import --replace replaces the record)");
      continue;
    }
    if (on_file_already) {
      ++plan.replaced;
    } else {
      ++plan.added;
      if (++records > kMaxPlayers && first_beyond == 0) first_beyond = row;
    }
    plan.brackets.push_back(bracket_for(*name, field, picks));
  }
  if (first_beyond)
    problems.push_back({first_beyond, "Name",
                        "the pool would hold " + std::to_string(records) + " players (" +
                            std::to_string(on_file.size()) + " on file, " +
                            std::to_string(plan.added) + " added); it holds at most " +
                            std::to_string(kMaxPlayers)});
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ImportProblem& a, const ImportProblem& b) { return a.row < b.row; });
  return plan;
}

std::string format_problem(const std::string& file, const ImportProblem& problem) {
  return file + ":" + std::to_string(problem.row) + ": column " + problem.column + ": " +
         problem.message;
}

}  // namespace brackivo
