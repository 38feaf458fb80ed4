#include "net/entry_picks.h"

#include <algorithm>
#include <charconv>

#include "model/game_table.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"

namespace brackivo {

namespace {

// A value longer than any team's name is no team; the form checker is never handed more.
constexpr size_t kLongestPick = 64;

std::vector<int> games_by_round() {
  std::vector<int> order(static_cast<size_t>(kGames));
  for (int g = 0; g < kGames; ++g)
    order[size_t(g)] = g;
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    return games()[size_t(a)].round < games()[size_t(b)].round;
  });
  return order;
}

}  // namespace

Picks picks_of(const PlayerBracket& bracket) {
  Picks picks(static_cast<size_t>(kGames));
  for (const Game& game : games())
    picks[size_t(game.index)] = cp437_to_utf8(trim_blanks(bracket.winner[size_t(game.index)]));
  return picks;
}

std::array<std::string, 2> teams_of(const BracketSlots& field, const Picks& picks, int game) {
  const Game& g = games()[size_t(game)];
  std::array<std::string, 2> teams;
  for (size_t k = 0; k < 2; ++k) {
    if (g.feeder_game[k] < 0)
      teams[k] = cp437_to_utf8(trim_blanks(field.team[size_t(g.feeder_team[k])]));
    else if (size_t(g.feeder_game[k]) < picks.size())
      teams[k] = picks[size_t(g.feeder_game[k])];
  }
  return teams;
}

Picks consistent_picks(const BracketSlots& field, Picks picks) {
  picks.resize(size_t(kGames));
  static const std::vector<int> order = games_by_round();
  for (int g : order) {
    std::string& pick = picks[size_t(g)];
    if (pick.empty()) continue;
    auto teams = teams_of(field, picks, g);
    if (pick != teams[0] && pick != teams[1]) pick.clear();
  }
  return picks;
}

int missing_picks(const Picks& picks) {
  return int(
      std::count_if(picks.begin(), picks.end(), [](const std::string& p) { return p.empty(); }));
}

std::string pick_field(int game) {
  return "g" + std::to_string(game);
}

Picks picks_from_form(const FormFields& form, Picks picks) {
  picks.resize(size_t(kGames));
  for (const auto& [key, value] : form) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'g') continue;
    int game = -1;
    auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), game);
    if (error != std::errc() || end != key.data() + key.size() || game < 0 || game >= kGames ||
        (key.size() == 3 && key[1] == '0'))
      continue;
    picks[size_t(game)] = value.size() > kLongestPick ? value.substr(0, kLongestPick) : value;
  }
  return picks;
}

std::optional<int> guess_points(const std::string& text) {
  const std::string digits = trim_blanks(text);
  if (digits.empty() || digits.size() > 3 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(digits);
}

std::string entry_form_csv(const BracketSlots& field, const RegionNames& names,
                           const std::string& name_utf8, const Picks& picks) {
  const std::string blank = template_csv(field, names);
  std::string csv = blank.substr(0, blank.find("\r\n") + 2);
  CsvRow row;
  row.push_back(defused(name_utf8));
  for (const Game& game : games())
    row.push_back(defused(size_t(game.index) < picks.size() ? picks[size_t(game.index)] : ""));
  append_csv_row(csv, row);
  return csv;
}

}  // namespace brackivo
