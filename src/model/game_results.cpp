#include "model/game_results.h"

#include "model/team_names.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// The first-round game a team of the field plays in.
const Game* first_game_of(int start) {
  for (const Game& g : games())
    if (g.round == 1 && (g.feeder_team[0] == start || g.feeder_team[1] == start)) return &g;
  return nullptr;
}

// The team's place in the field: 0..63.
std::optional<int> starting_place(const BracketSlots& results, const std::string& team) {
  for (const Game& g : games())
    if (g.round == 1)
      for (int t : g.feeder_team)
        if (results.team[size_t(t)] == team) return t;
  return std::nullopt;
}

// Where the team's run stops: the first game on its way that it has not won.
struct Run {
  const Game* game = nullptr;  // nullptr after the final won
  int side = 0;                // which of the game's two teams it is
};

Run follow(const BracketSlots& results, const std::string& team) {
  Run run;
  auto start = starting_place(results, team);
  if (!start) return run;
  const Game* g = first_game_of(*start);
  run.side = g->feeder_team[0] == *start ? 0 : 1;
  while (g) {
    run.game = g;
    if (results.winner[size_t(g->index)] != team) return run;
    const Game* next = g->next_game >= 0 ? &games()[size_t(g->next_game)] : nullptr;
    if (next) run.side = next->feeder_game[0] == g->index ? 0 : 1;
    g = next;
  }
  run.game = nullptr;
  return run;
}

std::vector<std::string> field_teams(const BracketSlots& results) {
  std::vector<std::string> teams;
  for (const Game& g : games())
    if (g.round == 1)
      for (int t : g.feeder_team)
        if (!is_missing(results.team[size_t(t)])) teams.push_back(results.team[size_t(t)]);
  return teams;
}

std::string not_in_field(const BracketSlots& results, const std::string& typed) {
  std::string why = "no team \"" + trim_blanks(typed) + "\" in the field";
  if (auto hint = TeamFinder(field_teams(results)).hint(typed)) why += "; " + hint_words(*hint);
  return why;
}

}  // namespace

std::optional<std::string> field_team(const BracketSlots& results, const std::string& typed) {
  if (auto match = TeamFinder(field_teams(results)).find(typed)) return match->team;
  return std::nullopt;
}

namespace {

struct Located {
  std::string team;  // as the field spells it
  Run run;           // how far it has come
};

// The typed team in the field and how far it has come; nothing, with the refusal in the
// result, where the field has no such team.
std::optional<Located> locate(const BracketSlots& results, const std::string& typed,
                              GameResult& result) {
  std::optional<std::string> team = field_team(results, typed);
  if (!team) {
    result.refusal = not_in_field(results, typed);
    return std::nullopt;
  }
  Run run = follow(results, *team);
  return Located{*team, run};
}

}  // namespace

GameResult record_win(BracketSlots& results, const std::string& typed, const RegionNames& names) {
  GameResult result;
  const std::optional<Located> found = locate(results, typed, result);
  if (!found) return result;
  const std::string& team = found->team;
  const Run& run = found->run;
  if (!run.game) {
    result.refusal = team + " has won the final already";
    return result;
  }
  const Game& g = *run.game;
  const std::string& winner = results.winner[size_t(g.index)];
  if (!is_missing(winner)) {
    result.refusal = team + " is out: " + winner + " won " + game_label(g, names) + " against it";
    return result;
  }
  const std::string& opponent = entrant(results, g, 1 - run.side);
  if (is_missing(opponent)) {
    const int feeding = g.feeder_game[size_t(1 - run.side)];
    result.refusal = team + "'s next opponent is not known yet (the winner of " +
                     game_label(games()[size_t(feeding)], names) + ")";
    return result;
  }
  results.winner[size_t(g.index)] = team;
  result.recorded = RecordedGame{&g, team, opponent, {}};
  return result;
}

GameResult correct_win(BracketSlots& results, const std::string& typed) {
  GameResult result;
  const std::optional<Located> found = locate(results, typed, result);
  if (!found) return result;
  const std::string& team = found->team;
  const Run& run = found->run;
  if (!run.game || is_missing(results.winner[size_t(run.game->index)])) {
    result.refusal = team + " has lost no game on file: there is nothing to correct";
    return result;
  }
  const Game& g = *run.game;
  const std::string opponent = results.winner[size_t(g.index)];
  RecordedGame recorded{&g, team, opponent, {}};
  results.winner[size_t(g.index)] = team;
  for (int next = g.next_game; next >= 0;) {
    const Game& later = games()[size_t(next)];
    if (results.winner[size_t(later.index)] != opponent) break;
    results.winner[size_t(later.index)] = " ";
    recorded.cleared.push_back(&later);
    next = later.next_game;
  }
  result.recorded = recorded;
  return result;
}

}  // namespace brackivo
