// The standings page: plain HTML with its style inline, so that it reads the same in a mail
// client, on an intranet, on a phone and on paper, and needs nothing from anywhere else.
// Marks never rely on colour alone: each has its symbol and its word.
#include "app/standings_page.h"

#include <cstdio>
#include <set>

#include "app/standings_formats.h"
#include "core/csv.h"
#include "core/pick_import.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// Contenders shown per next game.
constexpr size_t kMovesShown = 5;

const char* const kStyle = R"css(
*{box-sizing:border-box}
body{font:15px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;margin:0 auto;
  padding:12px;max-width:1100px;color:#111;background:#fff;overflow-wrap:anywhere}
h1{font-size:1.5em;margin:0 0 .2em}h2{font-size:1.2em;margin:1.2em 0 .4em;
  border-bottom:2px solid #333}h3{font-size:1.05em;margin:.8em 0 .3em}
.meta{margin:0 0 .6em;color:#333}
table.ranks{border-collapse:collapse;width:100%}
.ranks th,.ranks td{padding:4px 6px;border-bottom:1px solid #bbb;text-align:right}
.ranks th:nth-child(2),.ranks td:nth-child(2){text-align:left}
.ranks thead th{border-bottom:2px solid #333;font-size:.85em;overflow-wrap:normal}
.regions{display:grid;grid-template-columns:repeat(auto-fit,minmax(250px,1fr));gap:6px 16px}
.round{display:flex;flex-wrap:wrap;gap:3px;margin:2px 0 6px;align-items:baseline}
.round .label{font-weight:600;min-width:5.5em;font-size:.85em}
.game,.pick{border:1px solid #999;border-radius:3px;padding:1px 4px;font-size:.9em}
.game b{font-weight:700}
.pick.ok{border-color:#1a7f37;background:#e6f4ea}
.pick.wrong{border-color:#b42318;background:#fde8e8;text-decoration:line-through}
.pick.out{border-color:#777;background:#eee;text-decoration:line-through;color:#444}
.pick.open{border-style:dashed}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);
  white-space:nowrap}
.legend span{margin-right:1em;white-space:nowrap}
.player{margin-bottom:14px;padding-top:2px;border-top:1px solid #ccc}
.player h3 .points{font-weight:400;font-size:.9em}
@media (max-width:480px){body{font-size:14px;padding:6px}.ranks th,.ranks td{padding:3px 3px}
  .ranks thead th{font-size:.75em}}
@media print{body{font-size:10pt;max-width:none;padding:0}h2{break-after:avoid}
  .player{break-inside:avoid}.pick.ok,.pick.wrong,.pick.out{background:none}
  a{color:inherit;text-decoration:none}}
)css";

std::string escape(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A name or team from the data files (code page 437), trimmed, ready for the page.
std::string text(const std::string& cp437) {
  return escape(cp437_to_utf8(trim_blanks(cp437)));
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
    if (!trim_blanks(value_at(results, g.place)).empty()) ++decided[g.round];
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

// Teams that have lost a game: their picks in games still to come cannot score.
std::set<std::string> teams_out(const BracketSlots& results) {
  std::set<std::string> out;
  for (const Game& g : games()) {
    const std::string winner = trim_blanks(value_at(results, g.place));
    if (winner.empty()) continue;
    for (const GamePlace& f : g.feeders) {
      const std::string team = trim_blanks(value_at(results, f));
      if (!team.empty() && team != winner) out.insert(team);
    }
  }
  return out;
}

std::set<std::string> field_teams(const BracketSlots& results) {
  std::set<std::string> teams;
  for_each_place([&](int r, int s, int c) {
    if (s <= 8 && !trim_blanks(results.at(r, s, c)).empty())
      teams.insert(trim_blanks(results.at(r, s, c)));
  });
  return teams;
}

// The label without its region: "R1 G3", "R4"; the national games as they are.
std::string short_label(const Game& g, const RegionNames& names) {
  return g.round <= 4 ? g.label.substr(g.label.find(' ') + 1) : game_label(g, names);
}

std::string round_label(const Game& g) {
  switch (g.round) {
    case 5:
      return "Semi-finals";
    case 6:
      return "Final";
  }
  return "Round " + std::to_string(g.round);
}

// The games grouped as the page shows them: per region its four rounds, then the national
// semi-finals and the final.
template <typename Cell>
std::string bracket_html(const RegionNames& names, Cell&& cell) {
  std::string html = "<div class=\"regions\">";
  int region = 0, round = 0;
  for (const Game& g : games()) {
    const int group = g.round <= 4 ? g.place.region : 5;
    if (group != region) {
      if (region) html += "</div></div>";
      region = group;
      round = 0;
      html += "<div class=\"region\"><h3>";
      html += group <= 4 ? escape(region_name(names, group)) : "FINAL FOUR";
      html += "</h3>";
    }
    if (g.round != round) {
      if (round) html += "</div>";
      round = g.round;
      html += "<div class=\"round\"><span class=\"label\">" + round_label(g) + "</span>";
    }
    html += cell(g);
  }
  html += "</div></div></div>\n";
  return html;
}

std::string results_cell(const BracketSlots& results, const RegionNames& names, const Game& g) {
  const std::string a = trim_blanks(value_at(results, g.feeders[0]));
  const std::string b = trim_blanks(value_at(results, g.feeders[1]));
  const std::string winner = trim_blanks(value_at(results, g.place));
  auto team = [&](const std::string& t) {
    if (t.empty()) return std::string("?");
    if (t == winner) return "<b>" + text(t) + " &#10003;</b>";
    return text(t);
  };
  return "<span class=\"game\" title=\"" + escape(game_label(g, names)) + "\">" + team(a) + " v " +
         team(b) + "</span>";
}

std::string pick_cell(const PlayerBracket& picks, const BracketSlots& results,
                      const std::set<std::string>& out, const std::set<std::string>& field,
                      const RegionNames& names, const Game& g) {
  const std::string pick = trim_blanks(value_at(picks, g.place));
  const std::string winner = trim_blanks(value_at(results, g.place));
  const std::string where = escape(short_label(g, names));
  if (pick.empty())
    return "<span class=\"pick open\" title=\"" + where + "\">&ndash; no pick</span>";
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
  return "<span class=\"pick " + kind + "\" title=\"" + where + ": " + word + "\">" + mark +
         text(pick) + "<span class=\"sr\"> (" + word + ")</span></span>";
}

std::string next_game_name(const NextGame& g, const RegionNames& names) {
  const Game* game = game_at(g.place);
  return game ? cp437_to_utf8(game_label(*game, names)) : std::string();
}

// Per contender what every winning outcome holds, then per next game the contenders whose
// share moves most with it.
std::string who_to_root_for(const PoolOutlook& outlook, const RegionNames& names) {
  std::string needs;
  for (const PlayerOutlook& p : outlook.players)
    if (!p.needs.empty())
      needs += "<li>" + text(p.name) + " needs " + escape(needs_text(p.needs, names)) + "</li>\n";
  if (needs.empty() && outlook.next_games.empty()) return "";
  std::string html = "<h2>Who to root for</h2>\n";
  if (!needs.empty())
    html +=
        "<p class=\"meta\">What each contender needs, in every outcome that puts them first:"
        "</p>\n<ul class=\"needs\">\n" +
        needs + "</ul>\n";
  for (const NextGame& g : outlook.next_games) {
    html += "<h3>" + escape(next_game_name(g, names)) + ": " + text(g.teams[0]) + " v " +
            text(g.teams[1]) + "</h3>\n";
    const std::vector<size_t> moves = biggest_moves(g, kMovesShown);
    if (moves.empty()) {
      html += "<p>The same either way for every contender.</p>\n";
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
  }
  return html;
}

}  // namespace

std::string render_standings_page(const PoolOutlook& outlook, const BracketSlots& results,
                                  const std::vector<PlayerRecord>& players, const std::string& date,
                                  const RegionNames& names) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Pool standings</title>\n<style>";
  html += kStyle;
  html += "</style></head><body>\n<h1>Pool standings</h1>\n<p class=\"meta\">" + escape(date) +
          ". " + escape(round_reached(results)) + " " + std::to_string(outlook.undecided_games) +
          (outlook.undecided_games == 1 ? " game" : " games") + " to play.</p>\n";

  html +=
      "<h2>Ranking</h2>\n<table class=\"ranks\"><thead><tr><th>#</th><th>Player</th>"
      "<th>Points</th><th>Max possible</th><th>Can finish first</th><th>Share of outcomes"
      "</th></tr></thead><tbody>\n";
  for (const PlayerOutlook& p : outlook.players) {
    html += "<tr><td>" + std::to_string(p.rank) + "</td><td>" + text(p.name) + "</td><td>" +
            std::to_string(p.points) + "</td><td>" + std::to_string(p.max_possible) + "</td><td>" +
            first_place_words(p.first_place) + "</td><td>" +
            (outlook.win_share_exact ? "" : "&asymp; ") +
            escape(share_text(p.win_share, p.first_place)) + "</td></tr>\n";
  }
  html +=
      "</tbody></table>\n<p class=\"meta\">Share of outcomes: every game still to play "
      "counted as a coin toss, a tie for first shared";
  html += outlook.win_share_exact ? "." : " (an estimate from random outcomes).";
  html += "</p>\n";

  html += who_to_root_for(outlook, names);

  html += "<h2>Results</h2>\n";
  html += bracket_html(names, [&](const Game& g) { return results_cell(results, names, g); });

  html +=
      "<h2>Players' brackets</h2>\n<p class=\"legend\"><span>&#10003; correct</span>"
      "<span>&#10007; wrong</span><span>&dagger; out (the team has lost)</span>"
      "<span>no mark: still to play</span></p>\n";
  const std::set<std::string> out = teams_out(results);
  const std::set<std::string> field = field_teams(results);
  // The brackets in the ranking's order: each line of the ranking takes the first record of
  // its name not taken yet (two records of one name are two players, in file order).
  std::vector<bool> shown(players.size(), false);
  auto show = [&](size_t i, const std::string& points) {
    shown[i] = true;
    html += "<section class=\"player\"><h3>" + text(players[i].name) + points + "</h3>\n";
    html += bracket_html(names, [&](const Game& g) {
      return pick_cell(players[i].bracket, results, out, field, names, g);
    });
    html += "</section>\n";
  };
  for (const PlayerOutlook& p : outlook.players) {
    for (size_t i = 0; i < players.size(); ++i) {
      if (shown[i] || trim_blanks(players[i].name) != p.name) continue;
      show(i, " <span class=\"points\">" + std::to_string(p.points) + " points, rank " +
                  std::to_string(p.rank) + "</span>");
      break;
    }
  }
  for (size_t i = 0; i < players.size(); ++i)
    if (!shown[i]) show(i, "");
  html += "</body></html>\n";
  return html;
}

}  // namespace brackivo
