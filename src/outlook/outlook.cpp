// The outlook put together: points and ranking as the score list has them, the exact
// answers per player, the shares, what each next game means for the contenders and what
// each contender needs.
#include "outlook/outlook.h"

#include <algorithm>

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

PoolOutlook compute_outlook(const BracketSlots& results, const std::vector<PlayerRecord>& players,
                            OutlookProgress* progress) {
  OutlookProgress unwatched;
  OutlookProgress& shown = progress ? *progress : unwatched;
  const OutlookTree tree = build_outlook_tree(results, players);
  PoolOutlook outlook;
  outlook.undecided_games = int(tree.nodes.size());
  outlook.outcomes = uint64_t(1) << outlook.undecided_games;

  // The games that can be played next: both sides fixed teams with names.
  std::vector<std::pair<int, int>> next;  // file position, node
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    if (node.child[0] < 0 && node.child[1] < 0 && !tree.leaf_name[size_t(node.lo)].empty() &&
        !tree.leaf_name[size_t(node.mid)].empty())
      next.emplace_back(games()[size_t(node.game)].file_position, int(n));
  }
  std::sort(next.begin(), next.end());
  std::vector<int> next_nodes;
  for (auto [position, n] : next)
    next_nodes.push_back(n);

  // Per player, in file order: the exact answers, and for a contender what each next
  // result does and what every winning outcome holds.
  std::vector<PlayerOutlook> by_file(players.size());
  std::vector<std::vector<std::array<FirstPlace, 2>>> if_wins(players.size());
  shown.total = players.size();
  shown.done = 0;
  shown.stage = OutlookProgress::kSearching;
  share_out(players.size(), [&](size_t p) {
    struct Counted {
      OutlookProgress& shown;
      ~Counted() { ++shown.done; }
    } counted{shown};
    PlayerOutlook& o = by_file[p];
    o.name = players[p].name;
    o.points = tree.now[p];
    o.max_possible = max_possible_points(tree, int(p));
    FirstPlaceFinder finder(tree, int(p));
    FirstPlaceFinding found = finder.find();
    o.first_place = found.first_place;
    if (o.first_place == FirstPlace::kNo) return;
    o.scenario = scenario_of(tree, found.winner);
    // Outcomes known to put the player first: a result none of them varies is a need.
    std::vector<std::vector<int>> winning = {found.winner};
    for (int n : next_nodes) {
      const OutlookNode& node = tree.nodes[size_t(n)];
      std::array<FirstPlace, 2> f{};
      for (int k = 0; k < 2; ++k) {
        // The outcome that showed the player first answers for its own side (nothing
        // better than the whole can hold in a part); the other side is searched.
        const int leaf = node.fixed_leaf(k);
        if (found.winner[size_t(n)] == leaf) {
          f[size_t(k)] = o.first_place;
          continue;
        }
        FirstPlaceFinding other = finder.find({n, node.fixed_leaf(1 - k)});
        f[size_t(k)] = other.first_place;
        if (other.first_place != FirstPlace::kNo) winning.push_back(std::move(other.winner));
      }
      if_wins[p].push_back(f);
    }
    std::vector<int> needed;  // per node, the leaf every winning outcome has; -1 none
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
      const int leaf = found.winner[n];
      bool varies = false;
      for (const std::vector<int>& w : winning)
        varies |= w[n] != leaf;
      if (varies) {
        needed.push_back(-1);
        continue;
      }
      std::vector<int> w;
      if (finder.can_share_first({int(n), leaf}, w)) {
        winning.push_back(std::move(w));
        needed.push_back(-1);
      } else {
        needed.push_back(leaf);
      }
    }
    for (const ScenarioPick& pick : o.scenario) {
      const Game* g = game_at(pick.place);
      for (size_t n = 0; n < tree.nodes.size(); ++n)
        if (tree.nodes[n].game == g->index && needed[n] >= 0) o.needs.push_back(pick);
    }
  });
  shown.done = 0;
  shown.stage = OutlookProgress::kCounting;
  const WinShares shares = count_win_shares(tree, next_nodes, &shown);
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

  std::vector<size_t> contenders;  // file index, in rank order
  for (size_t i = 0; i < order.size(); ++i)
    if (by_file[order[i]].first_place != FirstPlace::kNo) contenders.push_back(order[i]);
  for (size_t j = 0; j < next_nodes.size(); ++j) {
    const OutlookNode& node = tree.nodes[size_t(next_nodes[j])];
    const Game& spec = games()[size_t(node.game)];
    NextGame g;
    g.place = spec.place;
    g.round = spec.round;
    g.teams = {tree.leaf_name[size_t(node.lo)], tree.leaf_name[size_t(node.mid)]};
    for (size_t p : contenders) {
      RootingInterest r;
      r.name = by_file[p].name;
      r.win_share = by_file[p].win_share;
      r.if_wins = if_wins[p][j];
      for (size_t k = 0; k < 2; ++k)
        r.win_share_if[k] = shares.share_if[j][k][p];
      g.players.push_back(std::move(r));
    }
    outlook.next_games.push_back(std::move(g));
  }
  shown.stage = OutlookProgress::kDone;
  return outlook;
}

}  // namespace brackivo
