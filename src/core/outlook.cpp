// The outlook put together: points and ranking as the score list has them, the exact
// answers per player, the shares, and what each next game means for the contenders.
#include "core/outlook.h"

#include <algorithm>

#include "core/outlook_search.h"
#include "core/outlook_share.h"
#include "core/outlook_threads.h"
#include "core/outlook_tree.h"

namespace brackivo {

namespace {

// The winner an outcome gives a game, by the game's place.
const std::string* winner_in(const std::vector<ScenarioPick>& scenario, const GamePlace& place) {
  for (const ScenarioPick& pick : scenario)
    if (pick.place == place) return &pick.winner;
  return nullptr;
}

}  // namespace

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

PoolOutlook compute_outlook(const BracketSlots& results, const std::vector<PlayerRecord>& players) {
  const OutlookTree tree = build_outlook_tree(results, players);
  PoolOutlook outlook;
  outlook.undecided_games = int(tree.nodes.size());
  outlook.outcomes = uint64_t(1) << outlook.undecided_games;

  std::vector<PlayerOutlook> by_file(players.size());
  share_out(players.size(), [&](size_t p) {
    PlayerOutlook& o = by_file[p];
    o.name = players[p].name;
    o.points = tree.now[p];
    o.max_possible = max_possible_points(tree, int(p));
    FirstPlaceFinding found = find_first_place(tree, int(p));
    o.first_place = found.first_place;
    if (o.first_place != FirstPlace::kNo) o.scenario = scenario_of(tree, found.winner);
  });
  WinShares shares = count_win_shares(tree);
  outlook.win_share_exact = shares.exact;
  for (size_t p = 0; p < players.size(); ++p)
    by_file[p].win_share = shares.share[p];

  // The score list's order: highest points first, equal points in file order.
  std::vector<size_t> order(players.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return by_file[a].points > by_file[b].points; });
  for (size_t i = 0; i < order.size(); ++i) {
    PlayerOutlook o = by_file[order[i]];
    o.rank = i > 0 && o.points == outlook.players.back().points ? outlook.players.back().rank
                                                                : int(i) + 1;
    outlook.players.push_back(std::move(o));
  }

  // The games that can be played next: both sides fixed teams with names.
  std::vector<size_t> contenders;  // file index, in rank order
  for (size_t i = 0; i < order.size(); ++i)
    if (by_file[order[i]].first_place != FirstPlace::kNo) contenders.push_back(order[i]);
  std::vector<std::pair<int, int>> next;  // file position, node
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    if (node.child[0] < 0 && node.child[1] < 0 && !tree.leaf_name[size_t(node.lo)].empty() &&
        !tree.leaf_name[size_t(node.mid)].empty())
      next.emplace_back(games()[size_t(node.game)].file_position, int(n));
  }
  std::sort(next.begin(), next.end());
  for (auto [position, n] : next) {
    const OutlookNode& node = tree.nodes[size_t(n)];
    const Game& spec = games()[size_t(node.game)];
    NextGame g;
    g.place = spec.place;
    g.round = spec.round;
    g.teams = {tree.leaf_name[size_t(node.lo)], tree.leaf_name[size_t(node.mid)]};
    g.players.resize(contenders.size());
    for (int k = 0; k < 2; ++k) {
      BracketSlots settled = results;
      settled.at(g.place.region, g.place.slot, g.place.column) = g.teams[size_t(k)];
      const OutlookTree after = build_outlook_tree(settled, players);
      share_out(contenders.size(), [&](size_t i) {
        const PlayerOutlook& o = by_file[contenders[i]];
        // The outcome that showed the player first answers for its own side (nothing
        // better than the whole can hold in a part); the other side is searched.
        const std::string* won = winner_in(o.scenario, g.place);
        FirstPlace f = won && *won == g.teams[size_t(k)]
                           ? o.first_place
                           : find_first_place(after, int(contenders[i])).first_place;
        g.players[i].name = o.name;
        g.players[i].if_wins[size_t(k)] = f;
      });
    }
    outlook.next_games.push_back(std::move(g));
  }
  return outlook;
}

}  // namespace brackivo
