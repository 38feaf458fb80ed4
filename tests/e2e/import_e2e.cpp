// The import writes players' records byte for byte as the full-screen program does: three
// players entered at the real terminal (a whole bracket; every round up to one semi-final;
// part of the first round) and the same picks imported from a form into a second pool.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"
#include "model/bracket_layout.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"
#include "store/bracket_places.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

// The screen column of a regional round's names, left half and right half.
const int kColumns[5][2] = {{}, {13, 59}, {24, 48}, {24, 48}, {36, 36}};

void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

BracketSlots make_field() {
  const char* prefix[5] = {"", "Duke", "Iona", "Yale", "Rice"};
  BracketSlots field;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8)
      value_at(field, {r, s, c}) = std::string(prefix[r]) + " " + std::to_string((s - 1) * 2 + c);
  });
  return field;
}

struct Player {
  std::string name;
  std::vector<std::string> picks;  // per game column, "" for none
};

// Every game of the rounds before `last_round` picked and the first `count` of that round,
// game g going to its upper team when g + taste is even.
Player make_player(const std::string& name, const BracketSlots& field, int taste, int last_round,
                   int count) {
  Player p{name, std::vector<std::string>(kGames)};
  Bracket chosen = field;
  for (int g = 0; g < kGames; ++g) {
    const Game& game = games()[size_t(g)];
    if (game.round > last_round || (game.round == last_round && count-- <= 0)) continue;
    const GamePlace& f = game.feeders[size_t((g + taste) % 2)];
    p.picks[size_t(g)] = value_at(chosen, {f.region, f.slot, f.column});
    value_at(chosen, {game.place.region, game.place.slot, game.place.column}) = p.picks[size_t(g)];
  }
  return p;
}

class User {
 public:
  User(PtyProcess& p, const BracketSlots& field) : p_(p), field_(field) {}

  std::string text(int row, int col, int len) const { return cells_text(p_, row, col, len); }

  void expect_screen(const char* caption) {
    ASSERT_TRUE(p_.wait_for_text(caption)) << caption << "\n" << p_.screen_dump();
  }

  // Waits for the menu and carries out the item.
  void choose(const char* caption, const Boxes& boxes, int item) {
    ASSERT_TRUE(e2e::choose(p_, caption, boxes, item)) << caption << "\n" << p_.screen_dump();
  }

  void pick(int row, int col, int line, const std::string& winner) {
    ASSERT_TRUE(pick_from_pop_up(p_, row, col, line, winner))
        << winner << " at " << row << "," << col << "\n"
        << p_.screen_dump();
  }

  // Adds the player and makes the picks round by round, as a user of the roster does.
  void enter_player(const Player& player) {
    choose(kPlayerMenuCaption, kPlayerMenuBoxes, 1);
    expect_screen("ENTER PLAYER'S NAME:");
    p_.send(player.name);
    p_.enter();
    expect_screen("ROUNDS");
    Bracket chosen = field_;
    int last_round = 1;
    for (int g = 0; g < kGames; ++g)
      if (!player.picks[size_t(g)].empty())
        last_round = std::max(last_round, games()[size_t(g)].round);
    for (int round = 1; round <= std::min(last_round, 4) && !HasFatal(); ++round) {
      choose(kUpdateMenuCaption, kUpdateMenuBoxes, round);
      expect_screen("CHOOSE A REGION");
      for (int region = 1; region <= 4 && !HasFatal(); ++region)
        pick_region(player, chosen, round, region);
      choose(kChooserCaption, kChooserBoxes, 5);
      expect_screen("ROUNDS");
    }
    if (last_round >= 5 && !HasFatal()) {
      choose(kUpdateMenuCaption, kUpdateMenuBoxes, 5);
      expect_screen("NATIONAL SEMI-FINALS");
      p_.settle(std::chrono::milliseconds(100));
      for (int g = 60; g <= 61 && !HasFatal(); ++g)
        if (!player.picks[size_t(g)].empty())
          national_pick(player, chosen, g, g == 60 ? 22 : 30);
        else
          p_.down();
      p_.esc();
      expect_screen("ROUNDS");
    }
    if (last_round == 6 && !HasFatal()) {
      choose(kUpdateMenuCaption, kUpdateMenuBoxes, 6);
      expect_screen("CHAMPIONSHIP");
      p_.settle(std::chrono::milliseconds(100));
      national_pick(player, chosen, 62, 26);
      p_.esc();
      expect_screen("ROUNDS");
    }
    if (!HasFatal()) choose(kUpdateMenuCaption, kUpdateMenuBoxes, 7);
  }

 private:
  static bool HasFatal() { return ::testing::Test::HasFatalFailure(); }

  int line_of(const Game& game, const Bracket& chosen, const std::string& team) {
    const GamePlace& upper = game.feeders[0];
    return value_at(chosen, {upper.region, upper.slot, upper.column}) == team ? 1 : 2;
  }

  // The region's games of the round, picked in order up to the last one with a pick.
  void pick_region(const Player& player, Bracket& chosen, int round, int region) {
    const BracketLayout layout = make_bracket_layout();
    std::vector<int> in_round;
    for (int g = 0; g < kGames; ++g)
      if (games()[size_t(g)].round == round && games()[size_t(g)].place.region == region)
        in_round.push_back(g);
    if (player.picks[size_t(in_round[0])].empty()) return;
    choose(kChooserCaption, kChooserBoxes, region);
    ASSERT_TRUE(p_.wait_until([&] { return !p_.screen_contains("CHOOSE A REGION"); }))
        << p_.screen_dump();
    for (int g : in_round) {
      const std::string& team = player.picks[size_t(g)];
      if (team.empty()) break;
      const Game& game = games()[size_t(g)];
      const GamePlace& at = game.place;
      pick(layout.at(at.region, at.slot, at.column), kColumns[round][region <= 2 ? 0 : 1],
           line_of(game, chosen, team), team);
      if (HasFatal()) return;
      value_at(chosen, {at.region, at.slot, at.column}) = team;
    }
    p_.esc();
    expect_screen("CHOOSE A REGION");
  }

  void national_pick(const Player& player, Bracket& chosen, int g, int row) {
    const Game& game = games()[size_t(g)];
    const std::string& team = player.picks[size_t(g)];
    pick(row, 36, line_of(game, chosen, team), team);
    value_at(chosen, {game.place.region, game.place.slot, game.place.column}) = team;
  }

  PtyProcess& p_;
  const BracketSlots& field_;
};

fs::path make_pool(const std::string& tag, const BracketSlots& field) {
  fs::path pool =
      fs::temp_directory_path() / ("brackivo-import-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(pool);
  fs::create_directories(pool);
  std::string bytes;
  for_each_place([&](int r, int s, int c) {
    bytes += (value_at(field, {r, s, c}).empty() ? " " : value_at(field, {r, s, c})) + "\r\n";
  });
  write_bytes(pool / "PIKRATMS.DAT", bytes);
  return pool;
}

TEST(ImportE2e, RecordsAreByteForByteWhatTheProgramWrites) {
  const BracketSlots field = make_field();
  const std::vector<Player> players = {
      make_player("Bob \"Ace\", Jr", field, 0, 6, 1),
      make_player("Ann Lee", field, 1, 5, 1),  // every round up to the first semi-final
      make_player("Cy", field, 0, 1, 11),      // EAST's first round, then WEST's first 3 games
  };

  const fs::path typed = make_pool("typed", field);
  fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / "NCAA.QSL", typed / "NCAA.QSL");
  {
    LaunchOptions options;
    options.path = BRACKIVO_BINARY;
    options.working_dir = typed.string();
    PtyProcess p(options);
    User user(p, field);
    user.expect_screen("MAIN MENU");
    user.choose(kMainMenuCaption, kMainMenuBoxes, 1);
    user.expect_screen("SET UP TOURNAMENT");
    user.choose(kSetMenuCaption, kSetMenuBoxes, 2);
    for (const Player& player : players) {
      user.expect_screen("PLAYERS");
      user.enter_player(player);
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << player.name;
    }
    user.expect_screen("PLAYERS");
    user.choose(kPlayerMenuCaption, kPlayerMenuBoxes, 4);
    user.expect_screen("SET UP TOURNAMENT");
    user.choose(kSetMenuCaption, kSetMenuBoxes, 3);
    user.expect_screen("MAIN MENU");
    user.choose(kMainMenuCaption, kMainMenuBoxes, 5);
    ASSERT_TRUE(p.wait_exit()) << p.screen_dump();
  }

  const fs::path imported = make_pool("imported", field);
  std::string form;
  CsvRow header{"Name"};
  for (const Game& g : games())
    header.push_back(g.label);
  append_csv_row(form, header);
  for (const Player& player : players) {
    CsvRow cells{player.name};
    cells.insert(cells.end(), player.picks.begin(), player.picks.end());
    append_csv_row(form, cells);
  }
  write_bytes(imported / "picks.csv", form);
  PlainRun run =
      run_without_terminal(BRACKIVO_BINARY, {"import", "picks.csv", "-C", imported.string()});
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
  EXPECT_EQ(run.output,
            "brackivo import: picks.csv: row 3 (\"Ann Lee\"): an incomplete bracket, no pick for 2 "
            "of the 63 games: SEMI WEST-MID, FINAL\n"
            "brackivo import: picks.csv: row 4 (\"Cy\"): an incomplete bracket, no pick for 52 of "
            "the 63 games: WEST R1 G4, WEST R1 G5, WEST R1 G6, WEST R1 G7, WEST R1 G8, SOUTH R1 "
            "G1, SOUTH R1 G2, SOUTH R1 G3 and 13 more of round 1, rounds 2 to 6\n"
            "brackivo import: 3 players added, 0 replaced\n");

  const std::string expected = file_bytes(typed / "PIKRAPLY.DAT");
  ASSERT_EQ(
      expected.size(), size_t(3 * 145) * 2 + [&] {
        size_t n = 0;
        for (char c : expected)
          n += c != '\r' && c != '\n';
        return n;
      }());
  EXPECT_EQ(file_bytes(imported / "PIKRAPLY.DAT"), expected);
  if (!::testing::Test::HasFailure()) {
    fs::remove_all(typed);
    fs::remove_all(imported);
  }
}

}  // namespace
}  // namespace brackivo::e2e
