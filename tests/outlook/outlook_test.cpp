#include "outlook/outlook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "model/scoring.h"
#include "model/seed_odds.h"
#include "outlook/outlook_model.h"
#include "outlook/outlook_search.h"
#include "outlook/outlook_tree.h"
#include "platform/text_helpers.h"
#include "store/bracket_places.h"

namespace brackivo {
namespace {

// --- The reference: every outcome walked, every player scored by the program's scoring. ---

struct RefGame {
  GamePlace place;
  GamePlace a, b;  // the places of its two teams
};

// All 63 games, earlier rounds first (so a game's teams are filled before it is played).
std::vector<RefGame> games_by_round() {
  std::vector<RefGame> games;
  for (int round = 1; round <= 6; ++round)
    for (int r = 1; r <= 4; ++r)
      for (int s = 9; s <= 18; ++s)
        for (int c = 1; c <= 2; ++c) {
          int slot_round = s <= 12 ? 1 : s <= 14 ? 2 : s - 12;
          if (slot_round != round) continue;
          if (s == 16 && c == 2) continue;
          if (s >= 17 && r != 1) continue;
          if (s == 18 && c == 2) continue;
          RefGame g{{r, s, c}, {}, {}};
          int from;
          if (s <= 12)
            from = (s - 9) * 2 + c;
          else if (s <= 14)
            from = 9 + (s - 13) * 2 + (c - 1);
          else
            from = s == 15 ? 13 + (c - 1) : 15;
          g.a = {r, from, 1};
          g.b = {r, from, 2};
          if (s == 17) {
            g.a = {c, 16, 1};
            g.b = {c + 2, 16, 1};
          } else if (s == 18) {
            g.a = {1, 17, 1};
            g.b = {1, 17, 2};
          }
          games.push_back(g);
        }
  return games;
}

std::string& at(BracketSlots& t, const GamePlace& p) {
  return value_at(t, {p.region, p.slot, p.column});
}

struct RefPlayer {
  int points = 0, max_possible = 0;
  FirstPlace first_place = FirstPlace::kNo;
  double win_share = 0;
  double chance = 0;  // each outcome weighed by the product of its games' chances
};

// The chance that team a beats team b, written here from the models' definitions: the seed
// of a team is that of its starting place; seed i beats seed j with chance j / (i + j), and
// rating x beats rating y with the normal distribution's share below (x - y) / 11 (a team
// without a rating takes the average).
struct RefOdds {
  ChanceSource source;
  std::map<std::string, int> seeds;

  RefOdds(const BracketSlots& results, ChanceSource from) : source(std::move(from)) {
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 8; ++s)
        for (int c = 1; c <= 2; ++c) {
          const std::string team = trim_blanks(value_at(results, {r, s, c}));
          if (!team.empty()) seeds.emplace(team, kSeedOrder[((s - 1) * 2 + (c - 1)) % 16]);
        }
  }
  double operator()(const std::string& a, const std::string& b) const {
    if (a.empty() || b.empty()) return 0.5;
    if (source.from == ChancesFrom::kSeeds) {
      if (!seeds.count(a) || !seeds.count(b)) return 0.5;
      return double(seeds.at(b)) / double(seeds.at(a) + seeds.at(b));
    }
    if (source.from == ChancesFrom::kRatings) {
      double sum = 0;
      for (const auto& [team, rating] : source.ratings)
        sum += rating;
      const double average = sum / double(source.ratings.size());
      auto rating = [&](const std::string& t) {
        return source.ratings.count(t) ? source.ratings.at(t) : average;
      };
      const double z = (rating(a) - rating(b)) / 11.0;
      return 0.5 * std::erfc(-z / std::sqrt(2.0));
    }
    return 0.5;
  }
};

struct Reference {
  std::vector<RefGame> undecided;  // in round order
  std::vector<RefPlayer> players;  // file order
  // For each undecided game with two known teams, and each side: first place per player,
  // and the share of the outcomes with that side.
  std::vector<std::array<std::vector<FirstPlace>, 2>> if_wins;
  std::vector<std::array<std::vector<double>, 2>> share_if;
  std::vector<std::array<std::vector<double>, 2>> chance_if;  // weighed, by the odds
  // Per player, per undecided game: the winners it has in the outcomes that put the player
  // first (alone or shared).
  std::vector<std::vector<std::set<std::string>>> winners_when_first;
};

FirstPlace better(FirstPlace a, FirstPlace b) {
  return int(a) > int(b) ? a : b;
}

// Final totals of every player in the outcome given by the bits (one per undecided game).
std::vector<int> totals(const BracketSlots& results, const std::vector<RefGame>& undecided,
                        uint64_t bits, const std::vector<PlayerRecord>& players,
                        BracketSlots* completed_out = nullptr) {
  BracketSlots completed = results;
  for (size_t i = 0; i < undecided.size(); ++i) {
    const RefGame& g = undecided[i];
    at(completed, g.place) = trim_blanks(at(completed, (bits >> i) & 1 ? g.b : g.a));
  }
  std::vector<int> t;
  for (const PlayerRecord& p : players)
    t.push_back(score_bracket(p.bracket, completed));
  if (completed_out) *completed_out = completed;
  return t;
}

FirstPlace standing(const std::vector<int>& t, size_t p) {
  int others = -1;
  for (size_t q = 0; q < t.size(); ++q)
    if (q != p) others = std::max(others, t[q]);
  return t[p] > others    ? FirstPlace::kAlone
         : t[p] == others ? FirstPlace::kShared
                          : FirstPlace::kNo;
}

Reference reference(const BracketSlots& results, const std::vector<PlayerRecord>& players,
                    const RefOdds& odds) {
  Reference ref;
  for (const RefGame& g : games_by_round())
    if (trim_blanks(at(const_cast<BracketSlots&>(results), g.place)).empty())
      ref.undecided.push_back(g);
  const size_t n = ref.undecided.size();
  ref.players.assign(players.size(), {});
  std::vector<size_t> next;  // undecided games whose teams are known now
  for (size_t i = 0; i < n; ++i) {
    BracketSlots copy = results;
    if (!trim_blanks(at(copy, ref.undecided[i].a)).empty() &&
        !trim_blanks(at(copy, ref.undecided[i].b)).empty() &&
        trim_blanks(at(copy, ref.undecided[i].a)) != "" &&
        std::none_of(ref.undecided.begin(), ref.undecided.end(), [&](const RefGame& u) {
          return u.place == ref.undecided[i].a || u.place == ref.undecided[i].b;
        }))
      next.push_back(i);
  }
  ref.if_wins.assign(next.size(), {std::vector<FirstPlace>(players.size(), FirstPlace::kNo),
                                   std::vector<FirstPlace>(players.size(), FirstPlace::kNo)});
  ref.share_if.assign(next.size(), {std::vector<double>(players.size(), 0.0),
                                    std::vector<double>(players.size(), 0.0)});
  ref.chance_if = ref.share_if;
  std::vector<std::array<double, 2>> side_chance;  // per next game: the chance of each side
  for (size_t i : next) {
    const std::string a = trim_blanks(at(const_cast<BracketSlots&>(results), ref.undecided[i].a));
    const std::string b = trim_blanks(at(const_cast<BracketSlots&>(results), ref.undecided[i].b));
    side_chance.push_back({odds(a, b), odds(b, a)});
  }
  ref.winners_when_first.assign(players.size(), std::vector<std::set<std::string>>(n));
  for (size_t p = 0; p < players.size(); ++p)
    ref.players[p].points = score_bracket(players[p].bracket, results);
  for (uint64_t bits = 0; bits < (uint64_t(1) << n); ++bits) {
    BracketSlots completed;
    std::vector<int> t = totals(results, ref.undecided, bits, players, &completed);
    double weight = 1;
    for (size_t i = 0; i < n; ++i) {
      const std::string a = trim_blanks(at(completed, ref.undecided[i].a));
      const std::string b = trim_blanks(at(completed, ref.undecided[i].b));
      weight *= (bits >> i) & 1 ? odds(b, a) : odds(a, b);
    }
    int top = *std::max_element(t.begin(), t.end());
    int leaders = int(std::count(t.begin(), t.end(), top));
    for (size_t p = 0; p < players.size(); ++p) {
      RefPlayer& r = ref.players[p];
      r.max_possible = std::max(r.max_possible, t[p]);
      FirstPlace f = standing(t, p);
      r.first_place = better(r.first_place, f);
      if (t[p] == top) r.win_share += 1.0 / leaders / double(uint64_t(1) << n);
      if (t[p] == top) r.chance += weight / leaders;
      for (size_t i = 0; i < next.size(); ++i) {
        auto& side = ref.if_wins[i][(bits >> next[i]) & 1];
        side[p] = better(side[p], f);
        const size_t side_of = (bits >> next[i]) & 1;
        if (t[p] == top) {
          ref.share_if[i][side_of][p] += 1.0 / leaders / double(uint64_t(1) << (n - 1));
          ref.chance_if[i][side_of][p] += weight / leaders / side_chance[i][side_of];
        }
      }
      if (t[p] == top)
        for (size_t i = 0; i < n; ++i)
          ref.winners_when_first[p][i].insert(at(completed, ref.undecided[i].place));
    }
  }
  return ref;
}

// --- Pools to check. ---

// 64 teams, "T01".."T64" in starting order.
BracketSlots field() {
  BracketSlots b;
  int t = 1;
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "T%02d", t++);
        value_at(b, {r, s, c}) = name;
      }
  return b;
}

// Every game played, the team of the lower number winning.
BracketSlots played_out() {
  BracketSlots b = field();
  for (const RefGame& g : games_by_round())
    at(b, g.place) = std::min(at(b, g.a), at(b, g.b));
  return b;
}

// A whole bracket picked at random on this table's field (teams in the table's feeders).
PlayerRecord random_player(const std::string& name, const BracketSlots& results,
                           std::mt19937& random) {
  PlayerRecord p;
  p.name = name;
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c)
        value_at(p.bracket, {r, s, c}) = value_at(results, {r, s, c});
  for (const RefGame& g : games_by_round())
    at(p.bracket, g.place) = random() % 3 == 0 ? at(p.bracket, g.b) : at(p.bracket, g.a);
  value_at(p.bracket, {1, 18, 2}) = name;
  return p;
}

void clear(BracketSlots& b, std::initializer_list<GamePlace> places) {
  for (const GamePlace& p : places)
    at(b, p) = "";
}

// Every game of a region from a round on, left undecided.
void reopen_region(BracketSlots& b, int region, int from_slot) {
  for (int s = from_slot; s <= 16; ++s)
    for (int c = 1; c <= (s == 16 ? 1 : 2); ++c)
      value_at(b, {region, s, c}) = " ";
}

struct State {
  const char* what;
  std::function<void(BracketSlots&)> results;
  // Extra players after the random ones: given the results and the random players.
  std::function<void(const BracketSlots&, std::vector<PlayerRecord>&)> extra;
  int random_players;
};

// The check: every field of the engine's outlook against the reference.
void check_state(const State& state, unsigned seed, ChancesFrom from) {
  SCOPED_TRACE(state.what);
  SCOPED_TRACE(chances_from_text(from));
  BracketSlots results = played_out();
  state.results(results);
  std::mt19937 random(seed);
  std::vector<PlayerRecord> players;
  // Random players pick on the original field, as players do before the first game.
  const BracketSlots original = played_out();
  for (int i = 0; i < state.random_players; ++i)
    players.push_back(random_player("P" + std::to_string(i), original, random));
  if (state.extra) state.extra(results, players);

  // Ratings on a points scale, the better seeds higher, with one team left unrated.
  ChanceSource chances{from, {}};
  if (from == ChancesFrom::kRatings) {
    std::mt19937 rate(seed * 7);
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 8; ++s)
        for (int c = 1; c <= 2; ++c)
          if (r * s * c != 1)
            chances.ratings[trim_blanks(value_at(results, {r, s, c}))] =
                double(int(rate() % 30)) - kSeedOrder[(s - 1) * 2 + c - 1];
  }
  const Reference ref = reference(results, players, RefOdds(results, chances));
  const PoolOutlook out = compute_outlook(results, players, nullptr, chances);
  EXPECT_EQ(out.chances_from, from);

  EXPECT_EQ(out.undecided_games, int(ref.undecided.size()));
  EXPECT_EQ(out.outcomes, uint64_t(1) << ref.undecided.size());
  EXPECT_TRUE(out.win_share_exact);
  ASSERT_EQ(out.players.size(), players.size());

  // The order and the names of the score list itself.
  std::vector<std::string> lines;
  for (size_t p = 0; p < players.size(); ++p)
    lines.push_back(make_score_line(players[p].name, ref.players[p].points));
  std::stable_sort(lines.begin(), lines.end(), score_line_ranks_above);

  // Which file record each row is: rows of equal name and points keep file order.
  std::vector<bool> used(players.size());
  for (size_t i = 0; i < out.players.size(); ++i) {
    const PlayerOutlook& o = out.players[i];
    EXPECT_EQ(make_score_line(o.name, o.points), lines[i]) << "row " << i;
    size_t p = 0;
    while (p < players.size() &&
           (used[p] || players[p].name != o.name || ref.players[p].points != o.points))
      ++p;
    ASSERT_LT(p, players.size()) << o.name;
    used[p] = true;
    SCOPED_TRACE(o.name);
    const RefPlayer& r = ref.players[p];
    int ahead = 0;
    for (const RefPlayer& x : ref.players)
      ahead += x.points > r.points;
    EXPECT_EQ(o.rank, ahead + 1);
    EXPECT_EQ(o.max_possible, r.max_possible);
    EXPECT_EQ(o.first_place, r.first_place);
    EXPECT_NEAR(o.win_share, r.win_share, 1e-12);
    if (from == ChancesFrom::kCoin) {
      EXPECT_EQ(o.chance, o.win_share);
    } else {
      EXPECT_NEAR(o.chance, r.chance, 1e-12 + 1e-9 * r.chance);
      // A player who can finish first has a chance above nothing, and one who cannot none.
      EXPECT_EQ(o.chance > 0, o.first_place != FirstPlace::kNo);
    }

    // Needs: exactly the games with one winner in every outcome that puts the player first.
    std::vector<ScenarioPick> needs;
    if (o.first_place != FirstPlace::kNo)
      for (size_t i = 0; i < ref.undecided.size(); ++i)
        if (ref.winners_when_first[p][i].size() == 1)
          needs.push_back({ref.undecided[i].place, 0, *ref.winners_when_first[p][i].begin()});
    std::sort(needs.begin(), needs.end(), [](const ScenarioPick& a, const ScenarioPick& b) {
      return file_position(a.place) < file_position(b.place);
    });
    ASSERT_EQ(o.needs.size(), needs.size());
    for (size_t i = 0; i < needs.size(); ++i) {
      EXPECT_EQ(o.needs[i].place, needs[i].place);
      EXPECT_EQ(o.needs[i].winner, needs[i].winner);
    }

    // The scenario: every undecided game in file order, each winner one of the game's teams
    // in that outcome, and the player first in it (alone when alone).
    if (o.first_place == FirstPlace::kNo) {
      EXPECT_TRUE(o.scenario.empty());
      continue;
    }
    ASSERT_EQ(o.scenario.size(), ref.undecided.size());
    BracketSlots completed = results;
    for (const RefGame& g : ref.undecided) {  // round order
      auto it = std::find_if(o.scenario.begin(), o.scenario.end(),
                             [&](const ScenarioPick& s) { return s.place == g.place; });
      ASSERT_NE(it, o.scenario.end());
      EXPECT_TRUE(it->winner == trim_blanks(at(completed, g.a)) ||
                  it->winner == trim_blanks(at(completed, g.b)));
      EXPECT_EQ(it->round, g.place.slot <= 12 ? 1 : g.place.slot <= 14 ? 2 : g.place.slot - 12);
      at(completed, g.place) = it->winner;
    }
    for (size_t k = 1; k < o.scenario.size(); ++k) {
      auto key = [](const GamePlace& g) { return (g.region * 20 + g.slot) * 3 + g.column; };
      EXPECT_LT(key(o.scenario[k - 1].place), key(o.scenario[k].place));
    }
    std::vector<int> t;
    for (const PlayerRecord& pl : players)
      t.push_back(score_bracket(pl.bracket, completed));
    EXPECT_EQ(standing(t, p), o.first_place);
  }

  // Next games: those with both teams known now, in file order; the contenders in rank order.
  std::vector<size_t> next;
  for (size_t i = 0; i < ref.undecided.size(); ++i) {
    const RefGame& g = ref.undecided[i];
    bool fed = std::any_of(ref.undecided.begin(), ref.undecided.end(),
                           [&](const RefGame& u) { return u.place == g.a || u.place == g.b; });
    if (!fed && !trim_blanks(at(results, g.a)).empty() && !trim_blanks(at(results, g.b)).empty())
      next.push_back(i);
  }
  ASSERT_EQ(out.next_games.size(), next.size());
  for (size_t j = 0; j < next.size(); ++j) {
    // The reference's next games are in round order; find the engine's by place.
    auto it = std::find_if(out.next_games.begin(), out.next_games.end(), [&](const NextGame& g) {
      return g.place == ref.undecided[next[j]].place;
    });
    ASSERT_NE(it, out.next_games.end());
    const RefGame& g = ref.undecided[next[j]];
    EXPECT_EQ(it->teams[0], trim_blanks(at(results, g.a)));
    EXPECT_EQ(it->teams[1], trim_blanks(at(results, g.b)));
    std::vector<std::string> contenders;
    for (const PlayerOutlook& o : out.players)
      if (o.first_place != FirstPlace::kNo) contenders.push_back(o.name);
    ASSERT_EQ(it->players.size(), contenders.size());
    std::vector<bool> taken(players.size());
    for (size_t i = 0; i < it->players.size(); ++i) {
      EXPECT_EQ(it->players[i].name, contenders[i]);
      // The i-th contender's file record.
      size_t seen = 0, p = 0;
      for (const PlayerOutlook& o : out.players) {
        if (o.first_place == FirstPlace::kNo) continue;
        if (seen++ == i) {
          for (p = 0; p < players.size(); ++p)
            if (!taken[p] && players[p].name == o.name && ref.players[p].points == o.points) break;
          break;
        }
      }
      ASSERT_LT(p, players.size());
      taken[p] = true;
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(it->players[i].if_wins[size_t(k)], ref.if_wins[j][size_t(k)][p])
            << it->players[i].name << " if " << it->teams[size_t(k)];
        EXPECT_NEAR(it->players[i].win_share_if[size_t(k)], ref.share_if[j][size_t(k)][p], 1e-12)
            << it->players[i].name << " if " << it->teams[size_t(k)];
        const double weighed = from == ChancesFrom::kCoin ? ref.share_if[j][size_t(k)][p]
                                                          : ref.chance_if[j][size_t(k)][p];
        EXPECT_NEAR(it->players[i].chance_if[size_t(k)], weighed, 1e-12 + 1e-9 * weighed)
            << it->players[i].name << " if " << it->teams[size_t(k)];
      }
      const double chance =
          from == ChancesFrom::kCoin ? ref.players[p].win_share : ref.players[p].chance;
      EXPECT_NEAR(it->players[i].chance, chance, 1e-12 + 1e-9 * chance);
      EXPECT_NEAR(it->players[i].win_share, ref.players[p].win_share, 1e-12);
    }
  }
  for (size_t k = 1; k < out.next_games.size(); ++k) {
    auto key = [](const GamePlace& g) { return (g.region * 20 + g.slot) * 3 + g.column; };
    EXPECT_LT(key(out.next_games[k - 1].place), key(out.next_games[k].place));
  }
}

// The pools the reference checks: stages of a tournament, ties, dead and empty brackets,
// damaged tables, near copies of one bracket.
const std::vector<State>& checked_states() {
  static const std::vector<State> states = {
      {"final four to play",
       [](BracketSlots& b) {
         clear(b, {{1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       nullptr, 7},
      {"elite eight to play",
       [](BracketSlots& b) {
         for (int r = 1; r <= 4; ++r)
           clear(b, {{r, 16, 1}});
         clear(b, {{1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       nullptr, 8},
      {"one region from its second round, and the rest",
       [](BracketSlots& b) {
         reopen_region(b, 2, 13);
         clear(b, {{1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       nullptr, 6},
      {"nothing decided above two first-round games",
       [](BracketSlots& b) {
         clear(b, {{3, 9, 1}, {3, 9, 2}, {3, 13, 1}, {3, 15, 1}});
       },
       nullptr, 5},
      {"ties: two players with one bracket, and a copy with a different name",
       [](BracketSlots& b) {
         clear(b, {{1, 16, 1}, {1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       [](const BracketSlots&, std::vector<PlayerRecord>& players) {
         players.push_back(players[0]);
         PlayerRecord copy = players[1];
         copy.name = "Copy of P1";
         players.push_back(copy);
       },
       4},
      {"a player whose picks are all dead, and one with no picks",
       [](BracketSlots& b) {
         clear(b, {{4, 15, 1}, {4, 16, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       [](const BracketSlots& res, std::vector<PlayerRecord>& players) {
         PlayerRecord dead;
         dead.name = "Dead";
         for (const RefGame& g : games_by_round())
           at(dead.bracket, g.place) = "Gone";
         for (int s = 1; s <= 8; ++s)
           value_at(dead.bracket, {1, s, 1}) = value_at(res, {1, s, 1});
         players.insert(players.begin(), dead);
         PlayerRecord empty;
         empty.name = "Nobody, \"really\"";
         players.push_back(empty);
       },
       5},
      {"a player added before the field changed",
       [](BracketSlots& b) {
         // Two teams replaced in region 4's starting field and its games reopened.
         value_at(b, {4, 1, 1}) = "NEW1";
         value_at(b, {4, 2, 2}) = "NEW2";
         reopen_region(b, 4, 9);
         clear(b, {{1, 17, 2}, {1, 18, 1}});
         // Region 4's first round played up to its first four games.
         for (int s = 11; s <= 12; ++s)
           for (int c = 1; c <= 2; ++c)
             value_at(b, {4, s, c}) = std::min(value_at(b, {4, 2 * (s - 9) + c, 1}),
                                               value_at(b, {4, 2 * (s - 9) + c, 2}));
       },
       nullptr, 6},
      {"a damaged table: a later round decided first, a winner not in its game, an empty team",
       [](BracketSlots& b) {
         clear(b, {{2, 9, 1}, {2, 9, 2}, {1, 17, 1}, {1, 18, 1}, {3, 11, 1}});
         value_at(b, {2, 13, 1}) = "T17";    // decided while both of its games are not
         value_at(b, {1, 17, 2}) = "Ghost";  // not one of its two teams
         value_at(b, {3, 5, 2}) = " ";       // a starting place emptied
         clear(b, {{3, 13, 2}, {3, 14, 1}});
       },
       nullptr, 6},
      {"thirteen games, most players one bracket with a game or two changed",
       [](BracketSlots& b) {
         reopen_region(b, 3, 13);
         clear(b, {{4, 15, 1}, {4, 15, 2}, {4, 16, 1}, {1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       [](const BracketSlots& res, std::vector<PlayerRecord>& players) {
         // Copies of the first player, each with one or two picks turned to the other team
         // (the later rounds left as they were, as a hand-typed bracket would).
         std::mt19937 random(5);
         const std::vector<RefGame> all = games_by_round();
         for (int i = 0; i < 7; ++i) {
           PlayerRecord copy = players[0];
           copy.name = "Copy " + std::to_string(i);
           for (int k = 0; k <= i % 2; ++k) {
             const RefGame& g = all[all.size() - 1 - random() % 15];
             std::string& pick = at(copy.bracket, g.place);
             pick = pick == at(copy.bracket, g.a) ? at(copy.bracket, g.b) : at(copy.bracket, g.a);
           }
           players.push_back(copy);
         }
         (void)res;
       },
       1},
      {"twelve games across two regions",
       [](BracketSlots& b) {
         reopen_region(b, 1, 13);
         clear(b, {{2, 15, 1}, {2, 15, 2}, {2, 16, 1}, {1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
       },
       nullptr, 8},
  };
  return states;
}

TEST(Outlook, AgreesWithEveryOutcomeWalked) {
  // Each state three times over, with other players each time: with the games coin tosses,
  // by the seeds, and by ratings.
  unsigned seed = 1;
  for (const State& state : checked_states())
    for (ChancesFrom from : {ChancesFrom::kCoin, ChancesFrom::kSeeds, ChancesFrom::kRatings})
      check_state(state, seed++, from);
}

// --- The paid places against every outcome walked. ---

struct RefPlaces {
  std::vector<int> best, worst;            // per player
  std::vector<std::vector<double>> place;  // per player, per paid place
  std::vector<double> money;               // per player
  // Per next game (by place), per side, per player: the chance of the money.
  std::map<std::pair<int, int>, std::array<std::vector<double>, 2>> money_if;
};

// Every outcome weighed by its chance (a coin toss each with coin); a player's place is 1 +
// the players strictly ahead (more points, or as many and before in `order`), and players
// tied for places k..k+m-1 count 1/m in each.
RefPlaces place_reference(const BracketSlots& results, const std::vector<PlayerRecord>& players,
                          const RefOdds& odds, int paid, const std::vector<int>& order) {
  std::vector<RefGame> undecided;
  for (const RefGame& g : games_by_round())
    if (trim_blanks(at(const_cast<BracketSlots&>(results), g.place)).empty())
      undecided.push_back(g);
  const size_t n = undecided.size(), count = players.size();
  std::vector<size_t> next;
  for (size_t i = 0; i < n; ++i) {
    const RefGame& g = undecided[i];
    bool fed = std::any_of(undecided.begin(), undecided.end(),
                           [&](const RefGame& u) { return u.place == g.a || u.place == g.b; });
    if (!fed && !trim_blanks(at(const_cast<BracketSlots&>(results), g.a)).empty() &&
        !trim_blanks(at(const_cast<BracketSlots&>(results), g.b)).empty())
      next.push_back(i);
  }
  RefPlaces ref;
  ref.best.assign(count, INT_MAX);
  ref.worst.assign(count, 0);
  ref.place.assign(count, std::vector<double>(size_t(paid), 0.0));
  ref.money.assign(count, 0.0);
  std::vector<std::array<double, 2>> side_chance(next.size(), {0.0, 0.0});
  std::vector<std::array<std::vector<double>, 2>> money_if(
      next.size(), {std::vector<double>(count, 0.0), std::vector<double>(count, 0.0)});
  auto before = [&](size_t a, size_t b) { return !order.empty() && order[a] < order[b]; };
  for (uint64_t bits = 0; bits < (uint64_t(1) << n); ++bits) {
    BracketSlots completed;
    const std::vector<int> t = totals(results, undecided, bits, players, &completed);
    double weight = 1;
    for (size_t i = 0; i < n; ++i) {
      const std::string a = trim_blanks(at(completed, undecided[i].a));
      const std::string b = trim_blanks(at(completed, undecided[i].b));
      weight *= odds.source.from == ChancesFrom::kCoin ? 0.5
                : (bits >> i) & 1                      ? odds(b, a)
                                                       : odds(a, b);
    }
    for (size_t j = 0; j < next.size(); ++j) {
      const size_t side = (bits >> next[j]) & 1;
      side_chance[j][side] += weight;
    }
    for (size_t p = 0; p < count; ++p) {
      int ahead = 0, tied = 0;
      for (size_t q = 0; q < count; ++q) {
        if (t[q] > t[p] || (t[q] == t[p] && before(q, p))) ++ahead;
        if (t[q] == t[p] && !before(q, p) && !before(p, q)) ++tied;
      }
      ref.best[p] = std::min(ref.best[p], ahead + 1);
      ref.worst[p] = std::max(ref.worst[p], ahead + 1);
      double in_money = 0;
      for (int k = ahead + 1; k <= ahead + tied && k <= paid; ++k) {
        ref.place[p][size_t(k - 1)] += weight / tied;
        in_money += weight / tied;
      }
      ref.money[p] += in_money;
      for (size_t j = 0; j < next.size(); ++j)
        money_if[j][(bits >> next[j]) & 1][p] += in_money;
    }
  }
  for (size_t j = 0; j < next.size(); ++j) {
    for (size_t side = 0; side < 2; ++side)
      for (double& m : money_if[j][side])
        m /= side_chance[j][side];
    const GamePlace& at_place = undecided[next[j]].place;
    ref.money_if[{file_position(at_place), 0}] = money_if[j];
  }
  return ref;
}

void check_places(const State& state, unsigned seed, ChancesFrom from, int paid, bool ordered) {
  SCOPED_TRACE(state.what);
  SCOPED_TRACE(std::string(chances_from_text(from)) + ", " + std::to_string(paid) + " places paid" +
               (ordered ? ", a tie-breaker's order" : ""));
  BracketSlots results = played_out();
  state.results(results);
  std::mt19937 random(seed);
  std::vector<PlayerRecord> players;
  const BracketSlots original = played_out();
  for (int i = 0; i < state.random_players; ++i)
    players.push_back(random_player("P" + std::to_string(i), original, random));
  if (state.extra) state.extra(results, players);
  ChanceSource chances{from, {}};
  if (from == ChancesFrom::kRatings)
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 8; ++s)
        for (int c = 1; c <= 2; ++c)
          if (std::string team = trim_blanks(value_at(results, {r, s, c})); !team.empty())
            chances.ratings[team] = double(int(random() % 30)) - kSeedOrder[(s - 1) * 2 + c - 1];
  PlacesAsked asked;
  asked.paid = paid;
  // An order with ties of its own: players level in it stay tied.
  if (ordered)
    for (size_t p = 0; p < players.size(); ++p)
      asked.order.push_back(int(random() % 3));
  const RefPlaces ref =
      place_reference(results, players, RefOdds(results, chances), paid, asked.order);
  const PoolOutlook out = compute_outlook(results, players, nullptr, chances, asked);
  ASSERT_TRUE(out.win_share_exact);
  EXPECT_EQ(out.places_paid, paid);
  // The rows in file order: each row's record, by name and points in the score list's order.
  std::vector<bool> used(players.size());
  std::map<std::string, size_t> record_of_row;
  for (const PlayerOutlook& o : out.players) {
    size_t p = 0;
    while (p < players.size() && (used[p] || players[p].name != o.name ||
                                  score_bracket(players[p].bracket, results) != o.points))
      ++p;
    ASSERT_LT(p, players.size());
    used[p] = true;
    SCOPED_TRACE(o.name);
    EXPECT_TRUE(o.places_settled);
    EXPECT_EQ(o.best_place, ref.best[p]);
    EXPECT_EQ(o.worst_place, ref.worst[p]);
    ASSERT_EQ(o.place_chances.size(), size_t(paid));
    for (int k = 0; k < paid; ++k)
      EXPECT_NEAR(o.place_chances[size_t(k)], ref.place[p][size_t(k)], 1e-12) << "place " << k + 1;
    EXPECT_NEAR(o.money_chance, ref.money[p], 1e-12);
    // The first place's chance is the first-place chance, without a tie-breaker's order.
    if (!ordered) {
      EXPECT_NEAR(o.place_chances[0], o.chance, 1e-12);
    }
    EXPECT_EQ(o.money_chance > 0, o.best_place <= paid);
    record_of_row[o.name + "/" + std::to_string(o.points)] = p;
  }
  for (const NextGame& g : out.next_games) {
    auto it = ref.money_if.find({file_position(g.place), 0});
    ASSERT_NE(it, ref.money_if.end());
    size_t in_money = 0;
    for (const PlayerOutlook& o : out.players)
      in_money += o.best_place <= paid;
    ASSERT_EQ(g.money.size(), in_money);
    for (const MoneyInterest& m : g.money) {
      const PlayerOutlook& o =
          *std::find_if(out.players.begin(), out.players.end(),
                        [&](const PlayerOutlook& x) { return x.name == m.name; });
      const size_t p = record_of_row[o.name + "/" + std::to_string(o.points)];
      EXPECT_NEAR(m.chance, o.money_chance, 1e-15);
      for (size_t side = 0; side < 2; ++side)
        EXPECT_NEAR(m.chance_if[side], it->second[side][p], 1e-12) << m.name << " side " << side;
    }
  }
}

// Seventeen games: from the last sixteen on, and one region's second round's last two; and
// eighteen, two regions from their second round on, with near copies of one bracket.
TEST(Outlook, PlacesAgreeWithEveryOutcomeWalkedFurtherOut) {
  const State sixteen{"the last sixteen on, and two second-round games",
                      [](BracketSlots& b) {
                        for (int r = 1; r <= 4; ++r)
                          reopen_region(b, r, 15);
                        clear(b, {{2, 14, 1}, {2, 14, 2}, {1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
                      },
                      nullptr, 7};
  check_places(sixteen, 41, ChancesFrom::kSeeds, 3, false);
  check_places(sixteen, 42, ChancesFrom::kCoin, 5, true);
  const State eighteen{"two regions from their second round on, near copies",
                       [](BracketSlots& b) {
                         reopen_region(b, 1, 13);
                         reopen_region(b, 3, 13);
                         clear(b, {{1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
                         clear(b, {{2, 16, 1}});
                       },
                       [](const BracketSlots&, std::vector<PlayerRecord>& players) {
                         std::mt19937 random(8);
                         const std::vector<RefGame> all = games_by_round();
                         for (int i = 0; i < 4; ++i) {
                           PlayerRecord copy = players[0];
                           copy.name = "Near " + std::to_string(i);
                           const RefGame& g = all[all.size() - 1 - random() % 20];
                           std::string& pick = at(copy.bracket, g.place);
                           pick = pick == at(copy.bracket, g.a) ? at(copy.bracket, g.b)
                                                                : at(copy.bracket, g.a);
                           players.push_back(copy);
                         }
                       },
                       3};
  check_places(eighteen, 43, ChancesFrom::kRatings, 2, false);
}

TEST(Outlook, PlacesAgreeWithEveryOutcomeWalked) {
  unsigned seed = 100;
  for (const State& state : checked_states())
    for (ChancesFrom from : {ChancesFrom::kCoin, ChancesFrom::kSeeds, ChancesFrom::kRatings}) {
      const int paid = 1 + int(seed % 5);
      check_places(state, seed, from, paid, seed % 4 == 1);
      ++seed;
    }
}

// The integer programme that takes over the searches past their budget: the same answer
// as the search, for every player, with nothing and with each result ruled out, and an
// outcome that shows it. Random brackets and near copies of one, on an open final eight.
TEST(Outlook, ModelAgreesWithTheSearch) {
  BracketSlots results = played_out();
  for (int r = 1; r <= 4; ++r)
    clear(results, {{r, 16, 1}});
  clear(results, {{1, 15, 1}, {1, 15, 2}, {1, 17, 1}, {1, 17, 2}, {1, 18, 1}});
  std::mt19937 random(3);
  std::vector<PlayerRecord> players;
  for (int i = 0; i < 6; ++i)
    players.push_back(random_player("P" + std::to_string(i), played_out(), random));
  for (int i = 0; i < 6; ++i) {
    PlayerRecord copy = players[0];
    copy.name = "C" + std::to_string(i);
    at(copy.bracket, GamePlace{1 + i % 4, 16, 1}) = "T0" + std::to_string(1 + i);
    players.push_back(copy);
  }
  const OutlookTree tree = build_outlook_tree(results, players);
  // p's margin over its closest rival in the outcome.
  auto lead = [&](int p, const std::vector<int>& winner) {
    std::vector<int> t = tree.now;
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int q = 0; q < tree.players; ++q)
        t[size_t(q)] += tree.hit(q, int(n), winner[n]);
    int best = INT_MIN;
    for (int q = 0; q < tree.players; ++q)
      if (q != p) best = std::max(best, t[size_t(q)]);
    return t[size_t(p)] - best;
  };
  for (int p = 0; p < tree.players; ++p) {
    FirstPlaceFinder finder(tree, p);
    std::vector<RuledOut> cases = {{}};
    for (size_t n = 0; n < tree.nodes.size(); ++n)
      for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; leaf += 3)
        cases.push_back({int(n), leaf});
    for (const RuledOut& without : cases) {
      const FirstPlace searched = finder.find(without).first_place;
      for (int needed : {1, 0}) {
        std::vector<int> winner;
        const ModelBranching branching =
            needed == 1 ? ModelBranching::kSmallGamesFirst : ModelBranching::kEstimated;
        const bool found = solve_first_place_model(tree, p, needed, without, winner, branching) ==
                           ModelAnswer::kFound;
        EXPECT_EQ(found, needed == 1 ? searched == FirstPlace::kAlone : searched != FirstPlace::kNo)
            << "player " << p << " needing " << needed << " without " << without.node << "/"
            << without.leaf;
        if (!found) continue;
        EXPECT_GE(lead(p, winner), needed);
        if (without.node >= 0) {
          EXPECT_NE(winner[size_t(without.node)], without.leaf);
        }
        for (size_t n = 0; n < tree.nodes.size(); ++n)
          for (int k = 0; k < 2; ++k) {
            if (tree.nodes[n].child[size_t(k)] >= 0 && tree.side(int(n), winner[n]) == k) {
              EXPECT_EQ(winner[size_t(tree.nodes[n].child[size_t(k)])], winner[n]);
            }
          }
      }
    }
  }
  // Kept to some of the rivals, the programme answers as the search does on a pool of
  // those alone (the leaves are numbered by the results only, so the two trees share them).
  const std::vector<PlayerRecord> first_six(players.begin(), players.begin() + 6);
  const OutlookTree six = build_outlook_tree(results, first_six);
  const std::vector<int> rivals = {0, 1, 2, 3, 4, 5};
  std::vector<RuledOut> some = {{}};
  for (size_t n = 0; n < six.nodes.size(); n += 2)
    some.insert(some.end(), {{int(n), six.nodes[n].lo}, {int(n), six.nodes[n].hi - 1}});
  for (int p = 0; p < 6; ++p) {
    FirstPlaceFinder finder(six, p);
    for (const RuledOut& without : some) {
      const FirstPlace searched = finder.find(without).first_place;
      for (int needed : {1, 0}) {
        std::vector<int> winner;
        const bool found =
            solve_first_place_model(tree, p, needed, without, winner, ModelBranching::kEstimated, 0,
                                    &rivals) == ModelAnswer::kFound;
        EXPECT_EQ(found, needed == 1 ? searched == FirstPlace::kAlone : searched != FirstPlace::kNo)
            << "player " << p << " needing " << needed << " among six without " << without.node;
      }
    }
  }
}

// A programme the solver's library refuses (an entry outside the matrix) is an answer of
// its own, not the end of the program; the next programme is solved as usual, from threads
// at once.
TEST(Outlook, SolverErrorIsAnAnswer) {
  BinaryProgramme good;  // x1 + x2 = 1, x1 held at 0
  good.columns = 2;
  good.zero_columns = {1};
  good.rows = {{BinaryProgramme::kFixed, 1}};
  good.at_row = {0, 1, 1};
  good.at_column = {0, 1, 2};
  good.at_value = {0, 1, 1};
  BinaryProgramme bad = good;
  bad.at_row[2] = 7;  // no row 7
  BinaryProgramme none = good;
  none.zero_columns = {1, 2};
  std::vector<double> values;
  EXPECT_EQ(solve_binary_programme(bad, ModelBranching::kEstimated, 0, values),
            ModelAnswer::kFailed);
  ASSERT_EQ(solve_binary_programme(good, ModelBranching::kEstimated, 0, values),
            ModelAnswer::kFound);
  EXPECT_EQ(values, (std::vector<double>{0, 1}));
  EXPECT_EQ(solve_binary_programme(none, ModelBranching::kSmallGamesFirst, 0, values),
            ModelAnswer::kNone);
  std::vector<std::thread> threads;
  std::atomic<int> right{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      std::vector<double> mine;
      for (int i = 0; i < 20; ++i) {
        const bool fail = (i + t) % 3 == 0;
        const ModelAnswer a =
            solve_binary_programme(fail ? bad : good, ModelBranching::kEstimated, 0, mine);
        right += a == (fail ? ModelAnswer::kFailed : ModelAnswer::kFound);
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(right, 80);
}

// The README's example: two players level, the final left between a 1 seed and a 16 seed.
TEST(Outlook, ChanceOfTheReadmeExample) {
  BracketSlots results = played_out();
  const std::string one = value_at(results, {1, 1, 1}), sixteen = value_at(results, {2, 1, 2});
  value_at(results, {1, 17, 1}) = one;
  value_at(results, {1, 17, 2}) = sixteen;
  clear(results, {{1, 18, 1}});
  PlayerRecord ann{"Ann", results}, bo{"Bo", results};
  value_at(ann.bracket, {1, 18, 1}) = one;
  value_at(bo.bracket, {1, 18, 1}) = sixteen;
  const PoolOutlook out =
      compute_outlook(results, {ann, bo}, nullptr, ChanceSource{ChancesFrom::kSeeds, {}});
  ASSERT_EQ(out.players.size(), 2u);
  EXPECT_EQ(out.players[0].name, "Ann");
  EXPECT_DOUBLE_EQ(out.players[0].win_share, 0.5);
  EXPECT_DOUBLE_EQ(out.players[1].win_share, 0.5);
  EXPECT_NEAR(out.players[0].chance, 16.0 / 17, 1e-15);
  EXPECT_NEAR(out.players[1].chance, 1.0 / 17, 1e-15);
  ASSERT_EQ(out.next_games.size(), 1u);
  EXPECT_EQ(out.next_games[0].players[0].chance_if, (std::array<double, 2>{1, 0}));
}

// Before the first game, by the seeds: the chances sum to one, a contender's is never
// nothing, and the player who picked every favourite is far likelier to win than the one
// who picked every underdog, though their shares of the outcomes are alike.
TEST(Outlook, ChancesBeforeTheFirstGame) {
  BracketSlots results = field();
  std::vector<PlayerRecord> players;
  for (bool favourites : {true, false}) {
    PlayerRecord p{favourites ? "Favourites" : "Underdogs", results};
    for (const RefGame& g : games_by_round()) {
      const std::string a = at(p.bracket, g.a), b = at(p.bracket, g.b);
      const int seed_a = kSeedOrder[(std::stoi(a.substr(1)) - 1) % 16];
      const int seed_b = kSeedOrder[(std::stoi(b.substr(1)) - 1) % 16];
      at(p.bracket, g.place) = (seed_a < seed_b) == favourites ? a : b;
    }
    players.push_back(p);
  }
  std::mt19937 random(11);
  for (int i = 0; i < 6; ++i)
    players.push_back(random_player("R" + std::to_string(i), results, random));
  const PoolOutlook out =
      compute_outlook(results, players, nullptr, ChanceSource{ChancesFrom::kSeeds, {}});
  EXPECT_FALSE(out.win_share_exact);
  double sum = 0;
  const PlayerOutlook *favourites = nullptr, *underdogs = nullptr;
  for (const PlayerOutlook& p : out.players) {
    sum += p.chance;
    EXPECT_GT(p.chance, 0) << p.name;
    if (p.name == "Favourites") favourites = &p;
    if (p.name == "Underdogs") underdogs = &p;
  }
  EXPECT_NEAR(sum, 1.0, 1e-9);
  ASSERT_TRUE(favourites && underdogs);
  EXPECT_GT(favourites->chance, 0.3);
  EXPECT_LT(underdogs->chance, 1e-4);
}

TEST(Outlook, NoPlayersAndNothingUndecided) {
  PoolOutlook none = compute_outlook(played_out(), {});
  EXPECT_TRUE(none.players.empty());
  EXPECT_EQ(none.undecided_games, 0);
  EXPECT_EQ(none.outcomes, 1u);

  std::mt19937 random(7);
  std::vector<PlayerRecord> players = {random_player("A", played_out(), random),
                                       random_player("B", played_out(), random)};
  PoolOutlook done = compute_outlook(played_out(), players);
  ASSERT_EQ(done.players.size(), 2u);
  EXPECT_TRUE(done.next_games.empty());
  for (const PlayerOutlook& o : done.players) {
    EXPECT_EQ(o.max_possible, o.points);
    EXPECT_TRUE(o.scenario.empty());
  }
}

// Beyond the exact share limit: an estimate, the same on every run, that still hands out
// exactly one win per outcome; the exact answers stay exact (before the first game every
// bracket of its own can come true and finish alone; two equal brackets can only share).
TEST(Outlook, WholeTournamentAhead) {
  BracketSlots results = field();
  std::mt19937 random(11);
  std::vector<PlayerRecord> players;
  for (int i = 0; i < 20; ++i)
    players.push_back(random_player("P" + std::to_string(i), results, random));
  players.push_back(players[3]);
  PoolOutlook a = compute_outlook(results, players);
  PoolOutlook b = compute_outlook(results, players);
  EXPECT_EQ(a.undecided_games, 63);
  EXPECT_EQ(a.outcomes, uint64_t(1) << 63);
  EXPECT_FALSE(a.win_share_exact);
  EXPECT_EQ(a.next_games.size(), 32u);
  double sum = 0;
  for (size_t i = 0; i < a.players.size(); ++i) {
    const PlayerOutlook& o = a.players[i];
    EXPECT_EQ(o.win_share, b.players[i].win_share);
    EXPECT_EQ(o.max_possible, 192);
    EXPECT_EQ(o.first_place, o.name == "P3" ? FirstPlace::kShared : FirstPlace::kAlone);
    sum += o.win_share;
  }
  EXPECT_NEAR(sum, 1.0, 1e-9);
}

}  // namespace
}  // namespace brackivo
