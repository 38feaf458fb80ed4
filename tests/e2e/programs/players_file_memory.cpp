// The reader and the writer of the players file on whatever file the pool folder holds, for
// measuring their peak memory from outside (e.g. /usr/bin/time -v): the lists' read, a
// look-up of a player, a player's save (which copies every record) and a score calculation.
#include <cstdio>

#include "model/scoring.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/score_file.h"

int main() {
  using namespace brackivo;
  auto records = read_players();
  std::printf("records read for the lists: %zu\n", records ? records->size() : 0);
  PlayerBracket bracket;
  std::printf("look-up of a missing player: %d\n", int(load_player("Nobody At All", bracket)));
  value_at(bracket, {1, 18, 2}) = "Measured";
  SaveStatus saved = save_player_bracket(bracket);
  std::printf("save: %s\n", saved ? "done" : saved.message.c_str());
  BracketSlots results;
  SaveStatus scored = score_players(results, bracket);
  std::printf("scores: %s\n", scored ? "done" : scored.message.c_str());
  return saved && scored ? 0 : 1;
}
