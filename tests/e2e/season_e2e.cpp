// A whole season played in a real terminal as a new user would: the field is on file; three
// players are added with every pick of all six rounds; the real results of all six rounds
// are entered; the first round is entered again (the question answered N, then Y) and one
// winner changed; one player is deleted. Then every data file is compared byte for byte
// with what a model of the same season gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

// ---- the model ----

struct Table {
  std::array<std::array<std::array<std::string, 3>, 19>, 5> v;
  std::string& at(int r, int s, int c) { return v[r][s][c]; }
  template <typename F>
  void each(F&& f) {
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 18; ++s)
        for (int c = 1; c <= 2; ++c)
          f(v[r][s][c]);
  }
};

const char* const kPrefix[5] = {"", "East", "West", "South", "Mid"};

std::string team(int region, int place) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s %02d", kPrefix[region], place);
  return buf;
}

void fill_field(Table& t) {
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c)
        t.at(r, s, c) = team(r, (s - 1) * 2 + c);
}

// The screen rows of the places (region, slot, column), as the bracket forms lay them out.
const int kRows[5][17][3] = {
    {},
    {{},
     {0, 3, 4},
     {0, 6, 7},
     {0, 9, 10},
     {0, 12, 13},
     {0, 15, 16},
     {0, 18, 19},
     {0, 21, 22},
     {0, 24, 25},
     {0, 4, 6},
     {0, 10, 12},
     {0, 16, 18},
     {0, 22, 24},
     {0, 7, 9},
     {0, 19, 21},
     {0, 13, 15},
     {0, 15, 0}},
    {{},
     {0, 27, 28},
     {0, 30, 31},
     {0, 33, 34},
     {0, 36, 37},
     {0, 39, 40},
     {0, 42, 43},
     {0, 45, 46},
     {0, 48, 49},
     {0, 28, 30},
     {0, 34, 36},
     {0, 40, 42},
     {0, 46, 48},
     {0, 31, 33},
     {0, 43, 45},
     {0, 37, 39},
     {0, 39, 0}},
    {{},
     {0, 2, 3},
     {0, 5, 6},
     {0, 8, 9},
     {0, 11, 12},
     {0, 14, 15},
     {0, 17, 18},
     {0, 20, 21},
     {0, 23, 24},
     {0, 3, 5},
     {0, 9, 11},
     {0, 15, 17},
     {0, 21, 23},
     {0, 6, 8},
     {0, 18, 20},
     {0, 12, 14},
     {0, 13, 0}},
    {{},
     {0, 26, 27},
     {0, 29, 30},
     {0, 32, 33},
     {0, 35, 36},
     {0, 38, 39},
     {0, 41, 42},
     {0, 44, 45},
     {0, 47, 48},
     {0, 27, 29},
     {0, 33, 35},
     {0, 39, 41},
     {0, 45, 47},
     {0, 30, 32},
     {0, 42, 44},
     {0, 36, 38},
     {0, 37, 0}},
};

struct Round {
  int games, first_target, columns, left_col, right_col, first_source, last_drawn;
};
const Round kRounds[5] = {{},
                          {8, 9, 2, 13, 59, 1, 12},
                          {4, 13, 2, 24, 48, 9, 14},
                          {2, 15, 2, 24, 48, 13, 15},
                          {1, 16, 1, 36, 36, 15, 16}};

// Who picks how: 0 the real results, 1..3 the players. Returns the pop-up line, 1 or 2.
int line_for(int picker, int region, int position) {
  switch (picker) {
    case 0:
      return (region + position) % 3 == 0 ? 2 : 1;
    case 1:
      return 1;
    case 2:
      return 2;
    default:
      return 1 + position % 2;
  }
}

// What painting a round form does to the table: "" becomes " " up to the round's last slot.
void paint(Table& t, int last_slot) {
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= last_slot; ++s)
      for (int c = 1; c <= (s <= 15 ? 2 : 1); ++c)
        if (t.at(r, s, c).empty()) t.at(r, s, c) = " ";
}

void blank_empty(Table& t) {
  t.each([](std::string& v) {
    if (v.empty()) v = " ";
  });
}

std::string results_file(Table t) {
  blank_empty(t);
  std::string out;
  t.each([&](std::string& v) { out += v + "\r\n"; });
  return out;
}

std::string player_record(Table t) {
  std::string out = t.at(1, 18, 2) + "\r\n";
  t.each([&](std::string& v) { out += v + "\r\n"; });
  return out;
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- the user at the terminal ----

// PC colour numbers to the terminal's: blue and red, cyan and brown change places.
int ansi(int pc) {
  return (pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

class User {
 public:
  explicit User(PtyProcess& p) : p_(p) {}

  std::string text(int row, int col, int len) const { return cells_text(p_, row, col, len); }
  bool has_attr(int row, int col, int attr) const {
    Cell c = p_.cell(row, col);
    return c.fg == ansi(attr & 15) && c.bg == ansi((attr >> 4) & 7);
  }

  void expect_screen(const char* caption) {
    ASSERT_TRUE(p_.wait_for_text(caption, std::chrono::milliseconds(10000))) << caption << "\n"
                                                                             << p_.screen_dump();
  }

  // Waits for the menu to stand still with one box lit, walks down to the item and
  // carries it out.
  void choose(const Boxes& boxes, int item) {
    auto lit = [&] {
      int found = 0;
      for (size_t i = 0; i < boxes.size(); ++i)
        if (p_.cell(boxes[i].first, boxes[i].second).fg == 15) {
          if (found) return 0;
          found = int(i) + 1;
        }
      return found;
    };
    p_.settle(std::chrono::milliseconds(150));
    ASSERT_TRUE(p_.wait_until([&] { return lit() != 0; })) << p_.screen_dump();
    for (int guard = 0; lit() != item; ++guard) {
      ASSERT_LT(guard, 10) << p_.screen_dump();
      int before = lit();
      p_.down();
      ASSERT_TRUE(p_.wait_until([&] { return lit() != 0 && lit() != before; })) << p_.screen_dump();
      p_.settle(std::chrono::milliseconds(30));
    }
    p_.enter();
  }

  void pick(int row, int col, int line, const std::string& winner) {
    ASSERT_TRUE(pick_from_pop_up(p_, row, col, line, winner))
        << winner << " at " << row << "," << col << "\n"
        << p_.screen_dump();
  }

  // A regional round in one region, every game picked by the picker's rule.
  void pick_region(Table& t, int round, int region, int picker) {
    const Round& rd = kRounds[round];
    const int col = region <= 2 ? rd.left_col : rd.right_col;
    for (int i = 0; i < rd.games; ++i) {
      int slot = rd.first_target + i / rd.columns, column = 1 + i % rd.columns;
      int source = rd.first_source + i;
      int line = line_for(picker, region, i);
      std::string winner = t.at(region, source, line);
      pick(kRows[region][slot][column], col, line, winner);
      if (::testing::Test::HasFatalFailure()) return;
      t.at(region, slot, column) = winner;
    }
    p_.esc();
  }

  // From the round menu: round 1..4 in every region, then the chooser's save item.
  void regional_round(Table& t, int round, int picker) {
    choose(kUpdateMenuBoxes, round);
    expect_screen("CHOOSE A REGION");
    paint(t, kRounds[round].last_drawn);
    for (int region = 1; region <= 4 && !::testing::Test::HasFatalFailure(); ++region) {
      choose(kChooserBoxes, region);
      ASSERT_TRUE(p_.wait_until([&] { return !p_.screen_contains("CHOOSE A REGION"); }))
          << p_.screen_dump();
      pick_region(t, round, region, picker);
      expect_screen("CHOOSE A REGION");
    }
    choose(kChooserBoxes, 5);
    expect_screen("ROUNDS");
  }

  void final_four(Table& t, int picker) {
    choose(kUpdateMenuBoxes, 5);
    expect_screen("NATIONAL SEMI-FINALS");
    paint(t, 16);
    p_.settle(std::chrono::milliseconds(100));
    int l1 = line_for(picker, 1, 0), l2 = line_for(picker, 2, 1);
    std::string f1 = l1 == 1 ? t.at(1, 16, 1) : t.at(3, 16, 1);
    std::string f2 = l2 == 1 ? t.at(2, 16, 1) : t.at(4, 16, 1);
    pick(22, 36, l1, f1);
    pick(30, 36, l2, f2);
    if (::testing::Test::HasFatalFailure()) return;
    t.at(1, 17, 1) = f1;
    t.at(1, 17, 2) = f2;
    p_.esc();
    expect_screen("ROUNDS");
    choose(kUpdateMenuBoxes, 6);
    expect_screen("CHAMPIONSHIP");
    p_.settle(std::chrono::milliseconds(100));
    int l3 = line_for(picker, 4, 2);
    std::string champion = l3 == 1 ? f1 : f2;
    pick(26, 36, l3, champion);
    if (::testing::Test::HasFatalFailure()) return;
    t.at(1, 18, 1) = champion;
    p_.esc();
    expect_screen("ROUNDS");
  }

  void whole_season(Table& t, int picker) {
    for (int round = 1; round <= 4 && !::testing::Test::HasFatalFailure(); ++round)
      regional_round(t, round, picker);
    if (!::testing::Test::HasFatalFailure()) final_four(t, picker);
  }

  PtyProcess& p_;
};

TEST(Season, AWholeSeasonLeavesExactlyTheExpectedFiles) {
  fs::path pool = fs::temp_directory_path() / ("brackivo-season-" + std::to_string(::getpid()));
  fs::remove_all(pool);
  fs::create_directories(pool);
  fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / "NCAA.QSL", pool / "NCAA.QSL");

  Table results;
  fill_field(results);
  {
    std::ofstream out(pool / "PIKRATMS.DAT", std::ios::binary);
    out << results_file(results);
  }
  // The results table as read back: the blank lines give "".
  results.each([](std::string& v) {
    if (v == " ") v.clear();
  });

  LaunchOptions options;
  options.path = BRACKIVO_BINARY;
  options.working_dir = pool.string();
  PtyProcess p(options);
  User user(p);

  // Three players, every pick of every round.
  const std::string names[4] = {"", "Ann Lee", "Bob \"Ace\" Ray", "Cy, Jr"};
  Table players[4];
  user.expect_screen("MAIN MENU");
  user.choose(kMainMenuBoxes, 1);
  user.expect_screen("SET UP TOURNAMENT");
  user.choose(kSetMenuBoxes, 2);
  for (int i = 1; i <= 3 && !::testing::Test::HasFatalFailure(); ++i) {
    user.expect_screen("PLAYERS");
    user.choose(kPlayerMenuBoxes, 1);
    user.expect_screen("ENTER PLAYER'S NAME:");
    p.send(names[i]);
    p.enter();
    user.expect_screen("ROUNDS");
    Table& t = players[i];
    fill_field(t);
    t.at(1, 18, 2) = names[i] + std::string(21 - names[i].size(), ' ');
    user.whole_season(t, i);
    user.choose(kUpdateMenuBoxes, 7);
  }
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Each save copied the records before it; the last one stands as it was saved.
  EXPECT_EQ(read_bytes(pool / "PIKRAPLY.DAT"),
            player_record(players[1]) + player_record(players[2]) + player_record(players[3]));
  user.expect_screen("PLAYERS");
  user.choose(kPlayerMenuBoxes, 4);
  user.expect_screen("SET UP TOURNAMENT");
  user.choose(kSetMenuBoxes, 3);

  // The real results of all six rounds.
  user.expect_screen("MAIN MENU");
  user.choose(kMainMenuBoxes, 2);
  user.expect_screen("ROUNDS");
  user.regional_round(results, 1, 0);
  blank_empty(results);  // the first save turns every empty place into a blank
  for (int round = 2; round <= 4 && !::testing::Test::HasFatalFailure(); ++round)
    user.regional_round(results, round, 0);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  user.final_four(results, 0);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(read_bytes(pool / "PIKRATMS.DAT"), results_file(results));

  // The first round again: N keeps everything, Y clears the later rounds; EAST's first
  // game then goes to the other team.
  user.choose(kUpdateMenuBoxes, 1);
  user.expect_screen("Continue (Y/N)?");
  p.send("n");
  p.enter();
  ASSERT_TRUE(p.wait_until([&] { return !p.screen_contains("Continue (Y/N)?"); }));
  user.choose(kUpdateMenuBoxes, 1);
  user.expect_screen("Continue (Y/N)?");
  p.enter();
  user.expect_screen("CHOOSE A REGION");
  for (int r = 1; r <= 4; ++r)
    for (int s = 13; s <= 17; ++s)
      results.at(r, s, 1) = results.at(r, s, 2) = " ";
  results.at(1, 18, 1) = " ";
  user.choose(kChooserBoxes, 1);
  ASSERT_TRUE(p.wait_until([&] { return !p.screen_contains("CHOOSE A REGION"); }));
  const int other = line_for(0, 1, 0) == 1 ? 2 : 1;
  user.pick(4, 13, other, results.at(1, 1, other));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  results.at(1, 9, 1) = results.at(1, 1, other);
  p.esc();
  user.expect_screen("CHOOSE A REGION");
  user.choose(kChooserBoxes, 5);
  user.expect_screen("ROUNDS");
  user.choose(kUpdateMenuBoxes, 7);

  // Delete the second player.
  user.expect_screen("MAIN MENU");
  user.choose(kMainMenuBoxes, 1);
  user.expect_screen("SET UP TOURNAMENT");
  user.choose(kSetMenuBoxes, 2);
  user.expect_screen("PLAYERS");
  user.choose(kPlayerMenuBoxes, 3);
  user.expect_screen("PLAYER TO DELETE");
  p.settle(std::chrono::milliseconds(100));
  p.down();
  ASSERT_TRUE(p.wait_until([&] { return user.text(24, 42, 7) == "Bob \"Ac"; })) << p.screen_dump();
  p.settle(std::chrono::milliseconds(50));
  p.enter();
  ASSERT_TRUE(p.wait_until([&] { return !p.screen_contains("PLAYER TO DELETE"); }));
  user.choose(kPlayerMenuBoxes, 4);
  user.expect_screen("SET UP TOURNAMENT");
  user.choose(kSetMenuBoxes, 3);
  user.expect_screen("MAIN MENU");
  user.choose(kMainMenuBoxes, 5);
  ASSERT_TRUE(p.wait_exit(std::chrono::milliseconds(10000))) << p.screen_dump();

  EXPECT_EQ(read_bytes(pool / "PIKRATMS.DAT"), results_file(results));
  EXPECT_EQ(read_bytes(pool / "PIKRAPLY.DAT"),
            player_record(players[1]) + player_record(players[3]));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(pool))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"BRACKIVO.LCK", "NCAA.QSL", "PIKRAPLY.DAT",
                                            "PIKRATMS.DAT", "history"}));
  // Each save kept the version it replaced; the first save of each file replaced nothing.
  std::map<std::string, int> versions;
  for (const auto& entry : fs::directory_iterator(pool / "history")) {
    const std::string name = entry.path().filename().string();
    ++versions[name.substr(0, name.find(".DAT") + 4)];
  }
  EXPECT_GT(versions["PIKRATMS.DAT"], 0);
  EXPECT_GT(versions["PIKRAPLY.DAT"], 0);
  EXPECT_EQ(versions.size(), 2u);
  fs::remove_all(pool);
}

}  // namespace
}  // namespace brackivo::e2e
