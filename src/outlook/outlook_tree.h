#pragma once
// The undecided games as a forest: every undecided game is a node whose two sides are
// either an undecided feeder game or a fixed team (a starting place, or a decided game's
// winner). A decided game cuts the tree: what is played below it never reaches above it.
//
// The fixed teams ("leaves") are numbered so that the leaves under any node form one run
// [lo, hi), side 0's leaves [lo, mid) and side 1's [mid, hi). A node's winner in an outcome
// is one of its leaves, and naming it names the winner of every node on the way down.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/tournament.h"
#include "outlook/outlook.h"

namespace brackivo {

struct OutlookNode {
  int game = 0;  // index into games()
  int points = 0;
  int lo = 0, mid = 0, hi = 0;
  std::array<int, 2> child{-1, -1};  // node index, -1 where that side is a fixed team
  // The leaf that wins on side k when every node below is settled: side k's only leaf.
  int fixed_leaf(int k) const { return k == 0 ? lo : mid; }
};

struct OutlookTree {
  std::vector<OutlookNode> nodes;      // children before parents
  std::vector<int> roots;              // nodes whose winner goes nowhere undecided
  std::vector<std::string> leaf_name;  // trimmed
  std::vector<int> leaf_team;          // -1 for an empty place: no pick ever matches it
  int players = 0;
  std::vector<int> now;   // points now, per player
  std::vector<int> pick;  // [player * nodes.size() + node]: team picked there, -1 none
  std::vector<int> most;  // per player, the most final points in any outcome

  // Points player p earns at node n when leaf wins it.
  int hit(int p, int n, int leaf) const {
    int t = pick[size_t(p) * nodes.size() + size_t(n)];
    return t >= 0 && t == leaf_team[size_t(leaf)] ? nodes[size_t(n)].points : 0;
  }
  // Tables kept per node and leaf under it are laid out by this index: 0..entries-1.
  std::vector<size_t> entry_offset;  // per node
  size_t entries = 0;
  size_t entry(int n, int leaf) const {
    return entry_offset[size_t(n)] + size_t(leaf - nodes[size_t(n)].lo);
  }
  // hit() for every player in a row per entry, [entry * players + player]: what one result
  // gives the whole pool, read in one pass.
  std::vector<uint8_t> gains;
  const uint8_t* gains_of(int n, int leaf) const {
    return &gains[entry(n, leaf) * size_t(players)];
  }
  // The side of node n that holds leaf.
  int side(int n, int leaf) const { return leaf < nodes[size_t(n)].mid ? 0 : 1; }
};

OutlookTree build_outlook_tree(const BracketSlots& results,
                               const std::vector<PlayerRecord>& players);

// The outcome's undecided games in file order, each with its winner's name.
std::vector<ScenarioPick> scenario_of(const OutlookTree& tree, const std::vector<int>& winner);

}  // namespace brackivo
