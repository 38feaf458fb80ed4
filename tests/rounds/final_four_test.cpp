#include "rounds/final_four.h"

#include "platform/machine.h"
#include "rounds/round_fixture.h"
#include "rounds/round_update.h"
#include "store/bracket_places.h"
#include "store/data_files.h"

namespace brackivo::testing {
namespace {

class FinalFourTest : public RoundTest {
 protected:
  FinalFourTest() {
    fill_field(bracket);
    fill_rounds(bracket, 4);
    value_at(bracket, {1, 18, 2}) = "Ann";
  }
  bool semi_finals(const Script& script, int mode = kResultsMode) {
    feed(script);
    return !run_on_bracket(mode, [&] { pick_national_semi_finals(pool, screens, mode); });
  }
  bool championship(const Script& script, int mode = kResultsMode) {
    feed(script);
    return !run_on_bracket(mode, [&] { pick_championship(pool, screens, mode); });
  }
  bool bar_at(int row, int attr) {
    for (int c = 36; c < 46; ++c)
      if (attr_at(row, c) != attr) return false;
    return true;
  }
};

TEST_F(FinalFourTest, UpAndDownAlternateBetweenTheFinalists) {
  EXPECT_FALSE(semi_finals(Script()));
  EXPECT_TRUE(bar_at(22, 123));
  EXPECT_FALSE(semi_finals(Script().key(keys::kDown)));
  EXPECT_TRUE(bar_at(30, 123));
  EXPECT_TRUE(bar_at(22, 31));
  EXPECT_FALSE(semi_finals(Script().keys({keys::kUp, keys::kUp})));
  EXPECT_TRUE(bar_at(22, 123));
  EXPECT_TRUE(bar_at(30, 31));
}

TEST_F(FinalFourTest, APickMovesToTheOtherFinalistAndTheLineIsSharedWithTheChampionship) {
  // Finalist 1: a letter opens the list (EAST or SOUTH), Down takes SOUTH's champion.
  EXPECT_FALSE(semi_finals(Script().keys({'s', keys::kDown, keys::kEnter})));
  EXPECT_EQ(value_at(bracket, {1, 17, 1}), value_at(bracket, {3, 16, 1}));
  EXPECT_EQ(text_at(22, 36, 10), "S1        ");
  EXPECT_TRUE(bar_at(30, 123));
  EXPECT_EQ(screens.memory.final_four_line, 2);
  // Finalist 2: Enter opens on line 2 (MID); Esc closes and the choice is still stored.
  EXPECT_TRUE(semi_finals(Script().keys({keys::kDown, keys::kEnter, keys::kEsc, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {1, 17, 2}), value_at(bracket, {4, 16, 1}));
  // The championship opens on line 2 as well.
  EXPECT_TRUE(championship(Script().keys({keys::kEnter, keys::kEnter, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {1, 18, 1}), "M1");
  EXPECT_EQ(text_at(26, 36, 2), "M1");
}

TEST_F(FinalFourTest, TheChampionshipCursorNeverLeavesTheChampion) {
  fill_rounds(bracket, 5);
  EXPECT_FALSE(championship(Script().keys({keys::kUp, keys::kDown, keys::kLeft})));
  EXPECT_TRUE(bar_at(26, 123));
  EXPECT_NE(attr_at(22, 36), 123);
  EXPECT_NE(attr_at(30, 36), 123);
}

TEST_F(FinalFourTest, EscAtOnceStillSavesInEitherMode) {
  fill_rounds(bracket, 5);
  EXPECT_TRUE(championship(Script().key(keys::kEsc)));
  Bracket saved = bracket;
  EXPECT_EQ(read_file_bytes(kResultsFile), results_file(saved));
  EXPECT_FALSE(std::filesystem::exists(pool_path(kPlayersFile)));

  std::filesystem::remove(pool_path(kResultsFile));
  EXPECT_TRUE(semi_finals(Script().key(keys::kEsc), kPlayerMode));
  EXPECT_FALSE(std::filesystem::exists(pool_path(kResultsFile)));
  EXPECT_EQ(read_file_bytes(kPlayersFile), player_record("Ann", bracket));
  EXPECT_TRUE(bar_at(22, 31));
}

TEST_F(FinalFourTest, PlacesBelowAShortScreenStillReadTheirKeys) {
  // A display left at 25 rows (no screen could be shown): finalist 2 (row 30) and the
  // champion (row 26) lie below it.
  screens.library = "NOSUCH.QSL";
  pc().video.set_rows(25);
  EXPECT_TRUE(semi_finals(Script().keys({keys::kDown, keys::kEnter, keys::kEnter, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {1, 17, 2}), value_at(bracket, {2, 16, 1}));
  EXPECT_TRUE(championship(Script().keys({keys::kEnter, keys::kEnter, keys::kEsc})));
  EXPECT_EQ(value_at(bracket, {1, 18, 1}), value_at(bracket, {1, 17, 1}));
}

}  // namespace
}  // namespace brackivo::testing
