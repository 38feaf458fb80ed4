// The bracket's shape and the pool's picks, turned into the forest of undecided games that
// the exact search and the share counter walk.
#include "outlook/outlook_tree.h"

#include <algorithm>
#include <map>

#include "model/scoring.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

struct Builder {
  const BracketSlots& results;
  const std::vector<bool>& decided;
  OutlookTree& tree;
  std::vector<int> node_of_game;

  int build(int game) {
    const Game& table_game = games()[size_t(game)];
    OutlookNode node;
    node.game = game;
    node.points = table_game.points;
    node.lo = int(tree.leaf_name.size());
    for (int k = 0; k < 2; ++k) {
      int feeder = table_game.feeder_game[size_t(k)];
      if (feeder >= 0 && !decided[size_t(feeder)]) {
        node.child[size_t(k)] = build(feeder);
      } else {
        tree.leaf_name.push_back(trim_blanks(entrant(results, table_game, k)));
      }
      if (k == 0) node.mid = int(tree.leaf_name.size());
    }
    node.hi = int(tree.leaf_name.size());
    tree.nodes.push_back(node);
    node_of_game[size_t(game)] = int(tree.nodes.size()) - 1;
    return int(tree.nodes.size()) - 1;
  }
};

// The most final points player p has in any outcome.
int most_points(const OutlookTree& tree, int p) {
  // best[entry(n, leaf)]: the most points the games of subtree n give p when leaf wins it.
  std::vector<int> best(tree.entries), top(tree.nodes.size(), 0);
  for (size_t n = 0; n < tree.nodes.size(); ++n) {
    const OutlookNode& node = tree.nodes[n];
    for (int leaf = node.lo; leaf < node.hi; ++leaf) {
      int k = tree.side(int(n), leaf);
      int down = node.child[size_t(k)], other = node.child[size_t(1 - k)];
      int v = tree.hit(p, int(n), leaf);
      if (down >= 0) v += best[tree.entry(down, leaf)];
      if (other >= 0) v += top[size_t(other)];
      best[tree.entry(int(n), leaf)] = v;
      top[n] = std::max(top[n], v);
    }
  }
  int total = tree.now[size_t(p)];
  for (int r : tree.roots)
    total += top[size_t(r)];
  return total;
}

}  // namespace

OutlookTree build_outlook_tree(const BracketSlots& results,
                               const std::vector<PlayerRecord>& players) {
  std::vector<bool> decided(games().size());
  for (const Game& g : games())
    decided[size_t(g.index)] = !trim_blanks(results.winner[size_t(g.index)]).empty();
  OutlookTree tree;
  Builder builder{results, decided, tree, std::vector<int>(games().size(), -1)};
  // The trees are built in the file order of their top games, so that the leaves and the
  // sampled outcomes are numbered the same on every run.
  for (int i : games_in_file_order()) {
    const int next = games()[size_t(i)].next_game;
    bool top = next < 0 || decided[size_t(next)];
    if (!decided[size_t(i)] && top) tree.roots.push_back(builder.build(i));
  }

  for (const OutlookNode& node : tree.nodes) {
    tree.entry_offset.push_back(tree.entries);
    tree.entries += size_t(node.hi - node.lo);
  }

  std::map<std::string, int> team_ids;
  for (const std::string& name : tree.leaf_name) {
    int id = -1;
    if (!name.empty()) id = team_ids.emplace(name, int(team_ids.size())).first->second;
    tree.leaf_team.push_back(id);
  }

  tree.players = int(players.size());
  tree.pick.assign(players.size() * tree.nodes.size(), -1);
  for (size_t p = 0; p < players.size(); ++p) {
    const PlayerBracket& picks = players[p].bracket;
    tree.now.push_back(score_bracket(picks, results));
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
      std::string pick = trim_blanks(picks.winner[size_t(tree.nodes[n].game)]);
      auto it = pick.empty() ? team_ids.end() : team_ids.find(pick);
      if (it != team_ids.end()) tree.pick[p * tree.nodes.size() + n] = it->second;
    }
  }
  tree.gains.assign(tree.entries * players.size(), 0);
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    for (int leaf = tree.nodes[n].lo; leaf < tree.nodes[n].hi; ++leaf) {
      uint8_t* row = &tree.gains[tree.entry(int(n), leaf) * players.size()];
      for (int p = 0; p < tree.players; ++p)
        row[p] = uint8_t(tree.hit(p, int(n), leaf));
    }
  for (int p = 0; p < tree.players; ++p)
    tree.most.push_back(most_points(tree, p));
  return tree;
}

std::vector<ScenarioPick> scenario_of(const OutlookTree& tree, const std::vector<int>& winner) {
  std::vector<std::pair<int, int>> by_place;  // file position, node
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    by_place.emplace_back(games()[size_t(tree.nodes[n].game)].file_position, int(n));
  std::sort(by_place.begin(), by_place.end());
  std::vector<ScenarioPick> picks;
  for (auto [position, n] : by_place) {
    const Game& g = games()[size_t(tree.nodes[size_t(n)].game)];
    picks.push_back({g.place, g.round, tree.leaf_name[size_t(winner[size_t(n)])]});
  }
  return picks;
}

}  // namespace brackivo
