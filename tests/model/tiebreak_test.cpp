// The tie-breaker's lines, the final's score as typed, and the order of equal distances.
#include "model/tiebreak.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

TEST(Tiebreak, LinesAreCheckedAndTakenALaterGuessReplacingAnEarlierOne) {
  struct Case {
    const char* line;
    const char* problem;
  };
  for (const Case& c : {
           Case{"Ann\t140", ""},
           Case{"  Mary Lou \t 0 ", ""},
           Case{"", ""},
           Case{"*\t137", ""},
           Case{"Ann 140", "not a guess (a name, a tab, then the points)"},
           Case{"\t140", "a guess without a player's name"},
           Case{"A\x01n\t140", "a control character in the player's name"},
           Case{"Ann\t1000", "the points are a whole number from 0 to 999"},
           Case{"Ann\t-3", "the points are a whole number from 0 to 999"},
           Case{"Ann\t", "the points are a whole number from 0 to 999"},
       })
    EXPECT_EQ(tiebreak_line_problem(c.line), c.problem) << c.line;

  Tiebreak t;
  for (const char* line : {"Ann\t140", "Bo\t128", "*\t137", "Ann\t150"})
    take_tiebreak_line(t, line);
  EXPECT_EQ(t.guess_of(" Ann "), 150);
  EXPECT_EQ(t.guess_of("Cy"), std::nullopt);
  EXPECT_EQ(t.final_total, 137);
  EXPECT_EQ(tiebreak_lines(t), (std::vector<std::string>{"Ann\t150", "Bo\t128", "*\t137"}));
}

// The look-up answers every name as guess_of does.
TEST(Tiebreak, TheLookUpAnswersAsGuessOf) {
  Tiebreak t;
  for (const char* line : {"Ann\t140", "Mary Lou\t0", "Ann\t150", "*\t137", "ann\t99"})
    take_tiebreak_line(t, line);
  const GuessLookup lookup(t);
  for (const char* name :
       {"Ann", " Ann ", "Mary Lou", "Mary Lou   ", "ann", "ANN", "Cy", "", "   ", "*", "Mary"})
    EXPECT_EQ(lookup.guess_of(name), t.guess_of(name)) << "'" << name << "'";
}

TEST(Tiebreak, TheFinalsScoreIsATotalOrTwoTeamsPoints) {
  struct Case {
    const char* typed;
    std::optional<int> total;
  };
  for (const Case& c : {
           Case{"137", 137},
           Case{"72-65", 137},
           Case{"0", 0},
           Case{"500-500", std::nullopt},
           Case{"72-", std::nullopt},
           Case{"-65", std::nullopt},
           Case{"72:65", std::nullopt},
           Case{"", std::nullopt},
           Case{"1x", std::nullopt},
       })
    EXPECT_EQ(parse_final_score(c.typed), c.total) << c.typed;
}

TEST(Tiebreak, TheCloserGuessGoesFirstEqualDistancesAndNoTotalStayTied) {
  EXPECT_EQ(tiebreak_distance(130, 137), 7);
  EXPECT_EQ(tiebreak_distance(144, 137), 7);
  EXPECT_EQ(tiebreak_distance(140, std::nullopt), std::nullopt);
  EXPECT_TRUE(closer_guess(3, 7));
  EXPECT_FALSE(closer_guess(7, 7));
  EXPECT_FALSE(closer_guess(7, 3));
  EXPECT_TRUE(closer_guess(900, std::nullopt));
  EXPECT_FALSE(closer_guess(std::nullopt, 0));
  EXPECT_FALSE(closer_guess(std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace brackivo
