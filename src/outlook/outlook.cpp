// The outlook put together: points and ranking as the score list has them, the exact
// answers per player, the shares, what each next game means for the contenders and what
// each contender needs.
#include "outlook/outlook.h"

#include <algorithm>
#include <limits>

#include "outlook/outlook_places.h"
#include "outlook/outlook_search.h"
#include "outlook/outlook_share.h"
#include "outlook/outlook_threads.h"
#include "outlook/outlook_tree.h"

namespace brackivo {

const char* first_place_text(FirstPlace f) {
  switch (f) {
    case FirstPlace::kAlone:
      return "alone";
    case FirstPlace::kShared:
      return "shared";
    case FirstPlace::kNo:
      break;
  }
  return "no";
}

namespace {

// The games that can be played next (both sides fixed teams with names), as nodes in the
// file order of their places.
std::vector<int> next_game_nodes(const OutlookTree& tree) {
  std::vector<std::pair<int, int>> next;  // file position, node
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    if (node.child[0] < 0 && node.child[1] < 0 && !tree.leaf_name[size_t(node.lo)].empty() &&
        !tree.leaf_name[size_t(node.mid)].empty())
      next.emplace_back(games()[size_t(node.game)].file_position, int(n));
  }
  std::sort(next.begin(), next.end());
  std::vector<int> nodes;
  for (auto [position, n] : next)
    nodes.push_back(n);
  return nodes;
}

// One contender's answers beyond first place itself, from its search.
struct ContenderAnswers {
  const OutlookTree& tree;
  FirstPlaceFinder& finder;
  const FirstPlaceFinding& found;
  // Outcomes known to put the player first (alone or shared), the found one first: a
  // result none of them varies may be a need.
  std::vector<std::vector<int>> winning;

  // What first place becomes if each team of each next game wins.
  std::vector<std::array<FirstPlace, 2>> if_wins(const std::vector<int>& next_nodes) {
    std::vector<std::array<FirstPlace, 2>> answers;
    for (int n : next_nodes) {
      const OutlookNode& node = tree.nodes[size_t(n)];
      std::array<FirstPlace, 2> f{};
      for (int k = 0; k < 2; ++k) {
        // The outcome that showed the player first answers for its own side (nothing
        // better than the whole can hold in a part); the other side is searched.
        if (found.winner[size_t(n)] == node.fixed_leaf(k)) {
          f[size_t(k)] = found.first_place;
          continue;
        }
        FirstPlaceFinding other = finder.find({n, node.fixed_leaf(1 - k)});
        f[size_t(k)] = other.first_place;
        if (other.first_place != FirstPlace::kNo) winning.push_back(std::move(other.winner));
      }
      answers.push_back(f);
    }
    return answers;
  }

  // The results every outcome that puts the player first holds, in file order: per node,
  // the found outcome's winner is a need unless an outcome known or found without it
  // still puts the player first.
  std::vector<ScenarioPick> needs(const std::vector<ScenarioPick>& scenario) {
    std::vector<bool> needed(tree.nodes.size(), false);
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
      const int leaf = found.winner[n];
      bool varies = false;
      for (const std::vector<int>& w : winning)
        varies |= w[n] != leaf;
      if (varies) continue;
      std::vector<int> w;
      if (finder.can_share_first({int(n), leaf}, w))
        winning.push_back(std::move(w));
      else
        needed[n] = true;
    }
    std::vector<ScenarioPick> picks;
    for (const ScenarioPick& pick : scenario) {
      const Game* g = game_at(pick.place);
      for (size_t n = 0; n < tree.nodes.size(); ++n)
        if (tree.nodes[n].game == g->index && needed[n]) picks.push_back(pick);
    }
    return picks;
  }
};

// Player p's exact answers: points, the most possible, first place with an outcome that
// shows it and what it needs; and (for a contender) first place after each next result.
PlayerOutlook answer_player(const OutlookTree& tree, const std::vector<PlayerRecord>& players,
                            size_t p, const std::vector<int>& next_nodes,
                            std::vector<std::array<FirstPlace, 2>>& if_wins,
                            std::vector<int>& winner) {
  PlayerOutlook o;
  o.name = players[p].name;
  o.points = tree.now[p];
  o.max_possible = max_possible_points(tree, int(p));
  FirstPlaceFinder finder(tree, int(p));
  const FirstPlaceFinding found = finder.find();
  o.first_place = found.first_place;
  if (o.first_place == FirstPlace::kNo) return o;
  o.scenario = scenario_of(tree, found.winner);
  winner = found.winner;
  ContenderAnswers answers{tree, finder, found, {found.winner}};
  if_wins = answers.if_wins(next_nodes);
  o.needs = answers.needs(o.scenario);
  return o;
}

// What one outcome gives p: its chance, split among those level at the top with p.
double outcome_share(const OutlookTree& tree, const LeafOdds& odds, const std::vector<int>& winner,
                     size_t p) {
  double chance = 1;
  std::vector<int> points = tree.now;
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    const int k = tree.side(int(n), winner[n]);
    const int other = node.child[size_t(1 - k)];
    chance *= odds.chance(winner[n], other >= 0 ? winner[size_t(other)] : node.fixed_leaf(1 - k));
    for (int q = 0; q < tree.players; ++q)
      points[size_t(q)] += tree.hit(q, int(n), winner[n]);
  }
  const int top = *std::max_element(points.begin(), points.end());
  if (points[p] != top) return 0;
  return chance / double(std::count(points.begin(), points.end(), top));
}

// A chance that some outcome gives, though the exact walk weighed it as nothing: its outcomes'
// chances, products of their games' chances, all fell below the least double (a few
// all-but-certain games lost, on ratings far apart). It is above nothing, so it is given as
// the least double.
double above_nothing(double chance, bool possible, const WinShares& shares) {
  return possible && chance == 0 && shares.exact && !shares.chance.empty()
             ? std::numeric_limits<double>::denorm_min()
             : chance;
}

// The score list's order: highest points first, equal points in file order, with ranks.
std::vector<PlayerOutlook> ranked(const std::vector<PlayerOutlook>& by_file,
                                  std::vector<size_t>& order) {
  order.resize(by_file.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return by_file[a].points > by_file[b].points; });
  std::vector<PlayerOutlook> players;
  for (size_t i = 0; i < order.size(); ++i) {
    PlayerOutlook o = by_file[order[i]];
    o.rank = i > 0 && o.points == players.back().points ? players.back().rank : int(i) + 1;
    players.push_back(std::move(o));
  }
  return players;
}

// What each next game's result does for each contender (in rank order).
std::vector<NextGame> next_game_answers(
    const OutlookTree& tree, const std::vector<int>& next_nodes,
    const std::vector<PlayerOutlook>& by_file, const std::vector<size_t>& order,
    const std::vector<std::vector<std::array<FirstPlace, 2>>>& if_wins, const WinShares& shares,
    const std::vector<bool>& money_contender) {
  std::vector<NextGame> next_games;
  for (size_t j = 0; j < next_nodes.size(); ++j) {
    const OutlookNode& node = tree.nodes[size_t(next_nodes[j])];
    const Game& table_game = games()[size_t(node.game)];
    NextGame g;
    g.place = table_game.place;
    g.round = table_game.round;
    g.teams = {tree.leaf_name[size_t(node.lo)], tree.leaf_name[size_t(node.mid)]};
    for (size_t p : order) {
      if (by_file[p].first_place == FirstPlace::kNo) continue;
      RootingInterest r;
      r.name = by_file[p].name;
      r.win_share = by_file[p].win_share;
      r.chance = by_file[p].chance;
      r.if_wins = if_wins[p][j];
      for (size_t k = 0; k < 2; ++k) {
        r.win_share_if[k] = shares.share_if[j][k][p];
        r.chance_if[k] =
            shares.chance.empty()
                ? r.win_share_if[k]
                : above_nothing(shares.chance_if[j][k][p], r.if_wins[k] != FirstPlace::kNo, shares);
      }
      g.players.push_back(std::move(r));
    }
    for (size_t p : order) {
      if (p >= money_contender.size() || !money_contender[p]) continue;
      g.money.push_back({by_file[p].name,
                         by_file[p].money_chance,
                         {shares.money_if[j][0][p], shares.money_if[j][1][p]}});
    }
    next_games.push_back(std::move(g));
  }
  return next_games;
}

}  // namespace

PoolOutlook compute_outlook(const BracketSlots& results, const std::vector<PlayerRecord>& players,
                            OutlookProgress* progress, const ChanceSource& chances,
                            const PlacesAsked& places) {
  OutlookProgress unwatched;
  OutlookProgress& shown = progress ? *progress : unwatched;
  const OutlookTree tree = build_outlook_tree(results, players);
  PoolOutlook outlook;
  outlook.undecided_games = int(tree.nodes.size());
  outlook.outcomes = uint64_t(1) << outlook.undecided_games;
  const std::vector<int> next_nodes = next_game_nodes(tree);

  std::vector<PlayerOutlook> by_file(players.size());
  std::vector<std::vector<std::array<FirstPlace, 2>>> if_wins(players.size());
  std::vector<std::vector<int>> winning(players.size());  // per contender, a winning outcome
  shown.total = players.size();
  shown.done = 0;
  shown.stage = OutlookProgress::kSearching;
  share_out(players.size(), [&](size_t p) {
    by_file[p] = answer_player(tree, players, p, next_nodes, if_wins[p], winning[p]);
    ++shown.done;
  });

  // The places: each player's best and worst, then who can finish in the money.
  const int paid = std::clamp(places.paid, 0, kMaxPaidPlaces);
  PlacesCounted counted;
  if (paid > 0) {
    shown.done = 0;
    share_out(players.size(), [&](size_t p) {
      const PlaceRange range =
          place_range(tree, int(p), places.order, by_file[p].first_place != FirstPlace::kNo);
      by_file[p].best_place = range.best;
      by_file[p].worst_place = range.worst;
      by_file[p].places_settled = range.best_settled && range.worst_settled;
      ++shown.done;
    });
    counted.paid = paid;
    counted.order = places.order;
    for (const PlayerOutlook& o : by_file)
      counted.contender.push_back(o.best_place <= paid || !o.places_settled);
  }

  shown.done = 0;
  shown.stage = OutlookProgress::kCounting;
  outlook.chances_from = chances.from;
  const LeafOdds odds(tree, results, chances);
  std::vector<bool> can_lead(players.size());
  for (size_t p = 0; p < players.size(); ++p)
    can_lead[p] = by_file[p].first_place != FirstPlace::kNo;
  const WinShares shares = count_win_shares(tree, next_nodes, &shown,
                                            chances.from == ChancesFrom::kCoin ? nullptr : &odds,
                                            paid > 0 ? &counted : nullptr, &can_lead);
  outlook.places_paid = paid;
  outlook.win_share_exact = shares.exact;
  for (size_t p = 0; p < players.size(); ++p) {
    by_file[p].win_share = shares.share[p];
    by_file[p].chance =
        shares.chance.empty()
            ? shares.share[p]
            : above_nothing(shares.chance[p], by_file[p].first_place != FirstPlace::kNo, shares);
    // An estimate never says nothing of a contender: the outcome found for it is a floor.
    if (!shares.exact && !shares.chance.empty() && by_file[p].first_place != FirstPlace::kNo)
      by_file[p].chance = std::max(by_file[p].chance, outcome_share(tree, odds, winning[p], p));
    if (paid > 0) {
      const auto first = shares.place.begin() + long(p) * paid;
      by_file[p].place_chances.assign(first, first + paid);
      by_file[p].money_chance = above_nothing(
          shares.money[p], by_file[p].places_settled && by_file[p].best_place <= paid, shares);
    }
  }

  std::vector<size_t> order;
  outlook.players = ranked(by_file, order);
  outlook.next_games =
      next_game_answers(tree, next_nodes, by_file, order, if_wins, shares, counted.contender);
  shown.stage = OutlookProgress::kDone;
  return outlook;
}

}  // namespace brackivo
