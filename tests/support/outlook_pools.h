#pragma once
// Pools drawn for the outlook's checks and benchmarks: a real field (catalogue names, seeded
// 1-16 in each region), results with the earliest games played until a number are left
// (favourites winning more often), and full brackets drawn as the kind says.

#include <map>
#include <string>
#include <vector>

#include "model/game_table.h"
#include "model/tournament.h"

namespace brackivo {

// The kinds of pool: how the players' brackets are drawn.
//   random  each bracket its own, favourites more often
//   near    one such bracket for everyone, two games changed in each (the office where
//           most copy the favourites): each change puts the game's other team through and
//           carries it as far as the old winner went
//   chalk   the favourites' bracket (the better seed always), five games changed in each
//   coin    every pick a coin toss
//   handmade the near pool's brackets as someone types them by hand: the two changed
//           places hold another team, the later rounds left as they were (inconsistent)
//   mixed   half the players on the real results with one to three games changed (the rest
//           of the way the favourites), half coin tosses
//   tied    everyone on the real results (so all level now), one to three of the games
//           still to play changed in each
enum class PoolKind { kRandom, kNear, kChalk, kCoin, kHandmade, kMixed, kTied };

// The games, earliest round first.
std::vector<const Game*> games_by_round();

// Every kind, with its word.
const std::vector<std::pair<const char*, PoolKind>>& pool_kinds();
bool parse_pool_kind(const std::string& word, PoolKind& kind);

struct DrawnPool {
  BracketSlots results;
  std::vector<PlayerRecord> players;  // "Player 1".., each name also at its bracket's name place
  std::map<std::string, int> seeds;   // per team of the field
};

// The same pool for the same arguments, on every machine.
DrawnPool draw_outlook_pool(int players, int undecided, unsigned seed, PoolKind kind);

}  // namespace brackivo
