#include "support/outlook_pools.h"

#include <algorithm>
#include <random>

#include "model/game_table.h"
#include "model/team_catalogue.h"
#include "platform/text_helpers.h"
#include "store/bracket_places.h"

namespace brackivo {

std::vector<const Game*> games_by_round() {
  std::vector<const Game*> by_round;
  for (int i : games_in_file_order())
    by_round.push_back(&games()[size_t(i)]);
  std::stable_sort(by_round.begin(), by_round.end(),
                   [](const Game* a, const Game* b) { return a->round < b->round; });
  return by_round;
}

namespace {

// Seeds down the 16 starting places of a region, as the real bracket pairs them.
constexpr int kPoolSeedOrder[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

// The winner of a game between two teams of these seeds, a favourite more often.
bool upper_wins(int seed_a, int seed_b, std::mt19937_64& random) {
  double a = 17 - seed_a, b = 17 - seed_b;
  return std::uniform_real_distribution<double>(0, a + b)(random) < a;
}

}  // namespace

const std::vector<std::pair<const char*, PoolKind>>& pool_kinds() {
  static const std::vector<std::pair<const char*, PoolKind>> kinds = {
      {"random", PoolKind::kRandom}, {"near", PoolKind::kNear},         {"chalk", PoolKind::kChalk},
      {"coin", PoolKind::kCoin},     {"handmade", PoolKind::kHandmade}, {"mixed", PoolKind::kMixed},
      {"tied", PoolKind::kTied}};
  return kinds;
}

bool parse_pool_kind(const std::string& word, PoolKind& kind) {
  for (auto [name, k] : pool_kinds())
    if (word == name) {
      kind = k;
      return true;
    }
  return false;
}

DrawnPool draw_outlook_pool(int players, int undecided, unsigned seed, PoolKind kind) {
  DrawnPool pool;
  std::mt19937_64 random(seed);
  TeamCatalogue catalogue = make_team_catalogue();
  std::vector<std::string> names(catalogue.begin() + 1, catalogue.end());
  std::shuffle(names.begin(), names.end(), random);
  BracketSlots field;
  std::map<std::string, int>& seeds = pool.seeds;
  for (int r = 1; r <= 4; ++r)
    for (int i = 0; i < 16; ++i) {
      std::string name = names[size_t((r - 1) * 16 + i)];
      value_at(field, {r, i / 2 + 1, i % 2 + 1}) = name;
      seeds[name] = kPoolSeedOrder[i];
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
  BracketSlots& results = pool.results;
  results = field;
  play(results, 63 - undecided);
  // As the results file holds the table: a blank for every empty value.
  for_each_place([&](int r, int s, int c) {
    std::string& value = value_at(results, {r, s, c});
    if (value.empty()) value = " ";
  });

  PlayerBracket common = field;
  if (kind == PoolKind::kMixed || kind == PoolKind::kTied) {
    common = results;
    play_with(common, 63, [&](const std::string& a, const std::string& c) {
      return seeds[a] <= seeds[c] ? a : c;
    });
  } else if (kind == PoolKind::kChalk)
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
  for (int p = 0; p < players; ++p) {
    PlayerBracket picks = field;
    switch (kind) {
      case PoolKind::kMixed:
      case PoolKind::kTied: {
        const bool coin = kind == PoolKind::kMixed && p % 2 == 1;
        if (coin) {
          play_with(picks, 63, [&](const std::string& a, const std::string& c) {
            return random() & 1 ? a : c;
          });
          break;
        }
        picks = common;
        const std::vector<const Game*>& from = kind == PoolKind::kTied ? open : all;
        const int changes = 1 + int(random() % 3);
        for (int i = 0; i < changes && !from.empty(); ++i)
          change(picks, *from[size_t(random() % from.size())], true);
        break;
      }
      case PoolKind::kRandom:
        play(picks, 63);
        break;
      case PoolKind::kCoin:
        play_with(picks, 63,
                  [&](const std::string& a, const std::string& c) { return random() & 1 ? a : c; });
        break;
      case PoolKind::kNear:
      case PoolKind::kChalk:
      case PoolKind::kHandmade: {
        picks = common;
        const int changes = kind == PoolKind::kChalk ? 5 : 2;
        for (int i = 0; i < changes; ++i)
          change(picks, *all[size_t(random() % all.size())], kind != PoolKind::kHandmade);
        break;
      }
    }
    std::string name = "Player " + std::to_string(p + 1);
    value_at(picks, {1, 18, 2}) = name;
    pool.players.push_back({name, picks});
  }
  return pool;
}

}  // namespace brackivo
