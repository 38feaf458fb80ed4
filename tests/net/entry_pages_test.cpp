// The entry page as served: the drawn bracket's teams (one button a team, pressed where
// picked, empty places marked disabled, one stop of Tab), what it says is missing, and the
// tie-breaker's guess.
#include "net/entry_pages.h"

#include <gtest/gtest.h>

#include "net/entry_picks.h"
#include "net_fixture.h"

namespace brackivo {
namespace {

using testing::test_field;
using testing::whole_bracket;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(EntryPage, TheDrawnBracketHasAButtonATeamPressedWherePicked) {
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  EntryView view;
  view.name = "Ann";
  view.picks = Picks(63);
  // The first region's first round picked: its second round's teams are known, the rest not.
  for (const Game& game : games())
    if (game.region == 1 && game.round == 1)
      view.picks[size_t(game.index)] = teams_of(test_field(), view.picks, game.index)[1];
  const std::string page = entry_page(test_field(), names, view);
  EXPECT_EQ(count(page, "<button type=\"button\" class=\"team\""), 126u);
  EXPECT_EQ(count(page, "aria-pressed=\"true\""), 8u);
  // 64 teams of the first round, 8 winners in the second: every other place waits.
  EXPECT_EQ(count(page, "aria-pressed=\"false\" aria-disabled=\"true\">"), 126u - 64 - 8);
  // One stop of Tab for the whole bracket: its first team; the arrow keys reach the rest.
  EXPECT_EQ(count(page, "class=\"team\" tabindex=\"-1\""), 125u);
  EXPECT_NE(page.find("<div class=\"game\" role=\"group\" aria-label=\"South R1 G1\" "
                      "data-game=\"0\" data-round=\"1\"><button type=\"button\" class=\"team\" "
                      "tabindex=\"0\""),
            std::string::npos);
  // Every game a labelled group, and the bracket one of them all.
  EXPECT_EQ(count(page, "role=\"group\" aria-label=\""), 64u);
  EXPECT_NE(page.find("aria-label=\"South R2 G1\""), std::string::npos);
  EXPECT_NE(page.find("<h2 id=\"region-4\">Midwest</h2>"), std::string::npos);
  EXPECT_NE(page.find("Semi-final South v West"), std::string::npos);
  EXPECT_NE(page.find("Champion: not picked yet"), std::string::npos);
  // The seeds go with the teams into the later rounds: Team 2 is seed 16.
  EXPECT_NE(page.find("<span class=\"seed\">16</span><span class=\"name\">Team 2</span>"),
            std::string::npos);
  // Shown only with script; without it the first round's form.
  EXPECT_NE(page.find("<div id=\"drawn\" class=\"drawn\" hidden>"), std::string::npos);
  EXPECT_NE(page.find("aria-labelledby=\"round-1\">"), std::string::npos);
  EXPECT_EQ(page.find("id=\"tiebreak\""), std::string::npos);

  view.picks = whole_bracket();
  view.tiebreak = true;
  view.guess = "<9>";
  const std::string whole = entry_page(test_field(), names, view);
  EXPECT_EQ(count(whole, "aria-pressed=\"true\""), 63u);
  EXPECT_EQ(count(whole, "aria-disabled=\"true\""), 0u);
  EXPECT_NE(whole.find("Champion: Team 1"), std::string::npos);
  EXPECT_NE(whole.find("<label for=\"tiebreak\">Tie-breaker: total points of the final</label>"),
            std::string::npos);
  EXPECT_NE(whole.find("value=\"&lt;9&gt;\""), std::string::npos);
}

TEST(EntryPage, WhatIsStillMissing) {
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  Picks all = whole_bracket();
  Picks no_final = all;
  no_final[size_t(kFinalGame)].clear();
  Picks two = all;
  two[0].clear();
  two[size_t(kFirstSemiFinal)].clear();
  struct Case {
    Picks picks;
    bool guess_missing;
    RegionNames names;
    std::string says;
  };
  const Case cases[] = {
      {all, false, names, "Every game is picked."},
      {all, true, names, "Still missing: the tie-breaker."},
      {no_final, false, names, "Still missing: 1 game (final four 1)."},
      {two, true, names, "Still missing: 2 games (South 1, final four 1) and the tie-breaker."},
      {two, false, RegionNames(), "Still missing: 2 games (EAST 1, final four 1)."},
      {Picks(63), false, names,
       "Still missing: 63 games (South 15, East 15, West 15, Midwest 15, final four 3)."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(missing_text(c.picks, c.names, c.guess_missing), c.says);
}

TEST(EntryPage, AGuessIsAWholeNumberOfPointsUpTo999) {
  for (const char* good : {"0", "137", "999", " 42 ", "007"})
    EXPECT_TRUE(guess_points(good)) << good;
  EXPECT_EQ(guess_points(" 137 "), 137);
  for (const char* bad : {"", "  ", "1000", "-1", "+5", "1.5", "1e2", "0x1", "12a", "１２"})
    EXPECT_FALSE(guess_points(bad)) << bad;
}

}  // namespace
}  // namespace brackivo
