#pragma once
// Results recorded one game at a time, as games end: a team's win goes into its next
// undecided game, and a win recorded for the wrong team can be turned around, clearing only
// what that wrong win carried forward.

#include <optional>
#include <string>
#include <vector>

#include "model/game_table.h"
#include "model/region_names.h"
#include "model/tournament.h"

namespace brackivo {

struct RecordedGame {
  const Game* game = nullptr;
  std::string winner, loser;
  // Places the loser had reached through the win now turned around, now empty.
  std::vector<const Game*> cleared;
};

struct GameResult {
  std::optional<RecordedGame> recorded;
  std::string refusal;  // why nothing was recorded
};

// The field's spelling of a team written in any letter case or by another of its names
// (TeamFinder), outer blanks aside.
std::optional<std::string> field_team(const BracketSlots& results, const std::string& typed);

// Records the team as the winner of its next game: the undecided game whose two teams are
// both known and one of them is the team. Refused for a team not in the field, one that is
// out, the champion, and one whose next opponent is not known yet; a refusal names games in
// the pool's region names.
GameResult record_win(BracketSlots& results, const std::string& team, const RegionNames& names);
// The team won the game recorded for its opponent: the team takes that game, and the
// opponent's later places that came from it are emptied; nothing else changes. Refused when
// the team has lost no game on file.
GameResult correct_win(BracketSlots& results, const std::string& team);

}  // namespace brackivo
