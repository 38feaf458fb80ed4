// The server's save of a player's entry, in a program of its own that the kill tests can end
// at any moment (tests/e2e/joint_change_crash_e2e.cpp):
//   entry_save save NAME FLIP GUESS -C DIR   NAME's whole bracket (in every game the first
//                                            team, in game FLIP the second) and the guess,
//                                            as the server saves them when the player presses
//                                            Save: into the pool, or the inbox while it is held
//   entry_save drain -C DIR                  what waits in the inbox, as the server's tick
//                                            saves it
// The outcome's message on stdout; exit 0 when saved (or kept in the inbox), else 1, and 2
// for bad usage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/pool_files.h"
#include "model/game_table.h"
#include "net/entry_picks.h"
#include "net/pool_entries.h"
#include "platform/file_layer.h"
#include "store/pool.h"

namespace {

using namespace brackivo;

Picks whole_bracket(const BracketSlots& field, int flip) {
  Picks picks(static_cast<size_t>(kGames));
  for (int round = 1; round <= kRounds; ++round)
    for (const Game& game : games())
      if (game.round == round)
        picks[size_t(game.index)] = teams_of(field, picks, game.index)[game.index == flip ? 1 : 0];
  return picks;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "-C" && i + 1 < argc)
      file_layer().pool_folder = argv[++i];
    else
      args.push_back(argv[i]);
  }
  if (args.size() == 1 && args[0] == "drain") {
    const bool drained = drain_inbox() && !inbox_waiting();
    std::printf("%s\n", drained ? "drained" : "entries still wait");
    return drained ? 0 : 1;
  }
  if (args.size() != 4 || args[0] != "save") {
    std::fprintf(stderr,
                 "usage: entry_save save NAME FLIP GUESS -C DIR | entry_save drain -C DIR\n");
    return 2;
  }
  Pool pool;
  if (!field_problem(pool, load_pool(pool, false)).empty()) {
    std::fprintf(stderr, "entry_save: the pool's field cannot be read\n");
    return 1;
  }
  const EntryResult result =
      save_entry(args[1], whole_bracket(pool.results, std::atoi(args[2].c_str())), args[3]);
  std::printf("%s\n", result.message.c_str());
  return result.stored() ? 0 : 1;
}
