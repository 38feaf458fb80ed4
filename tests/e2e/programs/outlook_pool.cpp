// Pool folders for the standings benchmark, and the plain baseline it is compared with.
//   outlook_pool make DIR PLAYERS UNDECIDED [SEED [KIND]]
//     writes PIKRATMS.DAT and PIKRAPLY.DAT into DIR: a real field (catalogue names, seeded
//     1-16 in each region), results with the earliest games played until UNDECIDED are left
//     (favourites winning more often), and PLAYERS full brackets drawn as KIND says (below).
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
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/scoring.h"
#include "model/team_catalogue.h"
#include "outlook/outlook_share.h"
#include "outlook/outlook_tree.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "platform/text_helpers.h"
#include "store/bracket_places.h"
#include "store/data_files.h"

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
enum class Kind { kRandom, kNear, kChalk, kCoin, kHandmade, kMixed, kTied };

bool parse_kind(const std::string& word, Kind& kind) {
  const std::pair<const char*, Kind> kinds[] = {
      {"random", Kind::kRandom}, {"near", Kind::kNear},         {"chalk", Kind::kChalk},
      {"coin", Kind::kCoin},     {"handmade", Kind::kHandmade}, {"mixed", Kind::kMixed},
      {"tied", Kind::kTied}};
  for (auto [name, k] : kinds)
    if (word == name) {
      kind = k;
      return true;
    }
  return false;
}

int make_pool(const std::string& dir, int players, int undecided, unsigned seed, Kind kind) {
  std::filesystem::create_directories(dir);
  file_layer().pool_folder = dir;
  std::mt19937_64 random(seed);
  TeamCatalogue catalogue = make_team_catalogue();
  std::vector<std::string> names(catalogue.begin() + 1, catalogue.end());
  std::shuffle(names.begin(), names.end(), random);
  BracketSlots field;
  std::map<std::string, int> seeds;
  for (int r = 1; r <= 4; ++r)
    for (int i = 0; i < 16; ++i) {
      std::string name = names[size_t((r - 1) * 16 + i)];
      value_at(field, {r, i / 2 + 1, i % 2 + 1}) = name;
      seeds[name] = kSeedOrder[i];
    }
  // winner(a, b): the team that goes through.
  auto play_with = [&](Bracket& b, int decided, auto winner) {
    int n = 0;
    for (const Game* g : games_by_round()) {
      if (n++ >= decided) break;
      const std::string& a = value_at(b, g->feeders[0]);
      const std::string& c = value_at(b, g->feeders[1]);
      value_at(b, g->place) = winner(a, c);
    }
  };
  auto favourites = [&](const std::string& a, const std::string& c) {
    return upper_wins(seeds[a], seeds[c], random) ? a : c;
  };
  auto play = [&](Bracket& b, int decided) { play_with(b, decided, favourites); };
  BracketSlots results = field;
  play(results, 63 - undecided);
  if (!save_results(results)) return 1;

  PlayerBracket common = field;
  if (kind == Kind::kMixed || kind == Kind::kTied) {
    common = results;
    play_with(common, 63, [&](const std::string& a, const std::string& c) {
      return seeds[a] <= seeds[c] ? a : c;
    });
  } else if (kind == Kind::kChalk)
    play_with(common, 63, [&](const std::string& a, const std::string& c) {
      return seeds[a] <= seeds[c] ? a : c;
    });
  else
    play(common, 63);
  const std::vector<const Game*> all = games_by_round();
  std::vector<const Game*> open;  // the games still to play
  for (const Game* g : all)
    if (trim_blanks(value_at(results, g->place)).empty()) open.push_back(g);
  // Puts the other team through game g and carries it up as far as the old winner went.
  auto change = [&](PlayerBracket& b, const Game& g, bool carry) {
    const std::string old = value_at(b, g.place);
    const std::string a = value_at(b, g.feeders[0]), c = value_at(b, g.feeders[1]);
    const std::string other = old == a ? c : a;
    value_at(b, g.place) = other;
    if (!carry) return;
    for (int next = g.next_game; next >= 0; next = games()[size_t(next)].next_game) {
      std::string& pick = value_at(b, games()[size_t(next)].place);
      if (pick != old) break;
      pick = other;
    }
  };
  std::string bytes;
  for (int p = 0; p < players; ++p) {
    PlayerBracket picks = field;
    switch (kind) {
      case Kind::kMixed:
      case Kind::kTied: {
        const bool coin = kind == Kind::kMixed && p % 2 == 1;
        if (coin) {
          play_with(picks, 63, [&](const std::string& a, const std::string& c) {
            return random() & 1 ? a : c;
          });
          break;
        }
        picks = common;
        const std::vector<const Game*>& from = kind == Kind::kTied ? open : all;
        const int changes = 1 + int(random() % 3);
        for (int i = 0; i < changes && !from.empty(); ++i)
          change(picks, *from[size_t(random() % from.size())], true);
        break;
      }
      case Kind::kRandom:
        play(picks, 63);
        break;
      case Kind::kCoin:
        play_with(picks, 63,
                  [&](const std::string& a, const std::string& c) { return random() & 1 ? a : c; });
        break;
      case Kind::kNear:
      case Kind::kChalk:
      case Kind::kHandmade: {
        picks = common;
        const int changes = kind == Kind::kChalk ? 5 : 2;
        for (int i = 0; i < changes; ++i)
          change(picks, *all[size_t(random() % all.size())], kind != Kind::kHandmade);
        break;
      }
    }
    std::string name = "Player " + std::to_string(p + 1);
    value_at(picks, {1, 18, 2}) = name;
    append_value(bytes, name);
    for_each_place([&](int r, int s, int c) { append_value(bytes, value_at(picks, {r, s, c})); });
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
  Kind kind = Kind::kRandom;
  if (mode == "make" && argc >= 5 && argc <= 7 && (argc < 7 || parse_kind(argv[6], kind)))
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
