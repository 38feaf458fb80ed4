#pragma once
// The pool outlook as text for a terminal, as CSV and as JSON. Names and teams are code
// page 437 on file and UTF-8 here.

#include <iosfwd>
#include <string>
#include <vector>

#include "model/region_names.h"
#include "outlook/outlook.h"

namespace brackivo {

// Columns that fit 80 characters, what each contender needs, then per next game the
// contenders whose share moves most with it. Games go by the regions' real names where the
// pool has them.
std::string standings_text(const PoolOutlook& outlook, const RegionNames& names = RegionNames());
// One row a player after a header row, RFC 4180 (CR LF, fields quoted where needed).
std::string standings_csv(const PoolOutlook& outlook);
// Everything, indented, ending in a newline; with the regions' real names on file each next
// game has its label in them too.
std::string standings_json(const PoolOutlook& outlook, const RegionNames& names = RegionNames());
// The same document written to `out` as it is made, a player or a next game at a time.
void write_standings_json(std::ostream& out, const PoolOutlook& outlook,
                          const RegionNames& names = RegionNames());

// Whether the outlook's chances come from a model of the games (seeds or ratings), so that
// the formats show them beside the share; with coin tosses they show what they always did.
inline bool shows_chances(const PoolOutlook& outlook) {
  return outlook.chances_from != ChancesFrom::kCoin;
}
// One sentence on where the chances come from (UTF-8), for the text and the page.
std::string chances_note(const PoolOutlook& outlook);
// The next game with each contender's chances where its shares stand, for the rooting lines:
// with chances on, who to root for goes by them.
NextGame rooting_view(const PoolOutlook& outlook, const NextGame& game);
// A chance as a number with digits enough that no chance above nothing reads as 0.
std::string chance_number(double chance);

// A share as shown: "62.5%", or "< 0.1%" for a player who can finish first whose share
// would show as 0.0%.
std::string share_text(double share, FirstPlace first_place);
// The contenders of a next game (indexes into its players) whose share moves most with its
// result, most first, at most `limit`; those whose share does not move are left out.
std::vector<size_t> biggest_moves(const NextGame& game, size_t limit);
// "62.5% → 100.0% if Duke, 25.0% if Kansas" for one contender of a next game (UTF-8).
std::string share_move_text(const NextGame& game, const RootingInterest& who);
// What a contender needs in words (UTF-8), earliest game first, the regions in their real
// names where the pool has them: a next game's win as "Houston to beat Gonzaga (Midwest,
// second round)", a team's wins said once by the furthest ("Mich State to reach the final",
// "Duke to win the final").
std::string needs_text(std::vector<ScenarioPick> needs, const RegionNames& names = RegionNames(),
                       const std::vector<NextGame>& next_games = {});

}  // namespace brackivo
