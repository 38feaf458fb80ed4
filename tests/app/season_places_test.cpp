// The paid places through a real season: the 2025 tournament recorded result by result with
// `brackivo won`, and at every stage (before the first game and after each of the 63 results)
// every player's best place, worst place and whether they can still finish in the money, as
// `brackivo standings` gives them with three places paid, held to exact answers found without
// the program's search:
//   - with 20 games or fewer left, every outcome walked;
//   - before that, two integer programmes a player of the test's own, solved by GLPK: the
//     fewest rivals that must finish strictly ahead, and the most that can.
// A dynamic programme over the bracket would keep, per subtree and winner, every vector of
// the rivals' margins it can leave: with 11 rivals and 63 games those sets outgrow any memory.
// The programme states the question as it is (one winner a game, a winner that won its feeder,
// a rival counted ahead only when its margin allows it) and the solver's branch and cut
// proves the optimum; each optimum also comes back as an outcome, which the test scores
// itself and holds to it. Where both apply the two are held to each other.
#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_list.h"
#include "model/game_table.h"
#include "model/tournament.h"
#include "platform/text_helpers.h"
#include "store/data_files.h"
#include "store/pool.h"
#include "support/command_run.h"
#include "support/outlook_pools.h"
#include "support/test_pc.h"

namespace brackivo::testing {
namespace {

const std::string kFieldFixture = BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv";
const std::string kSeasonFixture = BRACKIVO_SOURCE_DIR "/tests/fixtures/season_2025.csv";
constexpr int kPaid = 3;
constexpr int kWalkedGames = 20;  // the most games left that the check walks outcome by outcome

// A fixture's rows, its header row left out, each split at its commas (no cell holds one).
std::vector<std::vector<std::string>> csv_rows(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream cells_in(line);
    for (std::string cell; std::getline(cells_in, cell, ',');)
      cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

// One result of the season: the round, the winner and the loser as the field spells them,
// and for the final its score.
struct SeasonResult {
  int round = 0;
  std::string winner, loser, score;
};

std::vector<SeasonResult> season_results() {
  std::vector<SeasonResult> results;
  for (const std::vector<std::string>& row : csv_rows(kSeasonFixture)) {
    EXPECT_EQ(row.size(), 4u);
    if (row.size() == 4) results.push_back({std::stoi(row[0]), row[1], row[2], row[3]});
  }
  return results;
}

// --- The players: a pool as an office draws it. ---

// A bracket on the field whose every game's pick is pick(game, upper team, lower team), the
// teams as the bracket has them so far, earliest round first.
template <typename Pick>
Bracket bracket_by(const Bracket& field, const std::string& name, Pick pick) {
  Bracket b = field;
  b.player_name = name;
  for (const Game* g : games_by_round()) {
    const std::string upper = trim_blanks(entrant(b, *g, 0)),
                      lower = trim_blanks(entrant(b, *g, 1));
    b.winner[size_t(g->index)] = pick(*g, upper, lower);
  }
  return b;
}

// The other team through game g, carried as far as the bracket had taken the old winner.
void change_pick(Bracket& b, const Game& g) {
  const std::string old = b.winner[size_t(g.index)];
  const std::string a = trim_blanks(entrant(b, g, 0)), c = trim_blanks(entrant(b, g, 1));
  const std::string other = old == a ? c : a;
  for (int n = g.index; n >= 0 && b.winner[size_t(n)] == old; n = games()[size_t(n)].next_game)
    b.winner[size_t(n)] = other;
}

// The field with every result of the season in its game.
Bracket played_season(const Bracket& field, const std::vector<SeasonResult>& season) {
  Bracket b = field;
  for (const SeasonResult& r : season)
    for (const Game* g : games_by_round()) {
      const std::string a = trim_blanks(entrant(b, *g, 0)), c = trim_blanks(entrant(b, *g, 1));
      if (trim_blanks(b.winner[size_t(g->index)]).empty() &&
          ((a == r.winner && c == r.loser) || (a == r.loser && c == r.winner))) {
        b.winner[size_t(g->index)] = r.winner;
        break;
      }
    }
  return b;
}

// Twelve brackets: the favourites and an exact copy of them, upset pickers of three kinds,
// five drawn by the seeds (the better seed more often), and two alike but for two games.
// (Four more, a second chalk bracket with another champion among them, make a few of the
// programmes below take the solver seconds each early on.)
std::vector<Bracket> season_players(const Bracket& field, const std::map<std::string, int>& seed,
                                    const Bracket& played) {
  auto better = [&](const std::string& a, const std::string& b) {
    return seed.at(b) < seed.at(a) ? b : a;  // of equal seeds the upper team
  };
  auto worse = [&](const std::string& a, const std::string& b) {
    return better(a, b) == a ? b : a;
  };
  std::vector<Bracket> players;
  players.push_back(
      bracket_by(field, "Chalk", [&](const Game&, auto& a, auto& b) { return better(a, b); }));
  players.push_back(players.back());
  players.back().player_name = "Chalk Again";
  // Every first-round game of a 10, 11 or 12 seed to the underdog, the favourites after.
  players.push_back(bracket_by(field, "Upset Fan", [&](const Game& g, auto& a, auto& b) {
    const int under = std::max(seed.at(a), seed.at(b));
    return g.round == 1 && under >= 10 && under <= 12 ? worse(a, b) : better(a, b);
  }));
  players.push_back(
      bracket_by(field, "Underdogs", [&](const Game&, auto& a, auto& b) { return worse(a, b); }));
  // A twelve seed to the final four, the underdog in every other second-round game.
  players.push_back(bracket_by(field, "Cinderella", [&](const Game& g, auto& a, auto& b) {
    if ((a == "McNeese St" || b == "McNeese St") && g.round <= 4) return std::string("McNeese St");
    return g.round == 2 ? worse(a, b) : better(a, b);
  }));
  // Drawn by the seeds: the team of seed s against seed t wins (17 - s) times in (34 - s - t).
  std::mt19937 random(2025);
  auto drawn = [&](const std::string& name) {
    return bracket_by(field, name, [&](const Game&, auto& a, auto& b) {
      const int sa = 17 - seed.at(a), sb = 17 - seed.at(b);
      return int(random() % unsigned(sa + sb)) < sa ? a : b;
    });
  };
  for (int i = 1; i <= 5; ++i)
    players.push_back(drawn("Random " + std::to_string(i)));
  players.push_back(drawn("Near One"));
  players.push_back(players.back());
  // The other team in the first two games from the second round on where both teams the
  // bracket has there lost: apart while those games are open, level once they are played.
  Bracket& near = players.back();
  near.player_name = "Near Two";
  int changed = 0;
  for (const Game* g : games_by_round()) {
    const std::string pick = near.winner[size_t(g->index)];
    const std::string other = pick == trim_blanks(entrant(near, *g, 0))
                                  ? trim_blanks(entrant(near, *g, 1))
                                  : trim_blanks(entrant(near, *g, 0));
    const std::string won = played.winner[size_t(g->index)];
    if (g->round >= 2 && changed < 2 && pick != won && other != won) {
      change_pick(near, *g);
      ++changed;
    }
  }
  EXPECT_EQ(changed, 2);
  return players;
}

// The tie-breaker's guesses: the copies 12 away from 128 on either side (still level at the
// end), the near pair 3 and 8 away (the first ahead at the end), the underdogs' player without
// one.
std::map<std::string, int> season_guesses(const std::vector<Bracket>& players) {
  std::map<std::string, int> guesses{
      {"Chalk", 140}, {"Chalk Again", 116}, {"Near One", 131}, {"Near Two", 120}};
  int next = 101;
  for (const Bracket& p : players)
    if (p.player_name != "Underdogs" && !guesses.count(p.player_name))
      guesses[p.player_name] = next, next += 7;
  return guesses;
}

// --- The exact answers. ---

// One stage of the season as the exact answers see it: the undecided games earliest round
// first, each side a fixed team or an earlier undecided game; the players' points now and
// their picks of the undecided games; and once the final's total is known, the tie-breaker's
// order of players level on points (lower first, equal values tied).
class ExactPlaces {
 public:
  struct Range {
    int fewest = INT_MAX, most = -1;  // rivals strictly ahead, over every outcome
  };

  ExactPlaces(const Bracket& results, const std::vector<Bracket>& players, std::vector<int> order)
      : players_(players.size()), order_(std::move(order)) {
    std::map<std::string, int> team_id;
    for (size_t i = 0; i < results.team.size(); ++i)
      team_id[trim_blanks(results.team[i])] = int(i);
    auto id_of = [&](const std::string& name) {
      auto at = team_id.find(trim_blanks(name));
      return at == team_id.end() ? -1 : at->second;
    };
    std::vector<int> open_of(games().size(), -1);
    for (const Game* g : games_by_round()) {
      const std::string won = trim_blanks(results.winner[size_t(g->index)]);
      if (!won.empty()) continue;
      Open open;
      open.points = g->points;
      for (int k = 0; k < 2; ++k) {
        const int from = g->feeder_game[size_t(k)];
        if (from >= 0 && open_of[size_t(from)] >= 0) {
          open.from[size_t(k)] = open_of[size_t(from)];
          const Open& feeder = open_[size_t(open.from[size_t(k)])];
          open.can_win.insert(open.can_win.end(), feeder.can_win.begin(), feeder.can_win.end());
        } else {
          open.fixed[size_t(k)] = id_of(entrant(results, *g, k));
          EXPECT_GE(open.fixed[size_t(k)], 0) << g->label << " has no team on side " << k;
          open.can_win.push_back(open.fixed[size_t(k)]);
        }
        if (k == 0) open.side_0 = open.can_win.size();
      }
      for (const Bracket& p : players)
        open.pick.push_back(id_of(p.winner[size_t(g->index)]));
      open_of[size_t(g->index)] = int(open_.size());
      open_.push_back(open);
    }
    for (const Bracket& p : players) {
      int points = 0;
      for (const Game& g : games()) {
        const std::string won = trim_blanks(results.winner[size_t(g.index)]);
        if (!won.empty() && won == trim_blanks(p.winner[size_t(g.index)])) points += g.points;
      }
      now_.push_back(points);
    }
  }

  int undecided() const { return int(open_.size()); }

  // Every outcome, each player's count of rivals ahead in it.
  std::vector<Range> walk() {
    ranges_.assign(players_, Range());
    winner_.assign(open_.size(), -1);
    scores_.assign((open_.size() + 1) * players_, 0);
    std::copy(now_.begin(), now_.end(), scores_.begin());
    walk_from(0);
    return ranges_;
  }

  // Per player, the fewest rivals ahead and the most as two integer programmes.
  std::vector<Range> solve() const {
    EXPECT_TRUE(order_.empty()) << "the programmes know no tie-breaker";
    std::vector<Range> ranges(players_);
    for (size_t p = 0; p < players_; ++p) {
      ranges[p].fewest = solve_for(p, false);
      ranges[p].most = solve_for(p, true);
    }
    return ranges;
  }

 private:
  struct Open {
    int points = 0;
    std::array<int, 2> from{-1, -1};   // the undecided feeder on each side, or -1
    std::array<int, 2> fixed{-1, -1};  // else the team on that side
    std::vector<int> can_win;          // every team that can win it: side 0's, then side 1's
    size_t side_0 = 0;                 // how many of them come from side 0
    std::vector<int> pick;             // per player, the team picked, or -1
  };

  // How many rivals of p the scores put strictly ahead of p.
  int ahead(const int* score, size_t p) const {
    int count = 0;
    if (order_.empty()) {
      for (size_t q = 0; q < players_; ++q)
        count += score[q] > score[p];
    } else {
      for (size_t q = 0; q < players_; ++q)
        count += score[q] > score[p] || (score[q] == score[p] && order_[q] < order_[p]);
    }
    return count;
  }

  void walk_from(size_t depth) {
    const int* score = &scores_[depth * players_];
    if (depth == open_.size()) {
      for (size_t p = 0; p < players_; ++p) {
        const int count = ahead(score, p);
        ranges_[p].fewest = std::min(ranges_[p].fewest, count);
        ranges_[p].most = std::max(ranges_[p].most, count);
      }
      return;
    }
    const Open& game = open_[depth];
    int* next = &scores_[(depth + 1) * players_];
    for (size_t k = 0; k < 2; ++k) {
      const int team = game.from[k] >= 0 ? winner_[size_t(game.from[k])] : game.fixed[k];
      winner_[depth] = team;
      for (size_t p = 0; p < players_; ++p)
        next[p] = score[p] + (game.pick[p] == team ? game.points : 0);
      walk_from(depth + 1);
    }
  }

  // What player q earns at open game g when team wins it.
  int gain(size_t g, int team, size_t q) const {
    return open_[g].pick[q] == team ? open_[g].points : 0;
  }

  // The most (`high`) or the least that q's points less p's can grow by over the open games,
  // in one pass up the bracket: per game and team that can win it, the best of the games below
  // that give it the game.
  int extreme_margin(size_t q, size_t p, bool high) const {
    std::vector<std::vector<int>> with(open_.size());
    std::vector<int> best(open_.size()), feeds(open_.size(), -1);
    auto better = [&](int a, int b) { return high ? std::max(a, b) : std::min(a, b); };
    for (size_t g = 0; g < open_.size(); ++g) {
      const Open& game = open_[g];
      best[g] = high ? INT_MIN : INT_MAX;
      for (size_t i = 0; i < game.can_win.size(); ++i) {
        const size_t k = i < game.side_0 ? 0 : 1;
        const int team = game.can_win[i];
        int v = gain(g, team, q) - gain(g, team, p);
        if (const int down = game.from[k]; down >= 0)
          v += with[size_t(down)][k == 0 ? i : i - game.side_0];
        if (const int other = game.from[1 - k]; other >= 0) v += best[size_t(other)];
        with[g].push_back(v);
        best[g] = better(best[g], v);
      }
      for (int from : game.from)
        if (from >= 0) feeds[size_t(from)] = int(g);
    }
    int total = 0;
    for (size_t g = 0; g < open_.size(); ++g)
      if (feeds[g] < 0) total += best[g];
    return total;
  }

  // The fewest rivals strictly ahead of p in any outcome (`most`: the most). Columns: a 0/1
  // x[g][t] per undecided game g and team t that can win it, and a 0/1 y[q] per rival q.
  // Rows: one winner a game; a game's winner won its feeder; and per rival, with d its margin
  // over p (its points less p's, linear in x) and U, L bounds on d over every outcome:
  //   fewest: d <= U y       (a rival left out, y = 0, is not ahead); minimise the sum of y
  //   most:   d >= 1 - K (1 - y), K = 1 - L  (a rival counted is ahead); maximise it.
  int solve_for(size_t p, bool most) const {
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, most ? GLP_MAX : GLP_MIN);
    std::vector<int> first_column;  // per game, the column of its can_win[0]
    int columns = 0;
    for (const Open& game : open_) {
      first_column.push_back(columns + 1);
      columns += int(game.can_win.size());
    }
    const int x_columns = columns;
    // Rivals of the same points and picks have the same margin: one column for them all,
    // counted as many times (a copy's symmetry would only make the solver search twice).
    std::vector<int> rivals, copies;
    for (size_t q = 0; q < players_; ++q) {
      if (q == p) continue;
      auto same = std::find_if(rivals.begin(), rivals.end(), [&](int r) {
        return now_[size_t(r)] == now_[q] &&
               std::all_of(open_.begin(), open_.end(),
                           [&](const Open& g) { return g.pick[size_t(r)] == g.pick[q]; });
      });
      if (same != rivals.end()) {
        ++copies[size_t(same - rivals.begin())];
      } else {
        rivals.push_back(int(q));
        copies.push_back(1);
      }
    }
    columns += int(rivals.size());
    glp_add_cols(lp, columns);
    for (int c = 1; c <= columns; ++c) {
      glp_set_col_kind(lp, c, GLP_BV);
      glp_set_obj_coef(lp, c, c > x_columns ? copies[size_t(c - x_columns - 1)] : 0);
    }
    std::vector<int> at_row{0}, at_column{0};
    std::vector<double> at_value{0};
    auto add_row = [&](int bound, double value, const std::vector<std::pair<int, double>>& terms) {
      const int row = glp_add_rows(lp, 1);
      glp_set_row_bnds(lp, row, bound, bound == GLP_LO || bound == GLP_FX ? value : 0,
                       bound == GLP_UP || bound == GLP_FX ? value : 0);
      for (const auto& [column, coefficient] : terms) {
        at_row.push_back(row);
        at_column.push_back(column);
        at_value.push_back(coefficient);
      }
    };
    auto column_of = [&](size_t g, int team) {
      const std::vector<int>& teams = open_[g].can_win;
      return first_column[g] + int(std::find(teams.begin(), teams.end(), team) - teams.begin());
    };
    for (size_t g = 0; g < open_.size(); ++g) {
      std::vector<std::pair<int, double>> one;
      for (int team : open_[g].can_win)
        one.push_back({column_of(g, team), 1});
      add_row(GLP_FX, 1, one);
      for (int from : open_[g].from)
        if (from >= 0)
          for (int team : open_[size_t(from)].can_win)
            add_row(GLP_UP, 0, {{column_of(g, team), 1}, {column_of(size_t(from), team), -1}});
    }
    for (size_t r = 0; r < rivals.size(); ++r) {
      const size_t q = size_t(rivals[r]);
      const int base = now_[q] - now_[p];
      std::vector<std::pair<int, double>> margin;
      for (size_t g = 0; g < open_.size(); ++g)
        for (int team : open_[g].can_win)
          if (const int c = gain(g, team, q) - gain(g, team, p); c != 0)
            margin.push_back({column_of(g, team), c});
      const int upper = base + extreme_margin(q, p, true),
                lower = base + extreme_margin(q, p, false);
      const int y = x_columns + int(r) + 1;
      if (!most) {
        margin.push_back({y, -double(std::max(upper, 0))});
        add_row(GLP_UP, -base, margin);
      } else {
        const int k = std::max(1 - lower, 0);
        margin.push_back({y, -double(k)});
        add_row(GLP_LO, 1 - k - base, margin);
      }
    }
    glp_load_matrix(lp, int(at_row.size()) - 1, at_row.data(), at_column.data(), at_value.data());
    // The solver's cuts on: without them a few of the worst places of the chalk brackets
    // early on take it seconds each to prove.
    glp_iocp parm;
    glp_init_iocp(&parm);
    parm.presolve = GLP_ON;
    parm.msg_lev = GLP_MSG_OFF;
    parm.mir_cuts = parm.gmi_cuts = parm.cov_cuts = parm.clq_cuts = GLP_ON;
    const int status = glp_intopt(lp, &parm);
    EXPECT_EQ(status, 0) << "the solver stopped on player " << p;
    EXPECT_EQ(glp_mip_status(lp), GLP_OPT) << "no optimum for player " << p;
    const int optimum = int(std::lround(glp_mip_obj_val(lp)));
    // The outcome it found, checked and scored here: its count is the optimum.
    std::vector<int> winner(open_.size(), -1);
    for (size_t g = 0; g < open_.size(); ++g)
      for (int team : open_[g].can_win)
        if (glp_mip_col_val(lp, column_of(g, team)) > 0.5) {
          EXPECT_EQ(winner[g], -1) << "two winners of one game";
          winner[g] = team;
        }
    glp_delete_prob(lp);
    std::vector<int> score = now_;
    for (size_t g = 0; g < open_.size(); ++g) {
      const Open& game = open_[g];
      const bool from_side = (game.from[0] >= 0 && winner[size_t(game.from[0])] == winner[g]) ||
                             (game.from[1] >= 0 && winner[size_t(game.from[1])] == winner[g]) ||
                             game.fixed[0] == winner[g] || game.fixed[1] == winner[g];
      EXPECT_TRUE(from_side) << "a winner that did not win its way there";
      for (size_t q = 0; q < players_; ++q)
        if (game.pick[q] == winner[g]) score[q] += game.points;
    }
    EXPECT_EQ(ahead(score.data(), p), optimum) << "the optimum's outcome gives another count";
    return optimum;
  }

  size_t players_;
  std::vector<int> order_;
  std::vector<Open> open_;  // earliest round first; feeders before the games they feed
  std::vector<int> now_;
  // The walk's state.
  std::vector<Range> ranges_;
  std::vector<int> winner_, scores_;
};

// --- The season. ---

nlohmann::json standings() {
  const CommandRun run = run_command(run_standings_command, {"standings", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

// The final's total from its score, "65-63".
int score_total(const std::string& score) {
  const size_t dash = score.find('-');
  return std::stoi(score.substr(0, dash)) + std::stoi(score.substr(dash + 1));
}

// Where the program's search ends at its budget before it settles a player's places
// (places_settled false): the underdogs' bracket, far behind, late in the first round, its
// best place asking for the fewest of many rivals whose margins are all still open (after 26
// results it gives 8 where 7 is true). Its answers there are only bounds (a place some
// outcome gives), held to the exact ones as such; every other answer must be settled, and a
// search that settles these too is held to the exact answers like the rest.
const std::set<std::pair<size_t, std::string>> kUnsettled = {{26, "Underdogs"}, {28, "Underdogs"}};

// The stages one case checks, by the number of results recorded: the season in parts that
// ctest runs side by side, each part recording the results before it first.
struct Stages {
  size_t first = 0, last = 0;
};

void PrintTo(const Stages& stages, std::ostream* out) {
  *out << "stages " << stages.first << " to " << stages.last;
}

// Under the sanitizers (a Debug build with every access checked) the program's standings take
// seconds a stage early in the season and a case over half a minute: there each case checks
// its first and last stages and every fourth between, and still records every result.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kStageStep = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kStageStep = 4;
#else
constexpr size_t kStageStep = 1;
#endif
#else
constexpr size_t kStageStep = 1;
#endif

class SeasonPlaces : public ::testing::TestWithParam<Stages> {};

TEST_P(SeasonPlaces, EveryStageHasTheExactBestAndWorstPlaces) {
  const Stages stages = GetParam();
  if (kStageStep > 1)
    std::cout << "[   NOTE   ] a sanitizer build: every " << kStageStep
              << "th stage checked, and the last\n";
  glp_term_out(GLP_OFF);
  TempFolder folder;
  ASSERT_EQ(run_command(run_field_command, {"field", "import", kFieldFixture}).status, 0);
  Pool pool;
  ASSERT_EQ(load_pool(pool, false).problem, "");
  std::map<std::string, int> seeds;
  for (const std::vector<std::string>& row : csv_rows(kFieldFixture))
    seeds[row.at(2)] = std::stoi(row.at(1));
  ASSERT_EQ(seeds.size(), 64u);
  const std::vector<SeasonResult> season = season_results();
  ASSERT_EQ(season.size(), size_t(kGames));
  const std::vector<Bracket> players =
      season_players(pool.results, seeds, played_season(pool.results, season));
  ASSERT_TRUE(save_player_brackets(players));
  ASSERT_EQ(run_command(run_prizes_command, {"prizes", "60", "30", "10"}).status, 0);
  const std::map<std::string, int> guesses = season_guesses(players);
  for (const auto& [name, guess] : guesses)
    ASSERT_EQ(run_command(run_tiebreak_command, {"tiebreak", name, std::to_string(guess)}).status,
              0);

  Bracket before = pool.results;
  int last_round = 0, last_position = -1;
  std::optional<int> final_total;
  for (size_t stage = 0; stage <= stages.last; ++stage) {
    SCOPED_TRACE("after " + std::to_string(stage) + " results");
    if (stage > 0) {
      // The result recorded as the command records it, into the game the fixture says: the
      // loser's, of that round, after the round's games before it in the data files' order.
      const SeasonResult& r = season[stage - 1];
      std::vector<std::string> args{"won", r.winner};
      if (!r.score.empty()) args.insert(args.begin() + 1, {"--score", r.score});
      const CommandRun won = run_command(run_won_command, args);
      ASSERT_EQ(won.status, 0) << won.err;
      ASSERT_NE(won.out.find(r.winner + " over " + r.loser), std::string::npos) << won.out;
      Pool now;
      ASSERT_EQ(load_pool(now, false).problem, "");
      std::vector<const Game*> changed;
      for (const Game& g : games())
        if (now.results.winner[size_t(g.index)] != before.winner[size_t(g.index)])
          changed.push_back(&g);
      ASSERT_EQ(changed.size(), 1u);
      ASSERT_EQ(changed[0]->round, r.round);
      ASSERT_TRUE(r.round > last_round || changed[0]->file_position > last_position)
          << changed[0]->label << " out of the data files' order";
      last_round = r.round;
      last_position = changed[0]->file_position;
      before = now.results;
      if (!r.score.empty()) final_total = score_total(r.score);
    }
    if (stage < stages.first || ((stage - stages.first) % kStageStep != 0 && stage != stages.last))
      continue;
    // Once the final's total is known, players level on points are ordered by their guesses'
    // distances from it, no guess after every guess.
    std::vector<int> order;
    if (final_total)
      for (const Bracket& p : players) {
        auto guess = guesses.find(p.player_name);
        order.push_back(guess == guesses.end() ? INT_MAX : std::abs(guess->second - *final_total));
      }
    ExactPlaces exact(before, players, order);
    ASSERT_EQ(exact.undecided(), int(season.size() - stage));
    const std::vector<ExactPlaces::Range> ranges =
        exact.undecided() <= kWalkedGames ? exact.walk() : exact.solve();
    if (exact.undecided() <= kWalkedGames && exact.undecided() > 0 && stage % 4 == 0) {
      // The programmes held to the walk where both apply.
      const std::vector<ExactPlaces::Range> solved = exact.solve();
      for (size_t p = 0; p < players.size(); ++p) {
        EXPECT_EQ(solved[p].fewest, ranges[p].fewest) << players[p].player_name;
        EXPECT_EQ(solved[p].most, ranges[p].most) << players[p].player_name;
      }
    }

    const nlohmann::json j = standings();
    ASSERT_EQ(j["players"].size(), players.size());
    std::map<std::string, int> points;
    for (const nlohmann::json& each : j["players"])
      points[each["name"]] = each["points"];
    if (final_total) {
      EXPECT_EQ(*final_total, 128);
      EXPECT_EQ(j["final_total"], *final_total);
      // Level pairs for the tie-breaker: one at equal distances, one not.
      EXPECT_EQ(points["Chalk"], points["Chalk Again"]);
      EXPECT_EQ(points["Near One"], points["Near Two"]);
    }
    for (size_t p = 0; p < players.size(); ++p) {
      const std::string& name = players[p].player_name;
      SCOPED_TRACE(name);
      nlohmann::json o;
      for (const nlohmann::json& each : j["players"])
        if (each["name"] == name) o = each;
      ASSERT_TRUE(o.is_object());
      const int best = 1 + ranges[p].fewest, worst = 1 + ranges[p].most;
      const bool settled = o["places_settled"];
      if (!kUnsettled.count({stage, name})) {
        EXPECT_TRUE(settled);
      }
      if (settled) {
        EXPECT_EQ(o["best_place"], best);
        EXPECT_EQ(o["worst_place"], worst);
      } else {
        EXPECT_GE(o["best_place"], best);
        EXPECT_LE(o["best_place"], worst);
        EXPECT_GE(o["worst_place"], best);
        EXPECT_LE(o["worst_place"], worst);
      }
      EXPECT_EQ(o["in_the_money"], best <= kPaid);
      // At the end one place is left, and the standings rank by it: points, then the guess.
      if (exact.undecided() == 0) {
        EXPECT_EQ(best, worst);
        EXPECT_EQ(o["rank"], best);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Season2025, SeasonPlaces,
                         ::testing::Values(Stages{0, 7}, Stages{8, 15}, Stages{16, 23},
                                           Stages{24, 31}, Stages{32, 39}, Stages{40, 63}),
                         [](const ::testing::TestParamInfo<Stages>& info) {
                           return "After" + std::to_string(info.param.first) + "To" +
                                  std::to_string(info.param.last) + "Results";
                         });

}  // namespace
}  // namespace brackivo::testing
