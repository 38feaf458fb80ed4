// Pool folders for the standings benchmark, and the plain baseline it is compared with.
//   outlook_pool make DIR PLAYERS UNDECIDED [SEED [KIND]]
//     writes PIKRATMS.DAT and PIKRAPLY.DAT into DIR: a real field (catalogue names, seeded
//     1-16 in each region), results with the earliest games played until UNDECIDED are left
//     (favourites winning more often), and PLAYERS full brackets drawn as KIND says
//     (support/outlook_pools.h).
//   outlook_pool brute DIR
//     the brute force the standings are held to: every outcome of DIR's pool counted with
//     its winners (the share count itself, on the command's two threads at most), timed;
//     prints the seconds.
//   outlook_pool walk DIR
//     the baseline: walks every outcome of DIR's pool, scoring every player in each with
//     the program's scoring, for at most ten seconds, and prints the rate and the time the
//     whole walk takes at that rate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/scoring.h"
#include "outlook/outlook_share.h"
#include "outlook/outlook_tree.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "platform/text_helpers.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "support/outlook_pools.h"

namespace {

using namespace brackivo;

// The pool of these arguments (support/outlook_pools.h) written into DIR.
int make_pool(const std::string& dir, int players, int undecided, unsigned seed, PoolKind kind) {
  std::filesystem::create_directories(dir);
  file_layer().pool_folder = dir;
  DrawnPool pool = draw_outlook_pool(players, undecided, seed, kind);
  if (!save_results(pool.results)) return 1;
  std::string bytes;
  for (const PlayerRecord& p : pool.players) {
    append_value(bytes, p.name);
    for_each_place([&](int r, int s, int c) {
      append_value(bytes, value_at(p.bracket, {r, s, c}));
    });
  }
  return write_file_atomically(pool_path(kPlayersFile), bytes, kPlayersTempFile) ? 0 : 1;
}

// Every outcome in turn, every player scored on the completed table: the answer a tool
// without the tree's structure gives.
int walk(const std::string& dir) {
  file_layer().pool_folder = dir;
  BracketSlots results;
  load_results(results);
  auto players = read_players();
  if (!players) return 1;
  std::vector<const Game*> open;
  for (const Game* g : games_by_round())
    if (trim_blanks(value_at(results, g->place)).empty()) open.push_back(g);
  auto start = std::chrono::steady_clock::now();
  const uint64_t outcomes = uint64_t(1) << open.size();
  std::vector<int> best(players->size(), 0);
  std::vector<double> share(players->size(), 0);
  uint64_t walked = 0;
  double seconds = 0;
  for (uint64_t bits = 0; bits < outcomes; ++bits) {
    BracketSlots completed = results;
    for (size_t i = 0; i < open.size(); ++i)
      value_at(completed, open[i]->place) = value_at(completed, open[i]->feeders[(bits >> i) & 1]);
    std::vector<int> totals;
    for (const PlayerRecord& p : *players)
      totals.push_back(score_bracket(p.bracket, completed));
    int top = *std::max_element(totals.begin(), totals.end());
    int leaders = int(std::count(totals.begin(), totals.end(), top));
    for (size_t p = 0; p < totals.size(); ++p) {
      best[p] = std::max(best[p], totals[p]);
      if (totals[p] == top) share[p] += 1.0 / leaders;
    }
    ++walked;
    // Stops after ten seconds, to be extrapolated from.
    if ((walked & 1023) == 0) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds > 10) break;
    }
  }
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = double(walked) / seconds;
  std::printf("%zu undecided, %zu players: %llu of %llu outcomes in %.2f s (%.0f a second); all: ",
              open.size(), players->size(), (unsigned long long)walked,
              (unsigned long long)outcomes, seconds, rate);
  const double all = double(outcomes) / rate;
  if (all < 3600)
    std::printf("%.2f s\n", all);
  else if (all < 3600.0 * 24 * 365)
    std::printf("%.1f hours\n", all / 3600);
  else
    std::printf("%.3g years\n", all / (3600.0 * 24 * 365));
  return 0;
}

int brute(const std::string& dir) {
  file_layer().pool_folder = dir;
  BracketSlots results;
  load_results(results);
  auto players = read_players();
  if (!players) return 1;
  const OutlookTree tree = build_outlook_tree(results, *players);
  if (tree.nodes.size() > size_t(kExactShareGames)) {
    std::fprintf(stderr, "outlook_pool: %zu undecided games: more than are counted whole\n",
                 tree.nodes.size());
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  WinShares shares = count_win_shares(tree);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", seconds);
  return shares.exact ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  PoolKind kind = PoolKind::kRandom;
  if (mode == "make" && argc >= 5 && argc <= 7 && (argc < 7 || parse_pool_kind(argv[6], kind)))
    return make_pool(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                     argc > 5 ? unsigned(std::atoi(argv[5])) : 1u, kind);
  if (mode == "walk" && argc == 3) return walk(argv[2]);
  if (mode == "brute" && argc == 3) return brute(argv[2]);
  std::fprintf(stderr,
               "usage: outlook_pool make DIR PLAYERS UNDECIDED [SEED [KIND]]\n"
               "       (KIND: random, near, chalk, coin, handmade, mixed or tied)\n"
               "       outlook_pool brute DIR\n"
               "       outlook_pool walk DIR\n");
  return 2;
}
