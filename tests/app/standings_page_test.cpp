// The standings page: its content from a hand-made outlook. How a real browser shows it, at
// three stages of a season, is tests/e2e/standings_e2e.cpp's.
#include "app/standings_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/standings_tiebreak.h"
#include "sheets/pick_import.h"
#include "store/bracket_places.h"

namespace brackivo {
namespace {

struct Pool {
  BracketSlots results;
  std::vector<PlayerRecord> players;
  PoolOutlook outlook;
};

// The first round played (the upper team won every game) and the first game of the second;
// four players, one of whom picked every game's lower team.
Pool make_pool() {
  Pool pool;
  const char* prefix[5] = {"", "Duke", "Iona", "Yale", "Rice"};
  for_each_place([&](int r, int s, int c) {
    if (s <= 8)
      value_at(pool.results, {r, s, c}) =
          std::string(prefix[r]) + " " + std::to_string((s - 1) * 2 + c);
  });
  auto pick_all = [&](int lower) {
    Bracket b = pool.results;
    for (const Game& g : games()) {
      const GamePlace& f = g.feeders[size_t(lower)];
      value_at(b, {g.place.region, g.place.slot, g.place.column}) =
          value_at(b, {f.region, f.slot, f.column});
    }
    return b;
  };
  const Bracket upper = pick_all(0);
  for (const Game& g : games())
    if (g.round == 1 || g.place == GamePlace{1, 13, 1})
      value_at(pool.results, {g.place.region, g.place.slot, g.place.column}) =
          value_at(upper, {g.place.region, g.place.slot, g.place.column});
  const std::vector<std::pair<std::string, int>> people = {{"Ann", 0},
                                                           {"<script>alert(1)</script>", 1},
                                                           {"Zo\x89 & \"Co\"", 0},
                                                           {"WWWWWWWWWWWWWWWWWWWWW", 1}};
  int rank = 1;
  for (auto& [name, lower] : people) {
    PlayerRecord record{name, pick_all(lower)};
    value_at(record.bracket, {1, 18, 2}) = name;
    pool.players.push_back(record);
    PlayerOutlook o;
    o.name = name;
    o.points = lower ? 0 : 34;
    o.max_possible = lower ? 0 : 192;
    o.rank = lower ? 3 : 1;
    o.first_place = lower ? FirstPlace::kNo : FirstPlace::kShared;
    o.win_share = lower ? 0 : 0.5;
    pool.outlook.players.push_back(o);
    ++rank;
  }
  std::stable_sort(
      pool.outlook.players.begin(), pool.outlook.players.end(),
      [](const PlayerOutlook& a, const PlayerOutlook& b) { return a.points > b.points; });
  pool.outlook.undecided_games = 30;
  pool.outlook.outcomes = uint64_t(1) << 30;
  return pool;
}

std::string page() {
  Pool pool = make_pool();
  return render_standings_page(pool.outlook, pool.results, pool.players, "Saturday, 22 March 2025");
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1))
    ++n;
  return n;
}

TEST(StandingsPage, ShowsEverythingAsTextAndFetchesNothing) {
  const std::string html = page();
  EXPECT_NE(html.find("Saturday, 22 March 2025"), std::string::npos);
  EXPECT_NE(html.find("During the second round (1 of 16 games played)."), std::string::npos);
  // Names are text, never markup.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("Zoë &amp; &quot;Co&quot;"), std::string::npos);
  for (const char* outside : {"src=", "url(", "@import", "http", "<img", "<link"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  // Every link goes to a place on the page itself.
  const std::regex link("href=\"([^\"]*)\"");
  int links = 0;
  for (auto m = std::sregex_iterator(html.begin(), html.end(), link); m != std::sregex_iterator();
       ++m, ++links) {
    const std::string target = (*m)[1];
    ASSERT_EQ(target.rfind('#', 0), 0u) << target;
    EXPECT_NE(html.find("id=\"" + target.substr(1) + "\""), std::string::npos) << target;
  }
  EXPECT_EQ(links, 4 + 4) << "a link from each row to its bracket, and back to the top from each";
  // A row: the rank, the name linked to the player's bracket, the champion picked (still in).
  EXPECT_NE(html.find("<tr><td class=\"num\">1</td><th scope=\"row\"><a href=\"#p1\">Ann</a></th>"
                      "<td class=\"champ\">Duke 1</td><td class=\"num\">34</td>"
                      "<td class=\"num\">192</td><td>tied at best</td><td class=\"num\">50.0%</td>"
                      "</tr>"),
            std::string::npos);
  // The lower teams' pickers' champion lost in the first round: struck through, and said.
  EXPECT_EQ(count(html, "<td class=\"champ\"><s>"), 2u);
  EXPECT_EQ(count(html, "</s><span class=\"sr\"> (out)</span></td>"), 2u);
  // Marks carry a symbol and a word, not only a colour: the upper teams' pickers have 32
  // first-round picks and one second-round pick right; the lower teams' pickers 32 wrong,
  // one wrong in the second round and the rest of their teams out.
  // Each pick with its team's seed; beside a wrong pick, who won.
  EXPECT_EQ(count(html,
                  "&#10003; <span class=\"seed\"><span class=\"sr\">seed </span>1</span>Duke "
                  "1<span class=\"sr\"> (correct)"),
            2u * 2);  // R1 G1, R2 G1
  EXPECT_EQ(count(html,
                  "&#10007; <span class=\"seed\"><span class=\"sr\">seed </span>16</span>Duke "
                  "2<span class=\"sr\"> (wrong)</span>"
                  "<span class=\"really\">Duke 1 won</span></div>"),
            2u);  // R1 G1
  EXPECT_EQ(count(html, "(correct)</span>"), 2u * 33);
  EXPECT_EQ(count(html, "(wrong)</span>"), 2u * 33);
  EXPECT_EQ(count(html, "(out)</span></div>"), 2u * 30);
  EXPECT_EQ(count(html, "(to play)</span>"), 2u * 30);
  EXPECT_NE(html.find("@media print"), std::string::npos);
  EXPECT_EQ(html.find("won the final"), std::string::npos) << "no headline before the final";
}

// Who to root for: what each contender needs, and per next game the shares either way,
// names as text; a share that rounds to nothing says so rather than 0.0%.
TEST(StandingsPage, SaysWhoToRootForAndWhatEachNeeds) {
  Pool pool = make_pool();
  pool.outlook.players[0].needs = {{{1, 13, 2}, 2, "Duke 3"}};
  pool.outlook.players[1].win_share = 0.0002;
  NextGame g;
  g.place = {1, 13, 2};
  g.round = 2;
  g.teams = {"Duke 3", "Duke 5"};
  g.players = {
      {"Ann", {FirstPlace::kShared, FirstPlace::kNo}, {1.0, 0.0}, 0.5},
      {"Zo\x89 & \"Co\"", {FirstPlace::kShared, FirstPlace::kShared}, {0.0004, 0.6}, 0.0002}};
  // A game that moves Ann less: she roots for Duke 11 there, after Duke 3.
  NextGame smaller = g;
  smaller.place = {1, 14, 1};
  smaller.teams = {"Duke 9", "Duke 11"};
  smaller.players = {{"Ann", {FirstPlace::kShared, FirstPlace::kShared}, {0.45, 0.55}, 0.5}};
  pool.outlook.next_games = {smaller, g};
  const std::string html =
      render_standings_page(pool.outlook, pool.results, pool.players, "Saturday, 22 March 2025");
  EXPECT_NE(html.find("<h2>Who to root for</h2>"), std::string::npos);
  // By player, most important first, before the same figures by game.
  const size_t by_player = html.find(
      "<ul class=\"by-player\">\n<li>Ann: root for Duke 3 (50.0% "
      "\xE2\x86\x92 100.0%; out if Duke 5), root for Duke 11 (50.0% "
      "\xE2\x86\x92 55.0%; 45.0% if Duke 9)</li>\n"
      "<li>Zoë &amp; &quot;Co&quot;: root for Duke 5 (&lt; 0.1% "
      "\xE2\x86\x92 60.0%; &lt; 0.1% if Duke 3)</li>\n</ul>");
  EXPECT_NE(by_player, std::string::npos) << html;
  EXPECT_LT(by_player, html.find("<h3>EAST R2 G2: Duke 3 v Duke 5</h3>"));
  EXPECT_NE(html.find("<li>Ann needs Duke 3 to beat Duke 5 (EAST, second round)</li>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<h3>EAST R2 G2: Duke 3 v Duke 5</h3>"), std::string::npos);
  EXPECT_NE(html.find("<li>Ann 50.0% \xE2\x86\x92 100.0% if Duke 3, out if Duke 5</li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li>Zoë &amp; &quot;Co&quot; &lt; 0.1% \xE2\x86\x92 &lt; 0.1% if Duke 3, "
                      "60.0% if Duke 5</li>"),
            std::string::npos);
  EXPECT_NE(html.find("<td>tied at best</td><td class=\"num\">&lt; 0.1%</td>"), std::string::npos);
  // Both moved: none left to count.
  EXPECT_EQ(html.find("move less"), std::string::npos);
}

TEST(StandingsPage, RankingThenResultsThenEachPlayerFolded) {
  const std::string html = page();
  const size_t main = html.find("<main>"), ranking = html.find("<h2 id=\"ranking\">"),
               results = html.find("<h2 id=\"results\">"),
               brackets = html.find("<h2 id=\"brackets\">");
  EXPECT_EQ(count(html, "<main>"), 1u);
  EXPECT_LT(html.find("<header id=\"top\"><h1>"), main);
  EXPECT_LT(main, ranking);
  EXPECT_LT(ranking, results);
  EXPECT_LT(results, brackets);
  // One folded bracket a player, in the ranking's order, each the target of its row's link.
  EXPECT_EQ(count(html, "<details class=\"player\">"), 4u);
  EXPECT_EQ(html.find("<details class=\"player\" open"), std::string::npos);
  size_t at = brackets;
  for (const char* player : {"Ann", "Zoë &amp; &quot;Co&quot;",
                             "&lt;script&gt;alert(1)&lt;/script&gt;", "WWWWWWWWWWWWWWWWWWWWW"}) {
    const size_t here = html.find(std::string("<summary><h3>") + player + "</h3>", at);
    ASSERT_NE(here, std::string::npos) << player;
    at = here;
  }
  for (int p = 1; p <= 4; ++p)
    EXPECT_NE(html.find("<div class=\"player-bracket\" id=\"p" + std::to_string(p) + "\">"),
              std::string::npos);
  // Drawn as brackets: every region and the final four, once for the results and once a
  // player, each region's rounds as four columns.
  EXPECT_EQ(count(html, "<div class=\"region region-"), 4u * 5);
  EXPECT_EQ(count(html, "<div class=\"four\">"), 5u);
  EXPECT_EQ(count(html, "<div class=\"round\">"), (4u * 4 + 3) * 5);
}

TEST(StandingsPage, ResultsSayHowManyPickedEachTeam) {
  const std::string html = page();
  // EAST R1 G1: Duke 1 won; the two upper teams' pickers picked it, the two others Duke 2.
  EXPECT_NE(html.find("<div class=\"game\" title=\"EAST R1 G1\"><span class=\"sr\">EAST R1 G1: "
                      "</span><span class=\"team won\"><span class=\"name\"><span "
                      "class=\"seed\"><span class=\"sr\">seed </span>1</span>Duke 1 "
                      "&#10003;<span "
                      "class=\"sr\"> won</span></span><span class=\"n\"><span class=\"sr\">, "
                      "picked by </span>2</span></span><span class=\"sr\"> v </span><span "
                      "class=\"team lost\"><span class=\"name\"><span class=\"seed\"><span "
                      "class=\"sr\">seed </span>16</span>Duke 2<span "
                      "class=\"sr\"> "
                      "lost</span></span><span class=\"n\"><span class=\"sr\">, picked by "
                      "</span>2</span></span></div>"),
            std::string::npos);
  // EAST R2 G2, not played yet: Duke 5 (seed 5) has both upper pickers, Duke 7 (seed 4)
  // nobody; the games after it have no teams yet.
  EXPECT_NE(
      html.find("<span class=\"team\"><span class=\"name\"><span class=\"seed\"><span "
                "class=\"sr\">seed </span>5</span>Duke 5</span>"
                "<span class=\"n\"><span class=\"sr\">, picked by </span>2</span></span><span "
                "class=\"sr\"> v </span><span class=\"team\"><span class=\"name\"><span "
                "class=\"seed\"><span class=\"sr\">seed </span>"
                "4</span>Duke 7</span><span "
                "class=\"n\"><span class=\"sr\">, picked by </span>0</span></span>"),
      std::string::npos);
  EXPECT_NE(html.find("<div class=\"game\" title=\"FINAL\"><span class=\"sr\">FINAL: </span><span "
                      "class=\"team tbd\">"),
            std::string::npos);
  EXPECT_NE(html.find("how many of the 4 players picked it to win that game"), std::string::npos);
}

// After the final: a headline with the champion and the pool's winner or winners.
TEST(StandingsPage, AfterTheFinalTheHeadlineNamesTheChampionAndThePoolsWinners) {
  struct Case {
    std::vector<int> ranks;  // of the four players, in the outlook's order
    const char* headline;
  } cases[] = {
      {{1, 2, 3, 3},
       "<p class=\"headline\"><strong>Duke 1</strong> won the final. <strong>Ann</strong> wins "
       "the pool with 34 points.</p>"},
      {{1, 1, 3, 3},
       "<p class=\"headline\"><strong>Duke 1</strong> won the final. <strong>Ann and Zoë &amp; "
       "&quot;Co&quot;</strong> share first place in the pool with 34 points.</p>"},
      {{1, 1, 1, 4},
       "<p class=\"headline\"><strong>Duke 1</strong> won the final. <strong>Ann, Zoë &amp; "
       "&quot;Co&quot; and &lt;script&gt;alert(1)&lt;/script&gt;</strong> share first place in "
       "the pool with 34 points.</p>"},
  };
  for (const Case& c : cases) {
    Pool pool = make_pool();
    for (const Game& g : games())
      value_at(pool.results, g.place) = value_at(pool.players[0].bracket, g.place);
    for (size_t i = 0; i < 4; ++i)
      pool.outlook.players[i].rank = c.ranks[i];
    pool.outlook.undecided_games = 0;
    const std::string html =
        render_standings_page(pool.outlook, pool.results, pool.players, "Monday, 7 April 2025");
    EXPECT_NE(html.find(c.headline), std::string::npos) << c.headline;
    EXPECT_NE(html.find("The tournament is over."), std::string::npos);
    EXPECT_NE(html.find("<td class=\"champ\"><strong>Duke 1 &#10003;</strong><span class=\"sr\"> "
                        "(champion)</span></td>"),
              std::string::npos);
    EXPECT_NE(html.find("<p class=\"champion\">Champion: <strong>Duke 1</strong></p>"),
              std::string::npos);
    // The final ranking: what was still possible gives way to the points alone.
    EXPECT_NE(html.find("<h2 id=\"ranking\">Final ranking</h2>"), std::string::npos);
    for (const char* gone : {"Max possible", "Can finish first", "Share of outcomes"})
      EXPECT_EQ(html.find(gone), std::string::npos) << gone;
    EXPECT_NE(html.find("<td class=\"num\">34</td></tr>"), std::string::npos);
  }
  // Before it, the columns are there, and an estimated share below 0.1% takes no "about".
  Pool pool = make_pool();
  pool.outlook.win_share_exact = false;
  pool.outlook.players[0].win_share = 0.0001;
  const std::string before =
      render_standings_page(pool.outlook, pool.results, pool.players, "Monday, 7 April 2025");
  EXPECT_NE(before.find("<th scope=\"col\" class=\"num\">Max possible</th>"), std::string::npos);
  EXPECT_NE(before.find("<td class=\"num\">&lt; 0.1%</td>"), std::string::npos);
  EXPECT_NE(before.find("<td class=\"num\">&asymp; 50.0%</td>"), std::string::npos);
}

}  // namespace
}  // namespace brackivo

namespace brackivo {
namespace {

TEST(StandingsPage, NamesTheRealRegionsWhereThePoolHasThem) {
  Pool pool = make_pool();
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  const std::string html = render_standings_page(pool.outlook, pool.results, pool.players,
                                                 "Saturday, 22 March 2025", names);
  for (const char* heading :
       {"<h3>South</h3>", "<h3>East</h3>", "<h3>West</h3>", "<h3>Midwest</h3>"})
    EXPECT_NE(html.find(heading), std::string::npos) << heading;
  EXPECT_NE(html.find("title=\"SEMI South-West\""), std::string::npos);
  EXPECT_EQ(html.find("EAST"), std::string::npos);
  EXPECT_EQ(page().find("South"), std::string::npos);
}

}  // namespace
}  // namespace brackivo

namespace brackivo {
namespace {

// In a pool with a tie-breaker the ranking has each player's guess, and how far it is from the
// final's total once that is known, which the header says; the ties it will decide are said
// under the ranking.
TEST(StandingsPage, ThePlayersGuessesStandInTheRanking) {
  Pool pool = make_pool();
  const std::string plain =
      render_standings_page(pool.outlook, pool.results, pool.players, "Saturday, 22 March 2025");
  EXPECT_EQ(plain.find("Guess"), std::string::npos);
  EXPECT_EQ(plain.find("tie-breaker"), std::string::npos);

  Tiebreak tiebreak;
  tiebreak.set_guess("Ann", 140);
  apply_tiebreak(pool.outlook, tiebreak);
  std::string html =
      render_standings_page(pool.outlook, pool.results, pool.players, "Saturday, 22 March 2025");
  EXPECT_NE(html.find("<th scope=\"col\" class=\"num\">Points</th><th scope=\"col\" "
                      "class=\"num\">Guess</th>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">34</td><td class=\"num\">140</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"num\">34</td><td class=\"num\">&ndash;</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<p class=\"meta\">Ann and Zo\xC3\xAB &amp; &quot;Co&quot; are level on "
                      "34 at the top: the tie-breaker decides between them if they finish "
                      "so.</p>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("The final's total"), std::string::npos);

  // After the final, with its total.
  for (const Game& g : games())
    value_at(pool.results, g.place) = value_at(pool.players[0].bracket, g.place);
  pool.outlook.undecided_games = 0;
  tiebreak.final_total = 137;
  apply_tiebreak(pool.outlook, tiebreak);
  html = render_standings_page(pool.outlook, pool.results, pool.players, "Monday, 7 April 2025");
  EXPECT_NE(html.find("The tournament is over. The final's total: 137 points.</p>"),
            std::string::npos)
      << html.substr(0, 3000);
  EXPECT_NE(html.find("<td class=\"num\">34</td><td class=\"num\">140 (3 off)</td></tr>"),
            std::string::npos);
  EXPECT_EQ(html.find("tie-breaker decides"), std::string::npos);
}

}  // namespace
}  // namespace brackivo
