// The standings page: plain HTML with its style inline, so that it reads the same in a mail
// client, on an intranet, on a phone and on paper, and needs nothing from anywhere else (no
// script, no image, no font from elsewhere). Marks never rely on colour alone: each has its
// symbol and its word. The brackets are drawn as brackets: a region's rounds are columns,
// each game standing level with the two it is fed from, the final four in the middle.
#include "app/standings_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "app/prizes_page.h"
#include "app/standings_formats.h"
#include "app/standings_tiebreak.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/field_file.h"

namespace brackivo {

namespace {

// Contenders shown per next game.
constexpr size_t kMovesShown = 5;

const char* const kStyle = R"css(
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{font:15px/1.35 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;margin:0 auto;
  padding:12px;max-width:1400px;color:#111;background:#fff}
h1{font-size:1.5em;margin:0 0 .2em}
h2{font-size:1.2em;margin:1.2em 0 .4em;border-bottom:2px solid #333}
h3{font-size:1.05em;margin:.3em 0}
h4{font-size:1em;margin:.6em 0 .3em}
a{color:#0645ad}
.meta{margin:0 0 .6em;color:#333}
.headline{font-size:1.15em;margin:.5em 0 .8em;padding:.5em .8em;border-left:6px solid #1a7f37;
  background:#e6f4ea}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);
  white-space:nowrap}
table.ranks{border-collapse:collapse;width:100%}
.ranks th,.ranks td{padding:4px 6px;border-bottom:1px solid #bbb;text-align:left;
  vertical-align:baseline}
.ranks thead th{border-bottom:2px solid #333;font-size:.85em;vertical-align:bottom}
.ranks .num{text-align:right;font-variant-numeric:tabular-nums}
.ranks td.num{white-space:nowrap}
.ranks tbody th{font-weight:600;overflow-wrap:anywhere;min-width:6.5em}
.champ s,.champ .gone{color:#555}
.bracket{display:grid;grid-template-columns:minmax(0,1fr);gap:16px 20px;margin:.3em 0}
.rounds{display:flex;gap:10px;align-items:stretch}
.round{flex:1 1 0;min-width:0;display:flex;flex-direction:column}
.round-name{margin:0 0 3px;font-size:.75em;font-weight:600;text-transform:uppercase;color:#333}
.round ol{list-style:none;margin:0;padding:0;flex:1;display:flex;flex-direction:column}
.round li{flex:1 1 0;display:flex;flex-direction:column;justify-content:center;padding:2px 0;
  position:relative}
.game,.pick{position:relative}
.region .round:not(:last-child) li::after{content:"";position:absolute;top:50%;left:100%;
  width:5px;border-top:1px solid #767676}
.region .round:not(:last-child) li::before{content:"";position:absolute;left:calc(100% + 5px);
  border-left:1px solid #767676}
.region .round:not(:last-child) li:nth-child(odd)::before{top:50%;bottom:0}
.region .round:not(:last-child) li:nth-child(even)::before{top:0;bottom:50%}
.region .round:not(:first-child) .game::before,.region .round:not(:first-child) .pick::before{
  content:"";position:absolute;top:50%;right:100%;width:6px;border-top:1px solid #767676}
.game{border:1px solid #8a8a8a;border-radius:4px;background:#fafafa;font-size:.8em}
.team{display:flex;gap:3px;padding:1px 4px;align-items:baseline}
.team+.team{border-top:1px solid #d4d4d4}
.team .name{flex:1;min-width:0;overflow-wrap:anywhere}
.team.won{font-weight:700;background:#e6f4ea}
.team.lost .name{color:#555;text-decoration:line-through}
.team.tbd .name{color:#555}
.team .n{font-size:.9em;font-weight:400;color:#333;font-variant-numeric:tabular-nums;
  white-space:nowrap}
.champion{margin:6px 0 0;padding:4px 6px;border:2px solid #1a7f37;border-radius:4px;
  background:#e6f4ea;font-size:.85em;text-align:center}
.pick{border:1px solid #999;border-radius:3px;padding:1px 4px;font-size:.8em;
  overflow-wrap:anywhere;background:#fff}
.pick.ok{border-color:#1a7f37;background:#e6f4ea}
.pick.wrong{border-color:#b42318;background:#fde8e8;text-decoration:line-through}
.pick.out{border-color:#777;background:#eee;text-decoration:line-through;color:#444}
.pick.open{border-style:dashed}
.seed{color:#555;margin-right:.3em}
.pick .really{display:inline-block;text-decoration:none;color:#222;margin-left:.3em}
.needs{margin:.2em 0 .6em;padding-left:1.2em}
.next-games{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,290px),1fr));
  gap:8px 16px}
.next-game{border:1px solid #bbb;border-radius:4px;padding:4px 8px;font-size:.9em;
  overflow-wrap:anywhere;min-width:0}
.next-game h3{font-size:1em}
.next-game ul{margin:.2em 0;padding-left:1.1em}
.next-game p{margin:.2em 0}
.legend{font-size:.9em}
.legend span{margin-right:1em;display:inline-block}
details.player{border-top:1px solid #ccc;padding:2px 0}
details.player summary{cursor:pointer;padding:4px 0;overflow-wrap:anywhere}
details.player summary h3{display:inline;font-size:1.05em}
details.player .points{font-weight:400;font-size:.9em}
.player-bracket{scroll-margin-top:3em}
.top{margin:.4em 0 .8em;font-size:.9em}
@media (min-width:1000px),print{
  .bracket{grid-template-columns:minmax(0,1fr) minmax(120px,.3fr) minmax(0,1fr);
    grid-template-areas:"r1 four r2" "r3 four r4"}
  .region-1{grid-area:r1}.region-2{grid-area:r2}.region-3{grid-area:r3}.region-4{grid-area:r4}
  .four{grid-area:four;align-self:center}
  .four .rounds{flex-direction:column;gap:14px}
  .right .rounds{flex-direction:row-reverse}
  .right .round:not(:last-child) li::after{left:auto;right:100%}
  .right .round:not(:last-child) li::before{left:auto;right:calc(100% + 5px)}
  .right .round:not(:first-child) .game::before,.right .round:not(:first-child) .pick::before{
    right:auto;left:100%}
  .right>h3,.right>h4{text-align:right}
  .four>h3,.four>h4{text-align:center}
}
@media (max-width:480px){body{font-size:14px;padding:6px}
  .ranks{font-size:.93em}.ranks th,.ranks td{padding:3px 2px}.ranks thead th{font-size:.8em}
  .rounds{gap:8px}.team{padding:1px 2px}
  .region .round:not(:last-child) li::after{width:4px}
  .region .round:not(:last-child) li::before{left:calc(100% + 4px)}
  .region .round:not(:first-child) .game::before,.region .round:not(:first-child) .pick::before{
    width:5px}}
@page{size:landscape;margin:10mm}
@page results{size:landscape;margin:10mm}
@media print{body{font-size:9pt;max-width:none;padding:0}
  .game,.pick{font-size:7.5pt}
  h2{break-after:avoid}.bracket{break-inside:avoid}
  .results{page:results;break-before:page;break-after:page;break-inside:avoid}
  .results .bracket{zoom:.8}
  #brackets{break-before:page}
  details.player{break-before:page;border:0}.legend+details.player{break-before:auto}
  details.player::details-content{content-visibility:visible;display:block}
  details.player summary{list-style:none}
  details.player summary::-webkit-details-marker{display:none}
  .top{display:none}
  .pick.ok,.pick.wrong,.pick.out,.team.won,.headline,.champion{background:none}
  a{color:inherit;text-decoration:none}}
)css";

// A ranking with the tie-breaker's column has one column more to fit on a phone.
const char* const kGuessesStyle =
    "@media (max-width:480px){.ranks.guesses{font-size:.86em}"
    ".ranks.guesses thead th{font-size:.85em}}\n";

std::string escape(const std::string& utf8) {
  return html_escaped(utf8);
}

// A name or team from the data files (code page 437), trimmed, ready for the page.
std::string text(const std::string& cp437) {
  return escape(cp437_to_utf8(trim_blanks(cp437)));
}

std::string winner_of(const BracketSlots& results, const Game& g) {
  return trim_blanks(results.winner[size_t(g.index)]);
}

// Each team of the field with its seed, from its starting place in its region.
using Seeds = std::map<std::string, int>;
Seeds seeds_of(const BracketSlots& results) {
  Seeds seeds;
  for (int t = 0; t < kFieldTeams; ++t) {
    const std::string team = trim_blanks(results.team[size_t(t)]);
    if (!team.empty()) seeds.emplace(team, kSeedOrder[t % 16]);
  }
  return seeds;
}

// "<seed> " before a team's name, nothing for a team not in the field.
std::string seed_html(const Seeds& seeds, const std::string& team) {
  const auto found = seeds.find(team);
  if (found == seeds.end()) return "";
  return "<span class=\"seed\"><span class=\"sr\">seed </span>" + std::to_string(found->second) +
         "</span>";
}

const char* const kRoundNames[7] = {"",
                                    "the first round",
                                    "the second round",
                                    "the regional semi-finals",
                                    "the regional finals",
                                    "the national semi-finals",
                                    "the final"};

std::string round_reached(const BracketSlots& results) {
  int decided[7] = {}, in_round[7] = {};
  for (const Game& g : games()) {
    ++in_round[g.round];
    if (!winner_of(results, g).empty()) ++decided[g.round];
  }
  int last = 0;
  for (int r = 1; r <= 6; ++r)
    if (decided[r]) last = r;
  if (last == 0) return "Before the first game.";
  if (last == 6) return "The tournament is over.";
  if (decided[last] == in_round[last]) return std::string("After ") + kRoundNames[last] + ".";
  return std::string("During ") + kRoundNames[last] + " (" + std::to_string(decided[last]) +
         " of " + std::to_string(in_round[last]) + " games played).";
}

std::string first_place_words(FirstPlace f) {
  switch (f) {
    case FirstPlace::kAlone:
      return "yes, alone";
    case FirstPlace::kShared:
      return "tied at best";
    case FirstPlace::kNo:
      break;
  }
  return "no";
}

// "Ann", "Ann and Bo", "Ann, Bo and Cy".
std::string name_list(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

// Teams that have lost a game: their picks in games still to come cannot score.
std::set<std::string> teams_out(const BracketSlots& results) {
  std::set<std::string> out;
  for (const Game& g : games()) {
    const std::string winner = winner_of(results, g);
    if (winner.empty()) continue;
    for (int side = 0; side < 2; ++side) {
      const std::string team = trim_blanks(entrant(results, g, side));
      if (!team.empty() && team != winner) out.insert(team);
    }
  }
  return out;
}

std::set<std::string> field_teams(const BracketSlots& results) {
  std::set<std::string> teams;
  for (const std::string& team : results.team)
    if (!trim_blanks(team).empty()) teams.insert(trim_blanks(team));
  return teams;
}

const Game& final_game() {
  return games().back();
}

// How many players picked each team to win each game, by the game's index.
using PickCounts = std::vector<std::map<std::string, int>>;

PickCounts count_picks(const std::vector<PlayerRecord>& players) {
  PickCounts counts(games().size());
  for (const PlayerRecord& p : players)
    for (const Game& g : games()) {
      const std::string pick = trim_blanks(p.bracket.winner[size_t(g.index)]);
      if (!pick.empty()) ++counts[size_t(g.index)][pick];
    }
  return counts;
}

// The teams left when a round starts name its regional semi-finals and final.
const char* const kColumnNames[5] = {"", "Round 1", "Round 2", "Last 16", "Last 8"};

std::string column(const std::string& name, const std::string& cells,
                   const std::string& after = "") {
  return "<div class=\"round\"><p class=\"round-name\">" + name + "</p><ol>" + cells + "</ol>" +
         after + "</div>";
}

// The bracket of 63 games, one cell a game: each region its four rounds as columns (the
// regions of the right-hand side run right to left on a wide page), then the final four in
// the middle, the final between its two semi-finals. `heading` is the level of the regions'
// headings; `under_final` goes below the final's cell.
template <typename Cell>
std::string bracket_html(const RegionNames& names, int heading, Cell&& cell,
                         const std::string& under_final = "") {
  const std::string h = "h" + std::to_string(heading);
  std::string html = "<div class=\"bracket\">\n";
  for (int region = 1; region <= kRegions; ++region) {
    html += "<div class=\"region region-" + std::to_string(region) +
            (region % 2 == 0 ? " right" : "") + "\"><" + h + ">" +
            text(region_name(names, region)) + "</" + h + "><div class=\"rounds\">";
    for (int round = 1; round <= 4; ++round) {
      std::string cells;
      for (const Game& g : games())
        if (g.region == region && g.round == round) cells += "<li>" + cell(g) + "</li>";
      html += column(kColumnNames[round], cells);
    }
    html += "</div></div>\n";
  }
  const Game& semi_one = games()[size_t(kFirstSemiFinal)];
  const Game& semi_two = games()[size_t(kFirstSemiFinal + 1)];
  auto semi_name = [&](const Game& g) {
    auto region_of = [&](int side) {
      return region_name(names, games()[size_t(g.feeder_game[size_t(side)])].region);
    };
    return "Semi-final " + text(region_of(0)) + " v " + text(region_of(1));
  };
  html += "<div class=\"four\"><" + h + ">Final four</" + h + "><div class=\"rounds\">";
  html += column(semi_name(semi_one), "<li>" + cell(semi_one) + "</li>");
  html += column("Final", "<li>" + cell(final_game()) + "</li>", under_final);
  html += column(semi_name(semi_two), "<li>" + cell(semi_two) + "</li>");
  html += "</div></div>\n</div>\n";
  return html;
}

// A game of the results: its two teams as far as they are known, the winner marked, and
// beside each team how many players picked it to win this game.
std::string results_cell(const BracketSlots& results, const PickCounts& counts, const Seeds& seeds,
                         const RegionNames& names, const Game& g) {
  const std::string winner = winner_of(results, g);
  const std::string label = text(game_label(g, names));
  std::string html =
      "<div class=\"game\" title=\"" + label + "\"><span class=\"sr\">" + label + ": </span>";
  for (size_t i = 0; i < 2; ++i) {
    const std::string team = trim_blanks(entrant(results, g, int(i)));
    if (i) html += "<span class=\"sr\"> v </span>";
    if (team.empty()) {
      html +=
          "<span class=\"team tbd\"><span class=\"name\">&ndash;<span class=\"sr\">"
          " not known yet</span></span></span>";
      continue;
    }
    const char* kind = winner.empty() ? "" : team == winner ? " won" : " lost";
    html += std::string("<span class=\"team") + kind + "\"><span class=\"name\">" +
            seed_html(seeds, team) + text(team);
    if (team == winner)
      html += " &#10003;<span class=\"sr\"> won</span>";
    else if (!winner.empty())
      html += "<span class=\"sr\"> lost</span>";
    const auto found = counts[size_t(g.index)].find(team);
    const int picked = found == counts[size_t(g.index)].end() ? 0 : found->second;
    html += "</span><span class=\"n\"><span class=\"sr\">, picked by </span>" +
            std::to_string(picked) + "</span></span>";
  }
  return html + "</div>";
}

std::string pick_cell(const PlayerBracket& picks, const BracketSlots& results,
                      const std::set<std::string>& out, const std::set<std::string>& field,
                      const Seeds& seeds, const RegionNames& names, const Game& g) {
  const std::string pick = trim_blanks(picks.winner[size_t(g.index)]);
  const std::string winner = winner_of(results, g);
  const std::string label = text(game_label(g, names));
  if (pick.empty())
    return "<div class=\"pick open\" title=\"" + label + "\"><span class=\"sr\">" + label +
           ": </span>&ndash; no pick</div>";
  std::string kind, mark;
  if (!winner.empty()) {
    kind = pick == winner ? "ok" : "wrong";
    mark = pick == winner ? "&#10003; " : "&#10007; ";
  } else if (out.count(pick) || !field.count(pick)) {
    kind = "out";
    mark = "&dagger; ";
  } else {
    kind = "open";
  }
  const char* word = kind == "ok"      ? "correct"
                     : kind == "wrong" ? "wrong"
                     : kind == "out"   ? "out"
                                       : "to play";
  // Beside a wrong pick, who really won the game.
  const std::string really =
      kind == "wrong" ? "<span class=\"really\">" + text(winner) + " won</span>" : "";
  return "<div class=\"pick " + kind + "\" title=\"" + label + ": " + word +
         "\"><span class=\"sr\">" + label + ": </span>" + mark + seed_html(seeds, pick) +
         text(pick) + "<span class=\"sr\"> (" + word + ")</span>" + really + "</div>";
}

// The player's champion for the ranking: struck through once the team is out, marked once
// it has won the final.
std::string champion_pick(const PlayerBracket& picks, const BracketSlots& results,
                          const std::set<std::string>& out, const std::set<std::string>& field) {
  const std::string pick = trim_blanks(picks.winner[size_t(kFinalGame)]);
  if (pick.empty()) return "<span class=\"gone\">&ndash;<span class=\"sr\"> no pick</span></span>";
  if (pick == winner_of(results, final_game()))
    return "<strong>" + text(pick) + " &#10003;</strong><span class=\"sr\"> (champion)</span>";
  if (out.count(pick) || !field.count(pick))
    return "<s>" + text(pick) + "</s><span class=\"sr\"> (out)</span>";
  return text(pick);
}

std::string next_game_name(const NextGame& g, const RegionNames& names) {
  const Game* game = game_at(g.place);
  return game ? cp437_to_utf8(game_label(*game, names)) : std::string();
}

// Per contender, the next games that move their share most, most first: the team to root
// for, the share now and after its win, and the share if the other team wins.
std::string by_player(const PoolOutlook& outlook) {
  constexpr size_t kGamesShown = 3;
  std::vector<NextGame> views;
  for (const NextGame& g : outlook.next_games)
    views.push_back(rooting_view(outlook, g));
  std::string items;
  for (const PlayerOutlook& p : outlook.players) {
    if (p.first_place == FirstPlace::kNo) continue;
    struct Stake {
      double move;
      std::string words;
    };
    std::vector<Stake> stakes;
    for (const NextGame& g : views)
      for (const RootingInterest& r : g.players) {
        if (r.name != p.name) continue;
        const double move = std::abs(r.win_share_if[0] - r.win_share_if[1]);
        if (move < 1e-12 && r.if_wins[0] == r.if_wins[1]) break;
        const size_t k =
            r.win_share_if[1] > r.win_share_if[0] ||
                    (r.win_share_if[1] == r.win_share_if[0] && r.if_wins[1] > r.if_wins[0])
                ? 1
                : 0;
        auto share = [&](size_t side) {
          return r.if_wins[side] == FirstPlace::kNo
                     ? std::string("out")
                     : share_text(r.win_share_if[side], r.if_wins[side]);
        };
        stakes.push_back({move, "root for " + cp437_to_utf8(g.teams[k]) + " (" +
                                    share_text(r.win_share, std::max(r.if_wins[0], r.if_wins[1])) +
                                    " \u2192 " + share(k) + "; " + share(1 - k) + " if " +
                                    cp437_to_utf8(g.teams[1 - k]) + ")"});
        break;
      }
    if (stakes.empty()) continue;
    std::stable_sort(stakes.begin(), stakes.end(),
                     [](const Stake& a, const Stake& b) { return a.move > b.move; });
    std::string line;
    for (size_t i = 0; i < stakes.size() && i < kGamesShown; ++i)
      line += (i ? ", " : "") + stakes[i].words;
    items += "<li>" + text(p.name) + ": " + (outlook.win_share_exact ? "" : "&asymp; ") +
             escape(line) + "</li>\n";
  }
  if (items.empty()) return "";
  return "<p class=\"meta\">By player, the next games that matter most to each:</p>\n<ul "
         "class=\"by-player\">\n" +
         items + "</ul>\n<p class=\"meta\">By game:</p>\n";
}

// Per contender what every winning outcome holds, then per contender and per next game the
// contenders whose share moves most with it.
std::string who_to_root_for(const PoolOutlook& outlook, const RegionNames& names) {
  std::string needs;
  for (const PlayerOutlook& p : outlook.players)
    if (!p.needs.empty())
      needs += "<li>" + text(p.name) + " needs " +
               escape(needs_text(p.needs, names, outlook.next_games)) + "</li>\n";
  if (needs.empty() && outlook.next_games.empty()) return "";
  std::string html = "<h2>Who to root for</h2>\n";
  if (!needs.empty())
    html +=
        "<p class=\"meta\">What each contender needs, in every outcome that puts them first:"
        "</p>\n<ul class=\"needs\">\n" +
        needs + "</ul>\n";
  html += by_player(outlook);
  html += "<div class=\"next-games\">\n";
  for (const NextGame& shown : outlook.next_games) {
    const NextGame g = rooting_view(outlook, shown);
    html += "<div class=\"next-game\"><h3>" + escape(next_game_name(g, names)) + ": " +
            text(g.teams[0]) + " v " + text(g.teams[1]) + "</h3>\n";
    const std::vector<size_t> moves = biggest_moves(g, kMovesShown);
    if (moves.empty()) {
      html += "<p>The same either way for every contender.</p></div>\n";
      continue;
    }
    html += "<ul class=\"moves\">\n";
    for (size_t i : moves)
      html += "<li>" + text(g.players[i].name) + " " + (outlook.win_share_exact ? "" : "&asymp; ") +
              escape(share_move_text(g, g.players[i])) + "</li>\n";
    html += "</ul>\n";
    const size_t rest = g.players.size() - moves.size();
    if (rest)
      html +=
          "<p class=\"meta\">" + std::to_string(rest) +
          (rest == 1 ? " other contender moves less.</p>\n" : " other contenders move less.</p>\n");
    html += "</div>\n";
  }
  return html + "</div>\n";
}

}  // namespace

std::string render_standings_page(const PoolOutlook& outlook, const BracketSlots& results,
                                  const std::vector<PlayerRecord>& players, const std::string& when,
                                  const RegionNames& names, const std::string& title) {
  const std::set<std::string> out = teams_out(results);
  const std::set<std::string> field = field_teams(results);
  const PickCounts counts = count_picks(players);
  const Seeds seeds = seeds_of(results);

  // The records in the ranking's order: each line of the ranking takes the first record of
  // its name not taken yet (two records of one name are two players, in file order); records
  // the ranking does not name come last. Each gets the anchor "pN" of its place.
  std::vector<size_t> order;
  std::vector<const PlayerOutlook*> line_of;
  std::vector<bool> taken(players.size(), false);
  for (const PlayerOutlook& p : outlook.players)
    for (size_t i = 0; i < players.size(); ++i) {
      if (taken[i] || trim_blanks(players[i].name) != p.name) continue;
      taken[i] = true;
      order.push_back(i);
      line_of.push_back(&p);
      break;
    }
  for (size_t i = 0; i < players.size(); ++i)
    if (!taken[i]) {
      order.push_back(i);
      line_of.push_back(nullptr);
    }
  auto anchor = [](size_t place) { return "p" + std::to_string(place + 1); };

  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      (title.empty() ? std::string("Pool standings") : escape(title) + " &ndash; standings") +
      "</title>\n<style>";
  html += kStyle;
  if (outlook.has_tiebreak) html += kGuessesStyle;
  html += "</style></head><body>\n<header id=\"top\"><h1>" +
          (title.empty() ? std::string("Pool standings") : escape(title)) +
          "</h1>\n<p class=\"meta\">" + escape(when) + ". " + escape(round_reached(results));
  if (outlook.undecided_games > 0)
    html += " " + std::to_string(outlook.undecided_games) +
            (outlook.undecided_games == 1 ? " game" : " games") + " to play.";
  if (outlook.final_total)
    html += " The final's total: " + std::to_string(*outlook.final_total) + " points.";
  html += "</p>\n";
  const std::string champion = winner_of(results, final_game());
  if (!champion.empty()) {
    std::vector<std::string> first;
    int points = 0;
    for (const PlayerOutlook& p : outlook.players)
      if (p.rank == 1) {
        if (first.empty()) points = p.points;
        first.push_back(text(p.name));
      }
    html += "<p class=\"headline\"><strong>" + text(champion) + "</strong> won the final. ";
    if (first.size() == 1)
      html += "<strong>" + first[0] + "</strong> wins the pool";
    else if (!first.empty())
      html += "<strong>" + name_list(first) + "</strong> share first place in the pool";
    if (!first.empty())
      html += " with " + std::to_string(points) + (points == 1 ? " point." : " points.");
    html += "</p>\n";
  }
  html += "</header>\n<main>\n";

  // After the final, what is still possible means nothing: the ranking is final. With
  // chances, the page (narrow on a phone) shows them in the share's place.
  const bool over = !champion.empty();
  const bool chances = shows_chances(outlook);
  html += std::string("<h2 id=\"ranking\">") + (over ? "Final ranking" : "Ranking") +
          "</h2>\n<table class=\"ranks" + (outlook.has_tiebreak ? " guesses" : "") +
          "\"><thead><tr><th scope=\"col\" class=\"num\">#</th>"
          "<th scope=\"col\">Player</th><th scope=\"col\">Champion pick</th><th scope=\"col\" "
          "class=\"num\">Points</th>";
  // With a tie-breaker, each player's guess of the final's total, and once the total is
  // known how far it is from it.
  if (outlook.has_tiebreak) html += "<th scope=\"col\" class=\"num\">Guess</th>";
  if (!over)
    html += std::string(
                "<th scope=\"col\" class=\"num\">Max possible</th><th scope=\"col\">Can finish "
                "first</th><th scope=\"col\" class=\"num\">") +
            (chances ? "Chance" : "Share of outcomes") + "</th>";
  html += "</tr></thead><tbody>\n";
  for (size_t k = 0; k < order.size(); ++k) {
    const PlayerOutlook* p = line_of[k];
    if (!p) continue;
    const PlayerRecord& record = players[order[k]];
    html += "<tr><td class=\"num\">" + std::to_string(p->rank) +
            "</td><th scope=\"row\"><a href=\"#" + anchor(k) + "\">" + text(p->name) +
            "</a></th><td class=\"champ\">" + champion_pick(record.bracket, results, out, field) +
            "</td><td class=\"num\">" + std::to_string(p->points) + "</td>";
    if (outlook.has_tiebreak) {
      html += "<td class=\"num\">";
      if (!p->tiebreak)
        html += "&ndash;";
      else
        html += std::to_string(*p->tiebreak);
      if (const auto off = tiebreak_distance(p->tiebreak, outlook.final_total))
        html += " (" + std::to_string(*off) + " off)";
      html += "</td>";
    }
    if (!over) {
      const std::string share = share_text(chances ? p->chance : p->win_share, p->first_place);
      // "< 0.1%" says by itself that it is no exact figure.
      const bool about = !outlook.win_share_exact && share[0] != '<';
      html += "<td class=\"num\">" + std::to_string(p->max_possible) + "</td><td>" +
              first_place_words(p->first_place) + "</td><td class=\"num\">" +
              (about ? "&asymp; " : "") + escape(share) + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody></table>\n";
  if (!over && chances) {
    html += "<p class=\"meta\">Chance: of finishing first, a tie for first shared. " +
            escape(chances_note(outlook)) + "</p>\n";
  } else if (!over) {
    html += std::string(
                "<p class=\"meta\">Share of outcomes: every game still to play counted as a "
                "coin toss, a tie for first shared") +
            (outlook.win_share_exact ? "." : " (an estimate from random outcomes).") + "</p>\n";
  }

  for (const std::string& sentence : tiebreak_ties_sentences(outlook))
    html += "<p class=\"meta\">" + escape(sentence) + "</p>\n";

  html += prizes_page_section(outlook);
  html += who_to_root_for(outlook, names);

  html += "<section class=\"results\">\n<h2 id=\"results\">Results</h2>\n";
  html += "<p class=\"meta\">Beside each team: how many of the " + std::to_string(players.size()) +
          (players.size() == 1 ? " player" : " players") + " picked it to win that game.</p>\n";
  std::string under_final;
  if (!champion.empty())
    under_final = "<p class=\"champion\">Champion: <strong>" + text(champion) + "</strong></p>";
  html += bracket_html(
      names, 3, [&](const Game& g) { return results_cell(results, counts, seeds, names, g); },
      under_final);
  html += "</section>\n";

  html +=
      "<h2 id=\"brackets\">Players' brackets</h2>\n<p class=\"legend\"><span>&#10003; correct"
      "</span><span>&#10007; wrong</span><span>&dagger; out (the team has lost)</span>"
      "<span>no mark: still to play</span></p>\n";
  for (size_t k = 0; k < order.size(); ++k) {
    const PlayerRecord& record = players[order[k]];
    const PlayerOutlook* p = line_of[k];
    html += "<details class=\"player\"><summary><h3>" + text(record.name) + "</h3>";
    if (p)
      html += " <span class=\"points\">" + std::to_string(p->points) + " points, rank " +
              std::to_string(p->rank) + "</span>";
    html += "</summary>\n<div class=\"player-bracket\" id=\"" + anchor(k) + "\">\n";
    html += bracket_html(names, 4, [&](const Game& g) {
      return pick_cell(record.bracket, results, out, field, seeds, names, g);
    });
    html += "<p class=\"top\"><a href=\"#top\">Back to the top</a></p>\n</div></details>\n";
  }
  html += "</main>\n</body></html>\n";
  return html;
}

}  // namespace brackivo
