#include "sheets/pick_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/team_names.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/form_sheet.h"
#include "sheets/text_encoding.h"

namespace brackivo {

namespace {

std::string quoted(const std::string& cp437) {
  return quoted_cell(cp437_to_utf8(cp437));
}

// A sheet's name of a 0-based column: A to Z, AA to ZZ, ...
std::string column_letters(size_t index) {
  std::string letters;
  for (size_t n = index + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters;
}

bool blank_cell(const std::string& cell) {
  return trim_blanks(cell).empty();
}

// The field's teams as the picks name them, and the names read as another team's, said once
// a file.
struct TeamReading {
  explicit TeamReading(const BracketSlots& field) : finder(teams_of(field)) {}

  static std::vector<std::string> teams_of(const BracketSlots& field) {
    return {field.team.begin(), field.team.end()};
  }

  TeamFinder finder;
  std::set<std::string> said;  // upper-cased
  std::vector<std::string> notes;
};

// Checks one player's row; what it finds goes into the problems.
class RowChecker {
 public:
  RowChecker(const BracketSlots& field, const std::vector<std::string>& labels, int row,
             std::vector<ImportProblem>& problems, TeamReading& reading)
      : field_(field), labels_(labels), row_(row), problems_(problems), reading_(reading) {
    teams_.assign(field.team.begin(), field.team.end());
  }

  // The code page 437 text of a cell, outer blanks removed; nullopt after a problem.
  std::optional<std::string> text(const std::string& cell, const std::string& column) {
    Cp437Text converted = utf8_to_cp437(cell);
    if (!converted.error.empty()) {
      problem(column, converted.error);
      return std::nullopt;
    }
    return undefused(trim_blanks(converted.bytes));
  }

  // Every game's pick, "" for none; `known[g]` false where the pick was wrong, so that the
  // games it feeds are not blamed for it.
  // `cells` holds each game's cell, in the table's order.
  std::vector<std::string> picks(const std::vector<std::string>& cells) {
    std::vector<std::string> picks(kGames);
    std::vector<bool> known(kGames, true);
    PlayerBracket chosen;
    const auto& columns = games();
    for (int g = 0; g < kGames; ++g) {
      const Game& game = columns[size_t(g)];
      std::optional<std::string> wanted = text(cells[size_t(g)], label(game));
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
      chosen.winner[size_t(g)] = *team;
    }
    return picks;
  }

  void problem(const std::string& column, std::string message) {
    problems_.push_back({row_, column, std::move(message)});
  }

 private:
  // A game's column as the file's header names it.
  const std::string& label(const Game& game) const { return labels_[size_t(game.index) + 1]; }

  std::optional<std::string> check_pick(const Game& game, const std::string& wanted,
                                        const PlayerBracket& chosen,
                                        const std::vector<bool>& known) {
    std::array<std::string, 2> playing;
    for (int k = 0; k < 2; ++k)
      playing[size_t(k)] = entrant(game.round == 1 ? field_ : chosen, game, k);
    auto team = find_team(wanted);
    if (!team) {
      // No team's name is near a long text; nor is it worth the time to measure.
      std::string message = "no team " + quoted(wanted) + " in the field";
      if (auto hint = reading_.finder.hint(wanted))
        message += "; " + cp437_to_utf8(hint_words(*hint));
      problem(label(game), message);
      return std::nullopt;
    }
    if (game.round == 1) {
      if (*team == playing[0] || *team == playing[1]) return team;
      problem(label(game), quoted(*team) + " does not play in this game (" +
                               cp437_to_utf8(playing[0]) + " v " + cp437_to_utf8(playing[1]) + ")");
      return std::nullopt;
    }
    std::vector<std::string> unpicked;
    bool unknown = false;
    for (int k = 0; k < 2; ++k) {
      const int feeder = game.feeder_game[size_t(k)];
      if (!known[size_t(feeder)])
        unknown = true;
      else if (playing[size_t(k)].empty())
        unpicked.push_back(label(games()[size_t(feeder)]));
    }
    // A feeding pick that was wrong has been reported; its games are not judged twice.
    if (unknown) return std::nullopt;
    if (!unpicked.empty()) {
      std::string which = unpicked[0];
      if (unpicked.size() == 2) which += " and " + unpicked[1];
      problem(label(game), "needs a pick for " + which + " first");
      return std::nullopt;
    }
    if (*team == playing[0] || *team == playing[1]) return team;
    problem(label(game), quoted(*team) + " is not this player's pick for " +
                             label(games()[size_t(game.feeder_game[0])]) + " (" +
                             cp437_to_utf8(playing[0]) + ") or " +
                             label(games()[size_t(game.feeder_game[1])]) + " (" +
                             cp437_to_utf8(playing[1]) + ")");
    return std::nullopt;
  }

  // The field's spelling of a team written with any letter case, else the team another of
  // its names means.
  std::optional<std::string> find_team(const std::string& wanted) const {
    const std::string key = upper_case(wanted);
    for (const std::string& team : teams_)
      if (upper_case(team) == key) return team;
    std::optional<TeamMatch> match = reading_.finder.find(wanted);
    if (!match) return std::nullopt;
    if (reading_.said.insert(key).second)
      reading_.notes.push_back(cp437_to_utf8(reading_note(wanted, *match)));
    return match->team;
  }

  const BracketSlots& field_;
  const std::vector<std::string>& labels_;
  int row_;
  std::vector<ImportProblem>& problems_;
  TeamReading& reading_;
  std::vector<std::string> teams_;
};

// The form's labels, the games' in the regions' names.
CsvRow header_row(const RegionNames& names = RegionNames()) {
  CsvRow header{"Name"};
  for (const Game& g : games())
    header.push_back(game_label(g, names));
  return header;
}

// A row of the form, each cell defused.
void append_form_row(std::string& out, const CsvRow& cells) {
  CsvRow safe;
  for (const std::string& cell : cells)
    safe.push_back(defused(cell));
  append_csv_row(out, safe);
}

// A header cell as it is compared: look-alikes plain, outer blanks off, in capitals.
std::string label_key(const std::string& utf8) {
  Cp437Text text = utf8_to_cp437(utf8);
  return upper_case(trim_blanks(text.error.empty() ? text.bytes : utf8));
}

// The form's column of the tie-breaker, after the name and the games.
constexpr size_t kTiebreakColumn = size_t(kGames) + 1;

// The labels a tie-breaker's column is known by (as label_key makes them).
constexpr const char* kTiebreakKeys[] = {"TIE-BREAKER", "TIEBREAKER", "TIE BREAKER", "TIEBREAK",
                                         "TIE-BREAK"};

// Where the form's columns stand in the file. Column 0 of the form is the name, 1 to 63
// the games in the table's order, 64 the tie-breaker (which a form may leave out).
struct FormColumns {
  std::vector<int> at = std::vector<int>(kTiebreakColumn + 1, -1);  // the file's column, or -1
  std::vector<std::string> labels;  // each form column's label as the header has it
  std::vector<bool> used;           // per file column: read as a column of the form
};

FormColumns map_columns(const CsvRow& header, const RegionNames& names,
                        std::vector<ImportProblem>& problems, std::vector<std::string>& notes) {
  FormColumns form;
  form.labels = header_row();
  form.labels.push_back(kTiebreakLabel);
  // The labels in the bracket's own region names, and in the pool's real ones. A header
  // speaks one of the two throughout (a real name may be another region's own name: "EAST"
  // for the bracket's SOUTH): the one more of its cells speak.
  std::map<std::string, size_t> own{{label_key("Name"), 0}}, real = own;
  for (const Game& g : games()) {
    own.emplace(label_key(g.label), size_t(g.index) + 1);
    real.emplace(label_key(cp437_to_utf8(game_label(g, names))), size_t(g.index) + 1);
  }
  for (const char* key : kTiebreakKeys) {
    own.emplace(key, kTiebreakColumn);
    real.emplace(key, kTiebreakColumn);
  }
  // A form tool writes a grid question's row after the label ("SOUTH R1 G1 [Auburn v
  // Alabama St]"): a header cell is the label it starts with, the longest, when a blank or a
  // sign follows it.
  auto lookup = [](const std::map<std::string, size_t>& labels, const std::string& cell) {
    const std::string key = label_key(cell);
    auto found = labels.find(key);
    if (found != labels.end() || key.empty()) return found;
    auto best = labels.end();
    for (auto at = labels.begin(); at != labels.end(); ++at) {
      const std::string& label = at->first;
      if (label.size() < key.size() && key.starts_with(label) &&
          !std::isalnum(static_cast<unsigned char>(key[label.size()])) &&
          (best == labels.end() || label.size() > best->first.size()))
        best = at;
    }
    return best;
  };
  auto speakers = [&](const std::map<std::string, size_t>& labels) {
    return std::count_if(header.begin(), header.end(), [&](const std::string& cell) {
      return lookup(labels, cell) != labels.end();
    });
  };
  const auto& wanted = names.on_file() && speakers(real) > speakers(own) ? real : own;
  form.used.assign(header.size(), false);
  std::map<size_t, std::vector<size_t>> doubled;
  std::vector<std::string> ignored;
  for (size_t i = 0; i < header.size(); ++i) {
    if (label_key(header[i]).empty()) continue;
    auto found = lookup(wanted, header[i]);
    if (found == wanted.end()) {
      ignored.push_back(quoted_cell(trim_blanks(header[i])) + " (" + column_letters(i) + ")");
      continue;
    }
    int& at = form.at[found->second];
    if (at >= 0) {
      if (doubled[found->second].empty()) doubled[found->second].push_back(size_t(at));
      doubled[found->second].push_back(i);
      continue;
    }
    at = int(i);
    form.used[i] = true;
    form.labels[found->second] = cp437_to_utf8(utf8_to_cp437(trim_blanks(header[i])).bytes);
    if (form.labels[found->second].empty()) form.labels[found->second] = trim_blanks(header[i]);
    // Read by the label it starts with, the column goes by that label alone.
    if (label_key(header[i]) != found->first)
      form.labels[found->second] =
          found->second == kTiebreakColumn
              ? kTiebreakLabel
              : cp437_to_utf8(header_row(&wanted == &real ? names : RegionNames())[found->second]);
  }
  if (std::none_of(form.at.begin(), form.at.end(), [](int at) { return at >= 0; })) {
    problems.push_back({1, "Name",
                        "the header row has none of the form's labels (Name, EAST R1 G1 ... "
                        "FINAL); it starts " +
                            quoted_cell(header.empty() ? "" : header[0])});
    return form;
  }
  for (size_t f = 0; f < form.at.size(); ++f) {
    if (form.at[f] < 0 && f == kTiebreakColumn) continue;  // a form without a tie-breaker
    if (form.at[f] < 0) {
      problems.push_back({1, header_row()[f], "missing from the header row"});
    } else if (auto d = doubled.find(f); d != doubled.end()) {
      std::string where;
      for (size_t k = 0; k < d->second.size(); ++k)
        where += (k == 0                      ? ""
                  : k + 1 == d->second.size() ? " and "
                                              : ", ") +
                 column_letters(d->second[k]);
      problems.push_back({1, form.labels[f], "stands in columns " + where + "; keep one of them"});
    }
  }
  if (!ignored.empty()) {
    std::string list;
    for (size_t k = 0; k < ignored.size() && k < 8; ++k)
      list += (k ? ", " : "") + ignored[k];
    if (ignored.size() > 8) list += " and " + std::to_string(ignored.size() - 8) + " more";
    notes.push_back("left out " + std::string(ignored.size() == 1 ? "a column" : "columns") +
                    " the form does not have: " + list);
  }
  return form;
}

// The games without a pick in tournament order: a round with none picked as the round
// ("rounds 2 to 6"), the rest by label, eight at most and then how many more of the round.
std::string open_games(const std::vector<std::string>& picks,
                       const std::vector<std::string>& labels) {
  std::vector<std::string> parts;
  size_t listed = 0;
  int whole_from = 0;  // the first of the rounds without any pick that are being gathered
  auto close_rounds = [&](int before) {
    if (whole_from == 0) return;
    if (whole_from == 6)
      parts.push_back(labels[size_t(kGames)]);  // the final, the one game of its round
    else
      parts.push_back(whole_from == before - 1 ? "round " + std::to_string(whole_from)
                                               : "rounds " + std::to_string(whole_from) + " to " +
                                                     std::to_string(before - 1));
    whole_from = 0;
  };
  for (int round = 1; round <= 6; ++round) {
    std::vector<std::string> open;
    size_t games_in_round = 0;
    for (const Game& g : games())
      if (g.round == round) {
        ++games_in_round;
        if (picks[size_t(g.index)].empty()) open.push_back(labels[size_t(g.index) + 1]);
      }
    if (open.size() == games_in_round) {
      if (whole_from == 0) whole_from = round;
      continue;
    }
    close_rounds(round);
    const size_t take = std::min(open.size(), 8 - std::min<size_t>(listed, 8));
    for (size_t k = 0; k < take; ++k)
      parts.push_back(open[k]);
    listed += take;
    const std::string more = std::to_string(open.size() - take);
    if (take == 0 && !open.empty())
      parts.push_back(more + " games of round " + std::to_string(round));
    else if (take < open.size())
      parts.back() += " and " + more + " more of round " + std::to_string(round);
  }
  close_rounds(7);
  std::string text;
  for (size_t k = 0; k < parts.size(); ++k)
    text += (k ? ", " : "") + parts[k];
  return text;
}

}  // namespace

std::string field_gap(const BracketSlots& field) {
  for (const Game& g : games()) {
    if (g.round != 1) continue;
    for (int side = 0; side < 2; ++side)
      if (is_missing(entrant(field, g, side))) return g.label + " has no team in PIKRATMS.DAT";
  }
  return {};
}

std::string template_csv(const BracketSlots& field, const RegionNames& names, bool tiebreak) {
  std::string out;
  CsvRow header = header_row(names);
  if (tiebreak) header.push_back(kTiebreakLabel);
  append_form_row(out, header);
  CsvRow hint{kHintRowName};
  for (const Game& g : games()) {
    auto feeder_text = [&](int side) {
      if (g.round == 1) return cp437_to_utf8(trim_blanks(entrant(field, g, side)));
      std::string label = game_label(games()[size_t(g.feeder_game[size_t(side)])], names);
      // Within a region the feeding games' labels lose the region's name.
      if (g.round <= 4) label = label.substr(label.find(' ') + 1);
      return label;
    };
    const std::string upper = feeder_text(0), lower = feeder_text(1);
    std::string cell = upper.empty() && lower.empty() ? "" : upper + " v " + lower;
    if (g.round == 5) cell = game_label(g, names).substr(5);
    if (g.round == 5) cell = cell.replace(cell.find('-'), 1, " v ");
    hint.push_back(cell);
  }
  if (tiebreak) hint.push_back(kTiebreakHint);
  append_form_row(out, hint);
  return out;
}

std::string players_csv(const BracketSlots& field, const std::vector<PlayerRecord>& players,
                        const RegionNames& names, const Tiebreak* tiebreak) {
  std::string out = template_csv(field, names, tiebreak != nullptr);
  for (const PlayerRecord& player : players)
    append_player_row(out, player, tiebreak);
  return out;
}

namespace {

// The first characters that keep a cell from standing as it is: a blank (the form drops the
// outer ones) and those that make it read as a formula or as one defused.
constexpr std::array<bool, 256> kGuardedFirst = [] {
  std::array<bool, 256> guarded{};
  for (const char c : {' ', '=', '+', '-', '@', '\''})
    guarded[static_cast<unsigned char>(c)] = true;
  return guarded;
}();

// Whether the bytes are printable ASCII without a quote and hold exactly `commas` commas: a
// row of cells that stand as they are, joined by commas, is nothing else.
bool plain_row(std::string_view row, size_t commas) {
  const char* p = row.data();
  const size_t n = row.size();
  size_t i = 0, found = 0;
  bool plain = true;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), del = _mm_set1_epi8(0x7f);
  const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(',');
  __m128i bad = _mm_setzero_si128();
  while (i + 16 <= n) {
    // Each byte lane counts the commas it meets, at most 255 before they are added up.
    __m128i count = _mm_setzero_si128();
    for (size_t blocks = 0; blocks < 255 && i + 16 <= n; ++blocks, i += 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      // Below a blank, or at 0x80 and above: less than a blank as signed bytes.
      bad = _mm_or_si128(
          bad, _mm_or_si128(_mm_cmplt_epi8(b, space),
                            _mm_or_si128(_mm_cmpeq_epi8(b, del), _mm_cmpeq_epi8(b, quote))));
      count = _mm_sub_epi8(count, _mm_cmpeq_epi8(b, comma));
    }
    const __m128i sums = _mm_sad_epu8(count, _mm_setzero_si128());
    found += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_extract_epi16(sums, 4));
  }
  plain = _mm_movemask_epi8(bad) == 0;
#endif
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    plain &= c >= 0x20 && c < 0x7f && c != '"';
    found += c == ',';
  }
  return plain && found == commas;
}

// Copies a cell to `to`, most of them in two moves of 8 or 4 bytes that overlap as needed
// rather than through a call.
inline char* put_bytes(char* to, std::string_view cell) {
  const char* from = cell.data();
  const size_t n = cell.size();
  if (n >= 8 && n <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 16) {
    std::memcpy(to, from, n);
  } else {
    for (size_t i = 0; i < n; ++i)
      to[i] = from[i];
  }
  return to + n;
}

// As append_form_row writes a cell.
void append_form_cell(std::string& out, std::string_view value) {
  append_csv_field(out, defused(cp437_to_utf8(trim_blanks(std::string(value)))));
}

// The row's cells, without its line end.
void append_pick_cells(std::string& out, std::string_view name,
                       const std::array<std::string_view, kGames>& winner) {
  // Most rows are cells that stand as they are: copied in one go, then judged whole.
  size_t size = name.size() + size_t(kGames);
  for (const std::string_view& pick : winner)
    size += pick.size();
  const size_t at = out.size();
  out.resize(at + size);
  char* p = out.data() + at;
  bool guarded = false;
  auto put = [&](std::string_view cell) {
    if (cell.empty()) return;
    guarded |= kGuardedFirst[static_cast<unsigned char>(cell.front())] | (cell.back() == ' ');
    p = put_bytes(p, cell);
  };
  put(name);
  for (const Game& g : games()) {
    *p++ = ',';
    put(winner[size_t(g.index)]);
  }
  if (!guarded && plain_row(std::string_view(out).substr(at), size_t(kGames))) return;
  out.resize(at);
  append_form_cell(out, name);
  for (const Game& g : games()) {
    out += ',';
    append_form_cell(out, winner[size_t(g.index)]);
  }
}

void append_guess_cell(std::string& out, std::optional<int> guess) {
  out += ',';
  if (guess) out += std::to_string(*guess);
}

}  // namespace

void append_player_row(std::string& out, std::string_view name,
                       const std::array<std::string_view, kGames>& winner,
                       const GuessLookup* guesses) {
  append_pick_cells(out, name, winner);
  if (guesses) append_guess_cell(out, guesses->guess_of(name));
  out += "\r\n";
}

void append_player_row(std::string& out, const PlayerRecord& player, const Tiebreak* tiebreak) {
  std::array<std::string_view, kGames> winner;
  for (size_t g = 0; g < winner.size(); ++g)
    winner[g] = player.bracket.winner[g];
  append_pick_cells(out, player.name, winner);
  if (tiebreak) append_guess_cell(out, tiebreak->guess_of(player.name));
  out += "\r\n";
}

PlayerBracket bracket_for(const std::string& name, const BracketSlots& field,
                          const std::vector<std::string>& picks) {
  PlayerBracket b;
  std::string padded = name;
  if (padded.size() < size_t(kNameWidth)) padded.resize(size_t(kNameWidth), ' ');
  b.player_name = padded;
  b.team = field.team;
  int last_round = 1;  // a player's bracket is saved from a round's screens at the earliest
  const auto& columns = games();
  for (size_t g = 0; g < columns.size() && g < picks.size(); ++g) {
    if (picks[g].empty()) continue;
    b.winner[g] = picks[g];
    last_round = std::max(last_round, columns[g].round);
  }
  // Making these picks means entering rounds 1 to last_round in turn: each round's form
  // paints the field and the winners' places up to its own, and the final-four screens stop
  // on both finalists.
  for (std::string& team : b.team)
    if (team.empty()) team = " ";
  for (const Game& g : columns)
    if (g.round <= std::min(last_round, 5) && b.winner[size_t(g.index)].empty())
      b.winner[size_t(g.index)] = " ";
  return b;
}

ImportPlan plan_import(const std::string& file_bytes, const BracketSlots& field,
                       const RegionNames& names, const std::vector<PlayerRecord>& on_file,
                       bool replace) {
  std::vector<std::string> names_on_file;
  for (const PlayerRecord& record : on_file)
    names_on_file.push_back(trim_blanks(record.name));
  return plan_import_on_names(file_bytes, field, names, names_on_file, replace);
}

ImportPlan plan_import_on_names(const std::string& file_bytes, const BracketSlots& field,
                                const RegionNames& names, const std::vector<std::string>& on_file,
                                bool replace) {
  const std::set<std::string> known(on_file.begin(), on_file.end());
  ImportPlan plan;
  auto& problems = plan.problems;
  FormSheet sheet = read_form_sheet(file_bytes);
  plan.notes = std::move(sheet.notes);
  if (!sheet.refusal.empty()) {
    plan.refusal = std::move(sheet.refusal);
    return plan;
  }
  const CsvTable& table = sheet.table;
  if (table.rows.empty() && !table.error) {
    problems.push_back({1, "Name", "the file is empty; its first row is the form's header"});
    return plan;
  }
  const FormColumns form =
      table.rows.empty() ? FormColumns{} : map_columns(table.rows[0], names, problems, plan.notes);
  if (table.error) {
    const size_t column = size_t(table.error_column);
    auto mapped = std::find(form.at.begin(), form.at.end(), int(column));
    problems.push_back({table.error_row,
                        mapped != form.at.end() ? form.labels[size_t(mapped - form.at.begin())]
                                                : column_letters(column),
                        *table.error});
    return plan;
  }
  // Without all of its columns the header cannot say where the games are.
  if (!problems.empty()) return plan;

  // What stands in a column without a header is left out, and said once.
  std::set<size_t> unlabelled;
  std::map<std::string, int> rows_of_names;
  TeamReading reading(field);
  std::vector<std::string> incomplete;  // said only of a file that goes in
  int records = int(on_file.size());
  int first_beyond = 0;
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const CsvRow& cells = table.rows[i];
    const int row = int(i) + 1;
    auto cell_of = [&](size_t f) -> const std::string& {
      static const std::string kNone;
      const size_t at = size_t(form.at[f]);
      return at < cells.size() ? cells[at] : kNone;
    };
    for (size_t k = 0; k < cells.size(); ++k)
      if ((k >= form.used.size() || !form.used[k]) && !blank_cell(cells[k]) &&
          (k >= table.rows[0].size() || blank_cell(table.rows[0][k])))
        unlabelled.insert(k);
    std::vector<std::string> game_cells;
    const bool with_tiebreak = form.at[kTiebreakColumn] >= 0;
    bool all_blank =
        blank_cell(cell_of(0)) && (!with_tiebreak || blank_cell(cell_of(kTiebreakColumn)));
    for (size_t f = 1; f <= size_t(kGames); ++f) {
      game_cells.push_back(cell_of(f));
      all_blank = all_blank && blank_cell(game_cells.back());
    }
    if (all_blank || upper_case(trim_blanks(cell_of(0))) == upper_case(kHintRowName)) continue;
    RowChecker check(field, form.labels, row, problems, reading);
    const size_t problems_before = problems.size();
    std::optional<std::string> name = check.text(cell_of(0), form.labels[0]);
    std::vector<std::string> picks = check.picks(game_cells);
    const bool row_read = problems.size() == problems_before;
    std::optional<int> guess;
    bool guess_read = true;
    if (with_tiebreak) {
      const std::string& label = form.labels[kTiebreakColumn];
      std::optional<std::string> typed = check.text(cell_of(kTiebreakColumn), label);
      guess_read = bool(typed);
      if (typed && !typed->empty()) {
        guess = parse_guess(*typed);
        if (!guess) {
          check.problem(label, quoted(*typed) + " is no guess of the final's total: a whole " +
                                   "number of points from 0 to " +
                                   std::to_string(kMaxTiebreakPoints) + ", or nothing");
          guess_read = false;
        }
      }
    }
    if (!name) continue;
    if (name->empty()) {
      check.problem(form.labels[0], "no name");
      continue;
    }
    if (name->size() > size_t(kNameWidth)) {
      check.problem(form.labels[0], quoted(*name) + " has " + std::to_string(name->size()) +
                                        " characters; a name has at most " +
                                        std::to_string(kNameWidth));
      continue;
    }
    auto [seen, fresh] = rows_of_names.emplace(*name, row);
    if (!fresh) {
      check.problem(form.labels[0],
                    quoted(*name) + " is on row " + std::to_string(seen->second) + " too");
      continue;
    }
    if (guess && guess_read && !tiebreak_line_problem(*name + "\t0").empty())
      check.problem(
          form.labels[kTiebreakColumn],
          quoted(*name) + " cannot take a guess: the tie-breaker's file keeps no such name");
    if (guess && guess_read && *name == kFinalTotalName)
      check.problem(form.labels[kTiebreakColumn],
                    quoted(*name) +
                        " cannot take a guess: the tie-breaker's file keeps the "
                        "final's total under that name");
    const bool on_file_already = known.count(*name) > 0;
    if (on_file_already && !replace) {
      check.problem(form.labels[0],
                    quoted(*name) + " is on file already (import --replace replaces the record)");
      continue;
    }
    std::vector<std::string> unpicked;
    for (size_t g = 0; g < picks.size(); ++g)
      if (picks[g].empty()) unpicked.push_back(form.labels[g + 1]);
    if (row_read && unpicked.size() == picks.size()) {
      check.problem(form.labels[0], quoted(*name) +
                                        " has no picks at all; a blank bracket would rank with "
                                        "the others at 0 points");
      continue;
    }
    if (row_read && !unpicked.empty()) {
      const std::string list = open_games(picks, form.labels);
      incomplete.push_back("row " + std::to_string(row) + " (" + quoted(*name) +
                           "): an incomplete bracket, no pick for " +
                           std::to_string(unpicked.size()) + " of the " + std::to_string(kGames) +
                           " games: " + list);
    }
    if (on_file_already) {
      ++plan.replaced;
    } else {
      ++plan.added;
      if (++records > kMaxPlayers && first_beyond == 0) first_beyond = row;
    }
    plan.brackets.push_back(bracket_for(*name, field, picks));
    plan.guesses.push_back(guess);
  }
  plan.has_tiebreak = form.at[kTiebreakColumn] >= 0;
  plan.notes.insert(plan.notes.end(), reading.notes.begin(), reading.notes.end());
  if (!unlabelled.empty()) {
    std::string list;
    size_t k = 0;
    for (auto at = unlabelled.begin(); at != unlabelled.end() && k < 8; ++at, ++k)
      list += (k ? ", " : "") + column_letters(*at);
    if (unlabelled.size() > 8) list += " and " + std::to_string(unlabelled.size() - 8) + " more";
    plan.notes.push_back("left out what stands in " +
                         std::string(unlabelled.size() == 1 ? "column " : "columns ") + list +
                         ", which the header does not name");
  }
  if (first_beyond)
    problems.push_back({first_beyond, form.labels[0],
                        "the pool would hold " + std::to_string(records) + " players (" +
                            std::to_string(on_file.size()) + " on file, " +
                            std::to_string(plan.added) + " added); it holds at most " +
                            std::to_string(kMaxPlayers)});
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ImportProblem& a, const ImportProblem& b) { return a.row < b.row; });
  if (problems.empty()) plan.notes.insert(plan.notes.end(), incomplete.begin(), incomplete.end());
  return plan;
}

std::string quoted_cell(const std::string& utf8) {
  constexpr size_t kShown = 40;
  size_t characters = 0, cut = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = std::max<size_t>(decode_utf8(utf8, i).second, 1);
    if (++characters == kShown - 2) cut = i + length;
    i += length;
  }
  if (characters <= kShown) return "\"" + utf8 + "\"";
  return "\"" + utf8.substr(0, cut) + "\"... (" + std::to_string(characters) + " characters)";
}

std::string format_problem(const std::string& file, const ImportProblem& problem) {
  return file + ":" + std::to_string(problem.row) + ": column " + problem.column + ": " +
         problem.message;
}

}  // namespace brackivo
