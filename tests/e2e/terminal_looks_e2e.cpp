// How the real program's colours and marks reach the terminal: the PC's own colours where
// the terminal shows 256 colours or direct colour (brown as brown), the terminal's 16
// elsewhere, and the player sheet's marks told apart without colour.
#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

using std::chrono::milliseconds;

// A pool whose one player picked the field, but for a wrong team in SOUTH's first place.
LaunchOptions sheet_pool(const std::string& name,
                         std::vector<std::pair<std::string, std::optional<std::string>>> env) {
  const auto pool = stocked_pool(name);
  std::string players = players_lf(1);
  players.replace(players.find("\nSouth 01\n"), 10, "\nWrong 01\n");
  put_file(pool / "PIKRAPLY.DAT", players);
  LaunchOptions o = in_pool(pool);
  for (auto& e : env)
    o.env.push_back(std::move(e));
  return o;
}

// From the title to the player sheet by keys alone, each once the screen rests (without
// colour the lit box is not told by its colour).
bool reach_player_sheet(PtyProcess& p) {
  auto rested = [&](const char* text) {
    if (!p.wait_for_text(text)) return false;
    p.settle(milliseconds(400), milliseconds(8000));
    return true;
  };
  p.up();  // ends the title's pause
  if (!rested(kMainMenuCaption)) return false;
  p.down();
  p.settle(milliseconds(300));
  p.down();
  p.settle(milliseconds(300));
  p.enter();
  if (!rested("POOL STANDINGS")) return false;
  p.enter();
  return rested("BRACKET SHEET");
}

// The first cell of the text on the screen, {0, 0} when it is not there.
std::pair<int, int> find_text(const PtyProcess& p, const std::string& text) {
  for (int r = 1; r <= p.rows(); ++r)
    for (int c = 1; c + int(text.size()) - 1 <= p.cols(); ++c)
      if (cells_text(p, r, c, int(text.size())) == text) return {r, c};
  return {0, 0};
}

struct Sheet {
  Cell right, wrong;  // a letter of a pick that equals the result, and one that does not
};
Sheet player_sheet(std::vector<std::pair<std::string, std::optional<std::string>>> env,
                   const std::string& name) {
  PtyProcess p(sheet_pool(name, std::move(env)));
  Sheet s;
  EXPECT_TRUE(reach_player_sheet(p)) << p.screen_dump();
  auto [right_row, right_col] = find_text(p, "South 02");
  auto [wrong_row, wrong_col] = find_text(p, "Wrong 01");
  EXPECT_NE(right_row, 0) << p.screen_dump();
  EXPECT_NE(wrong_row, 0) << p.screen_dump();
  s.right = p.cell(right_row, right_col);
  s.wrong = p.cell(wrong_row, wrong_col);
  p.kill(SIGTERM);
  p.wait_exit();
  return s;
}

constexpr uint32_t kPcBrown = 0xAA5500, kPcYellow = 0xFFFF55;

TEST(TerminalLooks, The256ColourTableShowsThePcsBrown) {
  Sheet s = player_sheet({{"TERM", "xterm-256color"}, {"COLORTERM", std::nullopt}}, "looks-256");
  // SOUTH's places: bright white, or yellow for the right pick, on brown; the colours are
  // the 256-colour table's nearest to the PC's, not the terminal's own yellow.
  EXPECT_EQ(s.right.bg_rgb, standard_256_colour_rgb(130));
  EXPECT_EQ(s.right.bg, 3);
  EXPECT_EQ(s.right.fg, 11);
  EXPECT_EQ(s.right.fg_rgb, standard_256_colour_rgb(227));
  EXPECT_EQ(s.wrong.fg, 15);
  EXPECT_FALSE(s.right.fg_exact);
}

TEST(TerminalLooks, DirectColourShowsThePcsColoursExactly) {
  Sheet s = player_sheet({{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, "looks-rgb");
  EXPECT_TRUE(s.right.fg_exact);
  EXPECT_EQ(s.right.bg_rgb, kPcBrown);
  EXPECT_EQ(s.right.fg_rgb, kPcYellow);
  EXPECT_EQ(s.wrong.fg_rgb, 0xFFFFFFu);
}

TEST(TerminalLooks, SixteenColourTerminalsKeepTheirOwnPalette) {
  // 8 colours (xterm): brown is the terminal's colour 3, bright text bold.
  Sheet s = player_sheet({{"TERM", "xterm"}, {"COLORTERM", std::nullopt}}, "looks-8");
  EXPECT_EQ(s.right.bg, 3);
  EXPECT_EQ(s.right.fg, 3);
  EXPECT_TRUE(s.right.bold);
  EXPECT_EQ(s.wrong.fg, 7);
}

// Without colour yellow and white would both be bold: the right pick is underlined too.
TEST(TerminalLooks, MarksDifferWithoutColour) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> settings[] = {
      {{"NO_COLOR", "1"}},
      {{"TERM", "vt100"}},
      {{"TERM", "vt100"}, {"LC_ALL", std::nullopt}, {"LANG", "C"}},
  };
  int n = 0;
  for (const auto& env : settings) {
    SCOPED_TRACE(env[0].first + "=" + env[0].second.value_or(""));
    Sheet s = player_sheet(env, "looks-mono-" + std::to_string(++n));
    EXPECT_TRUE(s.right.underline);
    EXPECT_FALSE(s.wrong.underline);
    EXPECT_EQ(s.right.bold, s.wrong.bold);
    EXPECT_EQ(s.right.reverse, s.wrong.reverse);
  }
}

}  // namespace
}  // namespace brackivo::e2e
