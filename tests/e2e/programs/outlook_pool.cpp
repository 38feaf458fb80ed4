// Pool folders for the standings benchmark, and the plain baseline it is compared with.
//   outlook_pool make DIR PLAYERS UNDECIDED [SEED]
//     writes PIKRATMS.DAT and PIKRAPLY.DAT into DIR: a real field (catalogue names, seeded
//     1-16 in each region), results with the earliest games played until UNDECIDED are left,
//     and PLAYERS full brackets; favourites win more often, in the results and the picks.
//   outlook_pool walk DIR
//     the baseline: walks every outcome of DIR's pool, scoring every player in each with
//     the program's scoring, for at most ten seconds, and prints the rate and the time the
//     whole walk takes at that rate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/outlook_tree.h"
#include "core/scoring.h"
#include "core/team_catalogue.h"
#include "platform/dos_files.h"
#include "platform/text_helpers.h"

namespace {

using namespace brackivo;

// Seeds down the 16 starting places of a region, as the real bracket pairs them.
constexpr int kSeedOrder[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

// The games, earliest round first.
std::vector<const Game*> games_by_round() {
  std::vector<const Game*> by_round;
  for (int i : games_in_file_order())
    by_round.push_back(&games()[size_t(i)]);
  std::stable_sort(by_round.begin(), by_round.end(),
                   [](const Game* a, const Game* b) { return a->round < b->round; });
  return by_round;
}

// The winner of a game between two teams of these seeds, a favourite more often.
bool upper_wins(int seed_a, int seed_b, std::mt19937_64& random) {
  double a = 17 - seed_a, b = 17 - seed_b;
  return std::uniform_real_distribution<double>(0, a + b)(random) < a;
}

int make_pool(const std::string& dir, int players, int undecided, unsigned seed) {
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::mt19937_64 random(seed);
  TeamCatalogue catalogue = make_team_catalogue();
  std::vector<std::string> names(catalogue.begin() + 1, catalogue.end());
  std::shuffle(names.begin(), names.end(), random);
  BracketSlots field;
  std::map<std::string, int> seeds;
  for (int r = 1; r <= 4; ++r)
    for (int i = 0; i < 16; ++i) {
      std::string name = names[size_t((r - 1) * 16 + i)];
      field.at(r, i / 2 + 1, i % 2 + 1) = name;
      seeds[name] = kSeedOrder[i];
    }
  auto play = [&](Bracket& b, int decided) {
    int n = 0;
    for (const Game* g : games_by_round()) {
      if (n++ >= decided) break;
      const std::string& a = value_at(b, g->feeders[0]);
      const std::string& c = value_at(b, g->feeders[1]);
      value_at(b, g->place) = upper_wins(seeds[a], seeds[c], random) ? a : c;
    }
  };
  BracketSlots results = field;
  play(results, 63 - undecided);
  if (!save_results(results)) return 1;
  std::string bytes;
  for (int p = 0; p < players; ++p) {
    PlayerBracket picks = field;
    play(picks, 63);
    std::string name = "Player " + std::to_string(p + 1);
    picks.at(1, 18, 2) = name;
    append_value(bytes, name);
    for_each_place([&](int r, int s, int c) { append_value(bytes, picks.at(r, s, c)); });
  }
  return write_file_atomically(kPlayersFile, bytes, kPlayersTempFile) ? 0 : 1;
}

// Every outcome in turn, every player scored on the completed table: the answer a tool
// without the tree's structure gives.
int walk(const std::string& dir) {
  std::filesystem::current_path(dir);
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

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc >= 5)
    return make_pool(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                     argc > 5 ? unsigned(std::atoi(argv[5])) : 1u);
  if (mode == "walk" && argc == 3) return walk(argv[2]);
  std::fprintf(stderr,
               "usage: outlook_pool make DIR PLAYERS UNDECIDED [SEED]\n"
               "       outlook_pool walk DIR\n");
  return 2;
}
