// The bracket's shape and the pool's picks, turned into the forest of undecided games that
// the exact search and the share counter walk.
#include "core/outlook_tree.h"

#include <algorithm>
#include <map>

#include "core/scoring.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

int round_of_slot(int slot) {
  if (slot <= 12) return 1;
  if (slot <= 14) return 2;
  return slot - 12;
}

// The two places whose values meet in the game whose winner fills (region, slot, column).
std::array<GamePlace, 2> feeders_of(const GamePlace& g) {
  auto pair = [&](int region, int slot) {
    return std::array<GamePlace, 2>{GamePlace{region, slot, 1}, GamePlace{region, slot, 2}};
  };
  if (g.slot <= 12) return pair(g.region, 2 * (g.slot - 9) + g.column);
  if (g.slot <= 14) return pair(g.region, 9 + 2 * (g.slot - 13) + g.column - 1);
  if (g.slot == 15) return pair(g.region, 13 + g.column - 1);
  if (g.slot == 16) return pair(g.region, 15);
  if (g.slot == 17)
    return g.column == 1 ? std::array<GamePlace, 2>{GamePlace{1, 16, 1}, GamePlace{3, 16, 1}}
                         : std::array<GamePlace, 2>{GamePlace{2, 16, 1}, GamePlace{4, 16, 1}};
  return pair(1, 17);
}

std::vector<GameSpec> make_games() {
  std::vector<GameSpec> games;
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 9; s <= kSlots; ++s)
      for (int c = 1; c <= 2; ++c) {
        bool is_game =
            s <= 15 || (s == 16 && c == 1) || (r == 1 && s == 17) || (r == 1 && s == 18 && c == 1);
        if (!is_game) continue;
        GameSpec g;
        g.place = {r, s, c};
        g.round = round_of_slot(s);
        g.points = slot_points(s);
        g.feeders = feeders_of(g.place);
        games.push_back(g);
      }
  for (GameSpec& g : games)
    for (int k = 0; k < 2; ++k)
      for (size_t i = 0; i < games.size(); ++i)
        if (games[i].place == g.feeders[size_t(k)]) g.feeder_game[size_t(k)] = int(i);
  return games;
}

struct Builder {
  const BracketSlots& results;
  const std::vector<bool>& decided;
  OutlookTree& tree;
  std::vector<int> node_of_game;

  int build(int game) {
    const GameSpec& spec = all_games()[size_t(game)];
    OutlookNode node;
    node.game = game;
    node.points = spec.points;
    node.lo = int(tree.leaf_name.size());
    for (int k = 0; k < 2; ++k) {
      int feeder = spec.feeder_game[size_t(k)];
      if (feeder >= 0 && !decided[size_t(feeder)]) {
        node.child[size_t(k)] = build(feeder);
      } else {
        const GamePlace& f = spec.feeders[size_t(k)];
        tree.leaf_name.push_back(trim_blanks(results.at(f.region, f.slot, f.column)));
      }
      if (k == 0) node.mid = int(tree.leaf_name.size());
    }
    node.hi = int(tree.leaf_name.size());
    tree.nodes.push_back(node);
    node_of_game[size_t(game)] = int(tree.nodes.size()) - 1;
    return int(tree.nodes.size()) - 1;
  }
};

}  // namespace

const std::vector<GameSpec>& all_games() {
  static const std::vector<GameSpec> games = make_games();
  return games;
}

OutlookTree build_outlook_tree(const BracketSlots& results,
                               const std::vector<PlayerRecord>& players) {
  const std::vector<GameSpec>& games = all_games();
  std::vector<bool> decided(games.size());
  std::vector<int> parent(games.size(), -1);
  for (size_t i = 0; i < games.size(); ++i) {
    const GamePlace& p = games[i].place;
    decided[i] = !trim_blanks(results.at(p.region, p.slot, p.column)).empty();
    for (int f : games[i].feeder_game)
      if (f >= 0) parent[size_t(f)] = int(i);
  }
  OutlookTree tree;
  Builder builder{results, decided, tree, std::vector<int>(games.size(), -1)};
  for (size_t i = 0; i < games.size(); ++i) {
    bool top = parent[i] < 0 || decided[size_t(parent[i])];
    if (!decided[i] && top) tree.roots.push_back(builder.build(int(i)));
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
      const GamePlace& g = games[size_t(tree.nodes[n].game)].place;
      std::string pick = trim_blanks(picks.at(g.region, g.slot, g.column));
      auto it = pick.empty() ? team_ids.end() : team_ids.find(pick);
      if (it != team_ids.end()) tree.pick[p * tree.nodes.size() + n] = it->second;
    }
  }
  return tree;
}

std::vector<ScenarioPick> scenario_of(const OutlookTree& tree, const std::vector<int>& winner) {
  std::vector<std::pair<int, int>> by_game;  // game, node
  for (size_t n = 0; n < tree.nodes.size(); ++n)
    by_game.emplace_back(tree.nodes[n].game, int(n));
  std::sort(by_game.begin(), by_game.end());
  std::vector<ScenarioPick> picks;
  for (auto [game, n] : by_game) {
    const GameSpec& spec = all_games()[size_t(game)];
    picks.push_back({spec.place, spec.round, tree.leaf_name[size_t(winner[size_t(n)])]});
  }
  return picks;
}

}  // namespace brackivo
