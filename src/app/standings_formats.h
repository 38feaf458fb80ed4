#pragma once
// The pool outlook as text for a terminal, as CSV and as JSON. Names and teams are code
// page 437 on file and UTF-8 here.

#include <string>
#include <vector>

#include "core/outlook.h"

namespace brackivo {

// Columns that fit 80 characters, what each contender needs, then per next game the
// contenders whose share moves most with it.
std::string standings_text(const PoolOutlook& outlook);
// One row a player after a header row, RFC 4180 (CR LF, fields quoted where needed).
std::string standings_csv(const PoolOutlook& outlook);
// Everything, indented, ending in a newline.
std::string standings_json(const PoolOutlook& outlook);

// A share as shown: "62.5%", or "< 0.1%" for a player who can finish first whose share
// would show as 0.0%.
std::string share_text(double share, FirstPlace first_place);
// The contenders of a next game (indexes into its players) whose share moves most with its
// result, most first, at most `limit`; those whose share does not move are left out.
std::vector<size_t> biggest_moves(const NextGame& game, size_t limit);
// "62.5% → 100.0% if Duke, 25.0% if Kansas" for one contender of a next game (UTF-8).
std::string share_move_text(const NextGame& game, const RootingInterest& who);
// "Duke to win EAST R2 G1, Kansas to win FINAL" (UTF-8).
std::string needs_text(const std::vector<ScenarioPick>& needs);

}  // namespace brackivo
