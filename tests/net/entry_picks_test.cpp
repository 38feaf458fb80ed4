// A form's picks as the entry pages send them.
#include "net/entry_picks.h"

#include <gtest/gtest.h>

#include "net_fixture.h"

namespace brackivo {
namespace {

using testing::test_field;
using testing::whole_bracket;

TEST(EntryPicks, OnlyTheGamesFieldsOfTheFormSetPicks) {
  Picks base(63);
  base[5] = "kept";
  const FormFields form = {{"g0", "Team 1"},
                           {"g62", "Team 9"},
                           {"g63", "x"},
                           {"g-1", "x"},
                           {"g05", "x"},
                           {"g", "x"},
                           {"G1", "x"},
                           {"g1 ", "x"},
                           {"g+2", "x"},
                           {"t", "token"},
                           {"g7", ""},
                           {"g99999999999", "x"},
                           {"g3", std::string(1000, 'a')}};
  const Picks picks = picks_from_form(form, base);
  ASSERT_EQ(picks.size(), 63u);
  EXPECT_EQ(picks[0], "Team 1");
  EXPECT_EQ(picks[62], "Team 9");
  EXPECT_EQ(picks[5], "kept");
  EXPECT_EQ(picks[7], "");
  EXPECT_EQ(picks[3].size(), 64u);  // cut: no team has so long a name
  for (int g : {1, 2, 4, 6})
    EXPECT_EQ(picks[size_t(g)], "") << g;
}

TEST(EntryPicks, APickThatIsNotOneOfItsGamesTeamsIsCleared) {
  const Picks whole = whole_bracket();
  EXPECT_EQ(consistent_picks(test_field(), whole), whole);
  Picks wrong = whole;
  wrong[0] = "Team 64";  // not in the first game: it and the games it fed lose their picks
  const Picks kept = consistent_picks(test_field(), wrong);
  EXPECT_EQ(kept[0], "");
  EXPECT_EQ(missing_picks(kept), 6);
  Picks short_picks(3, "Team 1");
  EXPECT_EQ(consistent_picks(test_field(), short_picks).size(), 63u);
}

}  // namespace
}  // namespace brackivo
