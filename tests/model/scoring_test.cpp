#include "model/scoring.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_helpers.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/score_file.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

// A complete results table: the starting field and a winner in every round.
BracketSlots full_results() {
  BracketSlots b;
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 16; ++s)
      for (int c = 1; c <= 2; ++c)
        if (s < 16 || c == 1) value_at(b, {r, s, c}) = "R" + std::to_string(r * 100 + s * 2 + c);
  value_at(b, {1, 17, 1}) = "F1";
  value_at(b, {1, 17, 2}) = "F2";
  value_at(b, {1, 18, 1}) = "Champ";
  return b;
}

TEST(Scoring, TotalsByRound) {
  const BracketSlots results = full_results();
  struct Case {
    const char* what;
    std::function<void(PlayerBracket&, BracketSlots&)> change;
    int total;
  } cases[] = {
      {"perfect bracket", [](PlayerBracket&, BracketSlots&) {}, 192},
      {"first round entered only",
       [](PlayerBracket&, BracketSlots& res) {
         for (int r = 1; r <= 4; ++r)
           for (int s = 13; s <= 18; ++s)
             for (int c = 1; c <= 2; ++c)
               if (!(r == 1 && s == 18 && c == 2)) value_at(res, {r, s, c}) = "";
       },
       32},
      {"one region's first round right, nothing else",
       [](PlayerBracket& p, BracketSlots&) {
         for (int r = 1; r <= 4; ++r)
           for (int s = 9; s <= 18; ++s)
             for (int c = 1; c <= 2; ++c)
               if (!(r == 1 && s >= 9 && s <= 12) && !(r == 1 && s == 18 && c == 2))
                 value_at(p, {r, s, c}) = "";
       },
       8},
      {"picks equal but for outer blanks",
       [](PlayerBracket& p, BracketSlots&) {
         value_at(p, {1, 18, 1}) = "  Champ ";
       },
       192},
      {"a pick in other letter case",
       [](PlayerBracket& p, BracketSlots&) {
         value_at(p, {1, 18, 1}) = "CHAMP";
       },
       160},
      {"wrong finalist",
       [](PlayerBracket& p, BracketSlots&) {
         value_at(p, {1, 17, 2}) = "F1";
       },
       176},
      {"empty picks against empty results",
       [](PlayerBracket& p, BracketSlots& res) {
         p.clear();
         res.clear();
         value_at(p, {2, 9, 1}) = " ";
       },
       0},
      {"the player's name in (1,18,2) never scores",
       [](PlayerBracket& p, BracketSlots& res) {
         p.clear();
         res.clear();
         value_at(p, {1, 18, 2}) = "Ann";
         value_at(res, {1, 18, 2}) = "Ann";
       },
       0},
      {"places no round fills never score",
       [](PlayerBracket& p, BracketSlots& res) {
         p.clear();
         res.clear();
         for (auto [r, s, c] : {std::tuple{2, 17, 1}, {3, 18, 1}, {1, 16, 2}, {4, 3, 1}})
           value_at(p, {r, s, c}) = value_at(res, {r, s, c}) = "Duke";
       },
       0},
  };
  for (const Case& c : cases) {
    PlayerBracket picks = full_results();
    value_at(picks, {1, 18, 2}) = "Ann";
    BracketSlots res = results;
    c.change(picks, res);
    EXPECT_EQ(score_bracket(picks, res), c.total) << c.what;
  }
}

TEST(Scoring, ScoreLines) {
  EXPECT_EQ(make_score_line("Bob", 42), "Bob" + std::string(18, ' ') + "  42");
  EXPECT_EQ(make_score_line("Bob", 42).size(), 25u);
  EXPECT_EQ(make_score_line("Bob", 192).size(), 26u);
  EXPECT_EQ(make_score_line("", 0), std::string(22, ' ') + " 0");
  EXPECT_EQ(make_score_line("Ann", -3), "Ann" + std::string(19, ' ') + "-3");
  std::string long_name(30, 'L');  // no padding, never a negative count
  EXPECT_EQ(make_score_line(long_name, 7), long_name + "  7");
}

TEST(Scoring, ScorePlayersWritesOneLinePerRecordInFileOrder) {
  TempFolder folder;
  BracketSlots results = full_results();
  PlayerBracket perfect = full_results();
  value_at(perfect, {1, 18, 2}) = "Ann";
  PlayerBracket blank;
  value_at(blank, {1, 18, 2}) = "  Bob";
  ASSERT_TRUE(save_player_bracket(perfect));
  ASSERT_TRUE(save_player_bracket(blank));

  PlayerBracket buffer;
  ASSERT_TRUE(score_players(results, buffer));
  EXPECT_EQ(read_file_bytes(kScoresFile),
            make_score_line("Ann", 192) + "\r\n" + make_score_line("Bob", 0) + "\r\n");
  EXPECT_EQ(buffer.player_name, "Bob");  // the last record stays in the buffer
  EXPECT_FALSE(std::filesystem::exists(pool_path(kScoresTempFile)));

  const std::vector<RankedScore> lines = load_ranked_scores();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].line, make_score_line("Ann", 192));
  EXPECT_EQ(lines[1].line, "Bob" + std::string(18, ' ') + "  0");
}

TEST(Ranking, HighestFirstAndTiesKeepFileOrder) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> ranked;
  } cases[] = {
      {{"Ann  5", "Bob  9", "Cy  5", "Dee  9"}, {"Bob  9", "Dee  9", "Ann  5", "Cy  5"}},
      {{"Ann  99", "Bob 100", "Cy 192"}, {"Cy 192", "Bob 100", "Ann  99"}},
      {{"Solo  0"}, {"Solo  0"}},
      {{"A 1", "B 12", "C -3", "D  0"}, {"B 12", "A 1", "D  0", "C -3"}},
      {{"7", "12", ""}, {"12", "7", ""}},  // entries shorter than three characters
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = c.lines;
    std::stable_sort(got.begin(), got.end(), score_line_ranks_above);
    EXPECT_EQ(got, c.ranked);
  }
}

TEST(Ranking, ScoreLinesOfAWholePoolRankByTotal) {
  TempFolder folder;
  BracketSlots results = full_results();
  const char* names[] = {"Ann", "Bob", "Cy"};
  for (int i = 0; i < 3; ++i) {
    PlayerBracket p = full_results();
    value_at(p, {1, 18, 2}) = names[i];
    if (i != 1) value_at(p, {1, 18, 1}) = "Wrong";  // Bob alone has the champion
    if (i == 0) value_at(p, {1, 9, 1}) = "Wrong";
    ASSERT_TRUE(save_player_bracket(p));
  }
  PlayerBracket buffer;
  ASSERT_TRUE(score_players(results, buffer));
  const std::vector<RankedScore> ranked = load_ranked_scores();
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].line, trim_blanks(make_score_line("Bob", 192)));
  EXPECT_EQ(ranked[1].line, trim_blanks(make_score_line("Cy", 160)));
  EXPECT_EQ(ranked[2].line, trim_blanks(make_score_line("Ann", 159)));
}

TEST(Ranking, EveryLineOfTheScoresFileIsRankedWithItsPlayersPlace) {
  TempFolder folder;
  std::string bytes;
  for (int i = 1; i <= 130; ++i)
    bytes += make_score_line("P" + std::to_string(i), i == 101 ? 192 : i % 7) + "\r\n";
  write_file_bytes(kScoresFile, bytes);
  auto ranked = load_ranked_scores();
  ASSERT_EQ(ranked.size(), 130u);
  EXPECT_EQ(ranked[0].line, trim_blanks(make_score_line("P101", 192)));
  EXPECT_EQ(ranked[0].position, 101);
  // Ties keep the order of the file: the sixes are 6, 13, 20, ...
  EXPECT_EQ(ranked[1].position, 6);
  EXPECT_EQ(ranked[2].position, 13);
  EXPECT_EQ(ranked.back().position, 126);  // the last of the zeros
  write_file_bytes(kScoresFile, "");
  EXPECT_TRUE(load_ranked_scores().empty());
}

TEST(Ranking, TheNameOfAScoreLineAndItsLineForAList) {
  struct Case {
    std::string line, name, for_list;
  } cases[] = {
      {trim_blanks(make_score_line("Ann", 42)), "Ann", trim_blanks(make_score_line("Ann", 42))},
      {make_score_line("Player 12", 7), "Player 12", make_score_line("Player 12", 7)},
      {make_score_line("Minus", -3), "Minus", make_score_line("Minus", -3)},
      {make_score_line("ABCDEFGHIJKLMNOPQRSTU", 192), "ABCDEFGHIJKLMNOPQRSTU",
       make_score_line("ABCDEFGHIJKLMNOPQRSTU", 192)},
      // Past the name field: cut there, so the total still shows.
      {make_score_line("Alexandra Konstantinopoulou 2", 150), "Alexandra Konstantinopoulou 2",
       make_score_line("Alexandra Konstantino", 150)},
      {make_score_line("ABCDEFGHIJKLMNOPQRSTUVW", -5), "ABCDEFGHIJKLMNOPQRSTUVW",
       make_score_line("ABCDEFGHIJKLMNOPQRSTU", -5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(score_line_name(c.line), c.name);
    EXPECT_EQ(score_line_for_list(c.line), c.for_list);
  }
}

}  // namespace
}  // namespace brackivo
