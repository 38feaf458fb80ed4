#include "net/entry_pages.h"

#include <map>
#include <utility>

#include "model/game_table.h"
#include "model/tiebreak.h"
#include "net/secrets.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// Seeds of a region's first-round places, game by game: 1 v 16, 8 v 9, ...
constexpr int kSeeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

const char* const kStyle = R"css(
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%;scroll-padding-bottom:6em}
body{font:16px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;margin:0 auto;
  padding:12px;max-width:1400px;color:#111;background:#fff}
h1{font-size:1.5em;margin:0 0 .3em}
h2{font-size:1.2em;margin:1em 0 .4em;border-bottom:2px solid #333}
.notice{padding:.6em .8em;border:2px solid #1a5e1a;background:#eef8ee;margin:.6em 0;
  overflow-wrap:anywhere}
.notice.problem{border-color:#8a1010;background:#fdeeee;white-space:pre-line}
.games{display:grid;grid-template-columns:repeat(auto-fill,minmax(15em,1fr));gap:.5em}
fieldset{border:1px solid #777;border-radius:4px;margin:0;padding:.3em .5em .4em;min-width:0}
legend{font-size:.85em;font-weight:600;padding:0 .3em}
label{display:flex;align-items:center;gap:.4em;min-height:44px;padding:0 .3em;cursor:pointer;
  border-radius:3px;overflow-wrap:anywhere}
label:hover{background:#eef}
input[type=radio]{width:1.2em;height:1.2em;margin:0;flex:none}
input[type=radio]:checked+span{font-weight:700}
input[type=radio]:disabled+span{color:#555;font-style:italic}
input[type=radio]:focus-visible{outline:3px solid #1a4fb0;outline-offset:2px}
.seed{display:inline-block;min-width:1.6em;color:#333;font-size:.85em}
.buttons{display:flex;flex-wrap:wrap;gap:.6em;margin:1em 0;position:sticky;bottom:0;
  background:#fff;padding:.5em 0;border-top:1px solid #ccc}
button,input[type=submit]{font:inherit;min-height:44px;padding:.3em 1.2em;border:2px solid #1a4fb0;
  border-radius:4px;background:#1a4fb0;color:#fff;cursor:pointer}
button.secondary{background:#fff;color:#1a4fb0}
input[type=text]{font:inherit;min-height:44px;padding:.3em;width:100%;max-width:22em;
  border:2px solid #555;border-radius:4px}
.whole .step,.whole section.round{display:none}
.missing{font-weight:600;margin:0;flex:1 1 14em;align-self:center}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
.how{margin:.4em 0}
.bracket{display:grid;grid-template-columns:minmax(0,1fr);gap:16px 20px;margin:.3em 0}
.bracket h2{font-size:1.05em;margin:.3em 0;border:0}
.cols{display:flex;gap:10px;align-items:stretch}
.col{flex:1 1 0;min-width:0;display:flex;flex-direction:column}
.col-name{margin:0 0 3px;font-size:.75em;font-weight:600;text-transform:uppercase;color:#333}
.col ol{list-style:none;margin:0;padding:0;flex:1;display:flex;flex-direction:column}
.col li{flex:1 1 0;display:flex;flex-direction:column;justify-content:center;padding:2px 0;
  position:relative}
.region .col:not(:last-child) li::after{content:"";position:absolute;top:50%;left:100%;
  width:5px;border-top:1px solid #767676}
.region .col:not(:last-child) li::before{content:"";position:absolute;left:calc(100% + 5px);
  border-left:1px solid #767676}
.region .col:not(:last-child) li:nth-child(odd)::before{top:50%;bottom:0}
.region .col:not(:last-child) li:nth-child(even)::before{top:0;bottom:50%}
.region .col:not(:first-child) .game::before{content:"";position:absolute;top:50%;right:100%;
  width:6px;border-top:1px solid #767676}
.game{position:relative;border:1px solid #8a8a8a;border-radius:4px;background:#fafafa;
  font-size:.8em}
button.team{display:flex;gap:3px;align-items:center;width:100%;min-height:28px;margin:0;
  padding:2px 4px 2px 7px;border:0;border-radius:3px;background:none;color:#111;font:inherit;
  text-align:left;cursor:pointer}
button.team+button.team{border-top:1px solid #d4d4d4;border-radius:0 0 3px 3px}
button.team .name{flex:1;min-width:0;overflow-wrap:anywhere}
button.team .seed{min-width:1.4em;font-size:1em;font-weight:400}
@media (hover:hover){
  button.team:not([aria-disabled=true]):not([aria-pressed=true]):hover{background:#e4e9f7}}
button.team[aria-pressed=true]{font-weight:700;background:#dcefe0;box-shadow:inset 4px 0 #1a7f37}
button.team[aria-disabled=true]{cursor:default;color:#555}
button.team:focus-visible{outline:3px solid #1a4fb0;outline-offset:1px;position:relative;
  z-index:1}
.champion{margin:6px 0 0;padding:4px 6px;border:2px solid #1a7f37;border-radius:4px;
  background:#e6f4ea;font-size:.85em;text-align:center;overflow-wrap:anywhere}
.tiebreak{margin:1em 0}
.tiebreak label{display:inline;min-height:0;padding:0;font-weight:600}
input[type=number]{font:inherit;min-height:44px;width:6em;padding:.3em;margin-left:.4em;
  border:2px solid #555;border-radius:4px}
@media (min-width:1000px){
  .bracket{grid-template-columns:minmax(0,1fr) minmax(130px,.3fr) minmax(0,1fr);
    grid-template-areas:"r1 four r2" "r3 four r4"}
  .region-1{grid-area:r1}.region-2{grid-area:r2}.region-3{grid-area:r3}.region-4{grid-area:r4}
  .four{grid-area:four;align-self:center}
  .four .cols{flex-direction:column;gap:14px}
  .right .cols{flex-direction:row-reverse}
  .right .col:not(:last-child) li::after{left:auto;right:100%}
  .right .col:not(:last-child) li::before{left:auto;right:calc(100% + 5px)}
  .right .col:not(:first-child) .game::before{right:auto;left:100%}
  .right>h2,.right .col-name{text-align:right}
  .four>h2,.four .col-name{text-align:center}
}
ul.names{columns:14em;padding-left:1.2em}
@media (max-width:600px){html{scroll-padding-bottom:9em}body{padding:5px}
  .games{grid-template-columns:1fr}
  .missing{font-size:.9em}
  .cols{gap:5px}.game{font-size:.72em}
  button.team{gap:2px;padding:2px 1px 2px 4px;min-height:32px;overflow-wrap:break-word}
  button.team[aria-pressed=true]{box-shadow:inset 3px 0 #1a7f37}
  button.team .seed{min-width:1.1em}
  .region .col:not(:last-child) li::after{width:2px}
  .region .col:not(:last-child) li::before{left:calc(100% + 2px)}
  .region .col:not(:first-child) .game::before{width:3px}}
)css";

// Makes the entry form one page: the bracket drawn, where a click, a tap, or Enter or Space
// on a team moves it on into its next game, and a changed pick clears the later picks it
// breaks. The form's radio groups (hidden) stay what is sent; the drawn bracket shows them.
// The drawn bracket is one stop of Tab (a roving tabindex: the team last reached holds it);
// inside it the arrow keys go up and down a round's column and left and right along the
// bracket's lines (toward the final, or back to the game that sends a place its team, each
// the way the bracket runs there as it is drawn), Home and End to the column's ends, with
// Ctrl to the bracket's. An empty place is a button marked
// aria-disabled, so that it can be reached and heard too.
const char* const kEntryScript = R"js(
(function () {
  var form = document.getElementById('entry');
  if (!form) return;
  var drawn = document.getElementById('drawn');
  form.classList.add('whole');
  if (drawn) drawn.hidden = false;
  var games = {};
  var sets = form.querySelectorAll('fieldset[data-game]');
  for (var j = 0; j < sets.length; j++) games[sets[j].dataset.game] = sets[j];
  var seeds = {};
  var firsts = form.querySelectorAll('input[data-seed]');
  for (var s = 0; s < firsts.length; s++) seeds[firsts[s].value] = firsts[s].dataset.seed;
  var guess = document.getElementById('tiebreak');
  function picked(g) {
    var c = games[g].querySelector('input:checked');
    return c ? c.value : '';
  }
  function say() {
    var missing = 0, parts = [], counts = {};
    for (var g in games) {
      if (picked(g)) continue;
      missing++;
      var part = games[g].dataset.part;
      if (!(part in counts)) { counts[part] = 0; parts.push(part); }
      counts[part]++;
    }
    var noGuess = guess && guess.value.trim() === '';
    var text = 'Every game is picked.';
    if (missing || noGuess) {
      var what = [];
      if (missing) {
        var each = [];
        for (var p = 0; p < parts.length; p++) each.push(parts[p] + ' ' + counts[parts[p]]);
        what.push(missing + (missing === 1 ? ' game' : ' games') + ' (' + each.join(', ') + ')');
      }
      if (noGuess) what.push('the tie-breaker');
      text = 'Still missing: ' + what.join(' and ') + '.';
    }
    var m = document.getElementById('missing');
    if (m.textContent !== text) m.textContent = text;
  }
  function refresh(g) {
    if (g === undefined || !games[g]) return;
    var set = games[g];
    var inputs = set.querySelectorAll('input');
    for (var k = 0; k < inputs.length; k++) {
      var input = inputs[k];
      var from = input.dataset.from;
      if (from === undefined) continue;
      var team = picked(from);
      if (input.value !== team) {
        input.checked = false;
        input.value = team;
        input.disabled = !team;
        input.nextElementSibling.textContent = team || input.dataset.wait;
      }
    }
    refresh(set.dataset.next);
  }
  function draw() {
    if (!drawn) return;
    var cells = drawn.querySelectorAll('.game[data-game]');
    for (var c = 0; c < cells.length; c++) {
      var inputs = games[cells[c].dataset.game].querySelectorAll('input');
      var buttons = cells[c].querySelectorAll('button.team');
      for (var k = 0; k < 2; k++) {
        var team = inputs[k].disabled ? '' : inputs[k].value;
        var b = buttons[k];
        if (team) b.removeAttribute('aria-disabled');
        else b.setAttribute('aria-disabled', 'true');
        b.setAttribute('aria-pressed', team && inputs[k].checked ? 'true' : 'false');
        b.querySelector('.seed').textContent = team ? seeds[team] || '' : '';
        b.querySelector('.name').textContent = team || '\u2013';
        b.querySelector('.wait').hidden = !!team;
      }
    }
    var champion = document.getElementById('champion');
    var winner = picked(sets.length - 1);
    champion.textContent = winner ? 'Champion: ' + winner : 'Champion: not picked yet';
  }
  if (drawn)
    drawn.addEventListener('click', function (e) {
      var b = e.target.closest('button.team');
      if (!b || b.getAttribute('aria-disabled') === 'true') return;
      var set = games[b.closest('.game').dataset.game];
      var input = set.querySelectorAll('input')[b.dataset.side];
      if (!input || input.disabled || !input.value) return;
      input.checked = true;
      refresh(set.dataset.next);
      draw();
      say();
    });
  form.addEventListener('change', function (e) {
    var set = e.target.closest('fieldset[data-game]');
    if (set) refresh(set.dataset.next);
    draw();
    say();
  });
  if (drawn) {
    var teams = drawn.querySelectorAll('button.team');
    var current = drawn.querySelector('button.team[tabindex="0"]') || teams[0];
    var hold = function (b) {
      if (b === current) return;
      current.tabIndex = -1;
      b.tabIndex = 0;
      current = b;
    };
    drawn.addEventListener('focusin', function (e) {
      var b = e.target.closest('button.team');
      if (b) hold(b);
    });
    var cellOf = function (g) {
      return drawn.querySelector('.game[data-game="' + g + '"]');
    };
    // A game's team: the one on `side`, else the one picked, else the first.
    var teamIn = function (cell, side) {
      var bs = cell.querySelectorAll('button.team');
      if (side === undefined) side = bs[1].getAttribute('aria-pressed') === 'true' ? 1 : 0;
      return bs[side];
    };
    // Toward the final: the place in the next game that this game's winner takes.
    var onward = function (b) {
      var g = b.closest('.game').dataset.game;
      var next = games[g].dataset.next;
      if (next === undefined) return null;
      var inputs = games[next].querySelectorAll('input');
      return teamIn(cellOf(next), inputs[1].dataset.from === g ? 1 : 0);
    };
    // Back: the game that sends this place its team (none in the first round).
    var back = function (b) {
      var g = b.closest('.game').dataset.game;
      var from = games[g].querySelectorAll('input')[b.dataset.side].dataset.from;
      return from === undefined ? null : teamIn(cellOf(from));
    };
    // Whether the bracket runs to the right here, as it is drawn: by whichever of the next
    // place and the one before lies the more sideways of this team (the rounds of the
    // right-hand regions run right to left on a wide page; the final four stands under the
    // regions on a narrow one).
    var flowsRight = function (b, ahead, behind) {
      var here = b.getBoundingClientRect();
      var best = 0, right = true;
      [[ahead, 1], [behind, -1]].forEach(function (c) {
        if (!c[0]) return;
        var r = c[0].getBoundingClientRect();
        var dx = r.left + r.width / 2 - (here.left + here.width / 2);
        var dy = r.top + r.height / 2 - (here.top + here.height / 2);
        var sideways = Math.abs(dx) / (Math.abs(dy) + 1);
        if (sideways > best) {
          best = sideways;
          right = c[1] * dx > 0;
        }
      });
      return right;
    };
    drawn.addEventListener('keydown', function (e) {
      var b = e.target.closest('button.team');
      if (!b || e.altKey || e.metaKey || e.shiftKey) return;
      var column = Array.prototype.slice.call(b.closest('.col').querySelectorAll('button.team'));
      var at = column.indexOf(b);
      var ahead = onward(b), behind = back(b);
      var to = null;
      switch (e.key) {
        case 'ArrowUp': to = column[at - 1]; break;
        case 'ArrowDown': to = column[at + 1]; break;
        case 'ArrowRight': to = flowsRight(b, ahead, behind) ? ahead : behind; break;
        case 'ArrowLeft': to = flowsRight(b, ahead, behind) ? behind : ahead; break;
        case 'Home': to = e.ctrlKey ? teams[0] : column[0]; break;
        case 'End': to = e.ctrlKey ? teams[teams.length - 1] : column[column.length - 1]; break;
        default: return;
      }
      e.preventDefault();
      if (to) {
        hold(to);
        to.focus();
      }
    });
  }
  if (guess) guess.addEventListener('input', say);
  draw();
  say();
})();
)js";

// Follows the pool: loads the page again when its ETag changes.
const char* const kLiveScript = R"js(
(function () {
  var seen = document.documentElement.dataset.version;
  function ask() {
    fetch(location.href, { method: 'HEAD', cache: 'no-store', credentials: 'same-origin' })
      .then(function (r) {
        var tag = r.headers.get('ETag');
        if (r.ok && tag && seen && tag !== seen) location.reload();
      })
      .catch(function () {})
      .then(function () { setTimeout(ask, 5000); });
  }
  setTimeout(ask, 5000);
})();
)js";

std::string head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         html_escaped(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n";
}

std::string tail() {
  return std::string("<script>") + kEntryScript + "</script>\n</body>\n</html>\n";
}

std::string notice(const std::string& text, bool problem) {
  if (text.empty()) return "";
  return std::string("<p class=\"notice") + (problem ? " problem" : "") + "\" role=\"" +
         (problem ? "alert" : "status") + "\">" + html_escaped(text) + "</p>\n";
}

std::string round_name(int round) {
  static const char* const kNames[7] = {"",
                                        "First round",
                                        "Second round",
                                        "Regional semi-finals",
                                        "Regional finals",
                                        "National semi-finals",
                                        "Final"};
  return kNames[round];
}

// What the missing-list calls the games of a game's part of the bracket: its region's name,
// or the final four.
std::string part_of(const Game& game, const RegionNames& names) {
  return game.region ? region_name(names, game.region) : std::string("final four");
}

int seed_of(const Game& game, size_t side) {
  return kSeeds[size_t(2 * (game.number - 1)) + side];
}

std::string game_fieldset(const BracketSlots& field, const RegionNames& names, const Picks& picks,
                          const Game& game) {
  const std::string field_name = pick_field(game.index);
  const auto teams = teams_of(field, picks, game.index);
  const std::string& chosen = picks[size_t(game.index)];
  std::string html = "<fieldset data-game=\"" + std::to_string(game.index) + "\"";
  if (game.next_game >= 0) html += " data-next=\"" + std::to_string(game.next_game) + "\"";
  html += " data-part=\"" + html_escaped(part_of(game, names)) + "\"><legend>" +
          html_escaped(game_label(game, names)) + "</legend>\n";
  for (size_t k = 0; k < 2; ++k) {
    html += "<label><input type=\"radio\"";
    if (game.feeder_game[k] < 0) html += " data-seed=\"" + std::to_string(seed_of(game, k)) + "\"";
    html += " name=\"" + field_name + "\" value=\"" + html_escaped(teams[k]) + "\"";
    if (game.feeder_game[k] >= 0) {
      const Game& feeder = games()[size_t(game.feeder_game[k])];
      html += " data-from=\"" + std::to_string(feeder.index) + "\" data-wait=\"" +
              html_escaped("winner of " + game_label(feeder, names)) + "\"";
    }
    if (teams[k].empty()) html += " disabled";
    if (!teams[k].empty() && chosen == teams[k]) html += " checked";
    html += ">";
    if (game.feeder_game[k] < 0) {
      html += "<span><span class=\"seed\">" + std::to_string(seed_of(game, k)) + "</span>" +
              html_escaped(teams[k]) + "</span>";
    } else {
      html +=
          "<span>" +
          html_escaped(teams[k].empty()
                           ? "winner of " + game_label(games()[size_t(game.feeder_game[k])], names)
                           : teams[k]) +
          "</span>";
    }
    html += "</label>\n";
  }
  return html + "</fieldset>\n";
}

// A team of the drawn bracket: a button that picks it to win the game, pressed when it is
// picked; an empty place (an earlier game not picked yet) is a button marked disabled. The
// bracket's first team holds its one stop of Tab.
std::string team_button(const std::map<std::string, int>& seeds, const std::string& team,
                        bool picked, size_t side, const std::string& wait, bool tab_stop) {
  const auto seed = seeds.find(team);
  std::string html = "<button type=\"button\" class=\"team\" tabindex=\"" +
                     std::string(tab_stop ? "0" : "-1") + "\" data-side=\"" + std::to_string(side) +
                     "\" aria-pressed=\"" + (picked && !team.empty() ? "true" : "false") + "\"" +
                     (team.empty() ? " aria-disabled=\"true\"" : "") + "><span class=\"seed\">" +
                     (seed == seeds.end() || team.empty() ? "" : std::to_string(seed->second)) +
                     "</span><span class=\"name\">" +
                     (team.empty() ? std::string("&ndash;") : html_escaped(team)) +
                     "</span><span class=\"wait sr\"" + (team.empty() ? "" : " hidden") + "> " +
                     html_escaped(wait) + "</span></button>";
  return html;
}

std::string drawn_game(const BracketSlots& field, const RegionNames& names,
                       const std::map<std::string, int>& seeds, const Picks& picks,
                       const Game& game) {
  const auto teams = teams_of(field, picks, game.index);
  const std::string& chosen = picks[size_t(game.index)];
  std::string html = "<div class=\"game\" role=\"group\" aria-label=\"" +
                     html_escaped(game_label(game, names)) + "\" data-game=\"" +
                     std::to_string(game.index) + "\" data-round=\"" + std::to_string(game.round) +
                     "\">";
  for (size_t k = 0; k < 2; ++k) {
    const int from = game.feeder_game[k];
    const std::string wait =
        from < 0 ? std::string() : "winner of " + game_label(games()[size_t(from)], names);
    html += team_button(seeds, teams[k], chosen == teams[k], k, wait, game.index == 0 && k == 0);
  }
  return html + "</div>";
}

std::string drawn_column(const std::string& name, const std::string& cells,
                         const std::string& after = "") {
  return "<div class=\"col\"><p class=\"col-name\">" + name + "</p><ol>" + cells + "</ol>" + after +
         "</div>";
}

// The bracket drawn as the standings page draws it: each region its four rounds as columns
// (those of the right-hand side run right to left on a wide page), the final four in the
// middle with the final between its semi-finals, and the champion under the final.
std::string drawn_bracket(const BracketSlots& field, const RegionNames& names, const Picks& picks) {
  static const char* const kColumnNames[5] = {"", "Round 1", "Round 2", "Last 16", "Last 8"};
  std::map<std::string, int> seeds;
  for (const Game& game : games())
    if (game.round == 1) {
      const auto teams = teams_of(field, picks, game.index);
      for (size_t k = 0; k < 2; ++k)
        seeds[teams[k]] = seed_of(game, k);
    }
  auto cell = [&](const Game& game) {
    return "<li>" + drawn_game(field, names, seeds, picks, game) + "</li>";
  };
  std::string html =
      "<div id=\"drawn\" class=\"drawn\" hidden>\n<p id=\"how\" class=\"how\">Click or tap a "
      "team to pick it to win its game and move it on; changing a pick clears the later picks "
      "it breaks. By the keyboard: Tab into the bracket, move with the arrow keys (up and down "
      "a round, left and right between rounds, Home and End), and press Enter or Space to "
      "pick.</p>\n<div class=\"bracket\" role=\"group\" aria-label=\"Your bracket\" "
      "aria-describedby=\"how\">\n";
  for (int region = 1; region <= kRegions; ++region) {
    html += "<section class=\"region region-" + std::to_string(region) +
            (region % 2 == 0 ? " right" : "") + "\" aria-labelledby=\"region-" +
            std::to_string(region) + "\"><h2 id=\"region-" + std::to_string(region) + "\">" +
            html_escaped(region_name(names, region)) + "</h2><div class=\"cols\">";
    for (int round = 1; round <= 4; ++round) {
      std::string cells;
      for (const Game& game : games())
        if (game.region == region && game.round == round) cells += cell(game);
      html += drawn_column(kColumnNames[round], cells);
    }
    html += "</div></section>\n";
  }
  auto semi_name = [&](const Game& game) {
    return "Semi-final " +
           html_escaped(region_name(names, games()[size_t(game.feeder_game[0])].region)) + " v " +
           html_escaped(region_name(names, games()[size_t(game.feeder_game[1])].region));
  };
  const Game& semi_one = games()[size_t(kFirstSemiFinal)];
  const Game& semi_two = games()[size_t(kFirstSemiFinal + 1)];
  const std::string& champion = picks[size_t(kFinalGame)];
  html +=
      "<section class=\"four\" aria-labelledby=\"final-four\"><h2 id=\"final-four\">Final "
      "four</h2><div class=\"cols\">";
  html += drawn_column(semi_name(semi_one), cell(semi_one));
  html += drawn_column(
      "Final", cell(games()[size_t(kFinalGame)]),
      "<p id=\"champion\" class=\"champion\">Champion: " +
          (champion.empty() ? std::string("not picked yet") : html_escaped(champion)) + "</p>");
  html += drawn_column(semi_name(semi_two), cell(semi_two));
  return html + "</div></section>\n</div>\n</div>\n";
}

}  // namespace

std::string missing_text(const Picks& picks, const RegionNames& names, bool guess_missing) {
  std::vector<std::pair<std::string, int>> parts;
  int missing = 0;
  for (const Game& game : games()) {
    if (size_t(game.index) < picks.size() && !picks[size_t(game.index)].empty()) continue;
    ++missing;
    const std::string part = part_of(game, names);
    if (parts.empty() || parts.back().first != part) parts.push_back({part, 0});
    ++parts.back().second;
  }
  if (!missing && !guess_missing) return "Every game is picked.";
  std::string text = "Still missing: ";
  if (missing) {
    text += std::to_string(missing) + (missing == 1 ? " game (" : " games (");
    for (size_t i = 0; i < parts.size(); ++i)
      text += (i ? ", " : "") + parts[i].first + " " + std::to_string(parts[i].second);
    text += ")";
  }
  if (guess_missing) text += missing ? " and the tie-breaker" : "the tie-breaker";
  return text + ".";
}

const std::string& pages_policy() {
  static const std::string policy =
      "default-src 'none'; style-src 'sha256-" + sha256_base64(kStyle) + "'; script-src 'sha256-" +
      sha256_base64(kEntryScript) +
      "'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
  return policy;
}

std::string policy_with_style(const std::string& style) {
  return "default-src 'none'; style-src 'sha256-" + sha256_base64(style) +
         "'; script-src 'sha256-" + sha256_base64(kEntryScript) + "' 'sha256-" +
         sha256_base64(kLiveScript) +
         "'; connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
}

std::string live_script_element() {
  return std::string("<script>") + kLiveScript + "</script>\n";
}

std::string message_page(const std::string& title, const std::string& text) {
  return head(title) + "<body>\n<main>\n<h1>" + html_escaped(title) + "</h1>\n<p>" +
         html_escaped(text) + "</p>\n</main>\n" + tail();
}

std::string join_page(const std::string& action, const std::string& token,
                      const std::string& problem, const std::string& name_tried) {
  std::string html =
      head("Join the pool") + "<body>\n<main>\n<h1>Join the pool</h1>\n" + notice(problem, true) +
      "<p>Type your name as the pool should show it (at most 21 characters). "
      "You get a private link of your own to enter and change your bracket "
      "until entries close.</p>\n"
      "<form method=\"post\" action=\"" +
      html_escaped(action) + "\">\n<input type=\"hidden\" name=\"t\" value=\"" +
      html_escaped(token) +
      "\">\n<p><label for=\"name\">Your name</label>\n"
      "<input type=\"text\" id=\"name\" name=\"name\" maxlength=\"64\" required "
      "autocomplete=\"name\" value=\"" +
      html_escaped(name_tried) +
      "\"></p>\n<p><button type=\"submit\">Join</button></p>\n</form>\n</main>\n" + tail();
  return html;
}

std::string entry_page(const BracketSlots& field, const RegionNames& names, const EntryView& view) {
  std::string html = head("Your bracket: " + view.name) + "<body>\n<main>\n<h1>" +
                     html_escaped(view.name) + "'s bracket</h1>\n" +
                     notice(view.notice, view.notice_is_problem);
  if (view.waiting)
    html += notice(
        "Your latest picks wait in the pool's inbox and are saved as soon as the "
        "administrator closes the pool's screens.",
        false);
  if (!view.closes.empty())
    html += "<p>Entries close " + html_escaped(view.closes) +
            ". Until then you can change your picks here as often as you like.</p>\n";
  html +=
      "<form id=\"entry\" method=\"post\" action=\"/entry\">\n"
      "<input type=\"hidden\" name=\"t\" value=\"" +
      html_escaped(view.token) + "\">\n<input type=\"hidden\" name=\"round\" value=\"" +
      std::to_string(view.round) + "\">\n" + drawn_bracket(field, names, view.picks);
  for (int round = 1; round <= kRounds; ++round) {
    html += "<section class=\"round\" aria-labelledby=\"round-" + std::to_string(round) + "\"" +
            (round == view.round ? "" : " hidden") + ">\n<h2 id=\"round-" + std::to_string(round) +
            "\">" + round_name(round) + "</h2>\n<div class=\"games\">\n";
    for (const Game& game : games())
      if (game.round == round) html += game_fieldset(field, names, view.picks, game);
    html += "</div>\n</section>\n";
  }
  if (view.tiebreak)
    html +=
        "<p class=\"tiebreak\"><label for=\"tiebreak\">Tie-breaker: total points of the "
        "final</label>\n<input type=\"number\" id=\"tiebreak\" name=\"tb\" min=\"0\" max=\"" +
        std::to_string(kMaxTiebreakPoints) + "\" step=\"1\" inputmode=\"numeric\" value=\"" +
        html_escaped(view.guess) + "\"></p>\n";
  html += "<div class=\"buttons\">\n<p id=\"missing\" class=\"missing\" aria-live=\"polite\">" +
          html_escaped(
              missing_text(view.picks, names, view.tiebreak && trim_blanks(view.guess).empty())) +
          "</p>\n";
  if (view.round > 1)
    html += "<button class=\"step secondary\" type=\"submit\" name=\"go\" value=\"" +
            std::to_string(view.round - 1) + "\">Back</button>\n";
  if (view.round < kRounds)
    html += "<button class=\"step secondary\" type=\"submit\" name=\"go\" value=\"" +
            std::to_string(view.round + 1) + "\">Next</button>\n";
  html +=
      "<button type=\"submit\" name=\"save\" value=\"1\">Save my bracket</button>\n</div>\n"
      "</form>\n";
  if (!view.entered.empty()) {
    html += "<h2>Entered so far</h2>\n<ul class=\"names\">\n";
    for (const std::string& name : view.entered)
      html += "<li>" + html_escaped(name) + "</li>\n";
    html += "</ul>\n";
  }
  return html + "</main>\n" + tail();
}

}  // namespace brackivo
