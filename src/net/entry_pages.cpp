#include "net/entry_pages.h"

#include "model/game_table.h"
#include "net/secrets.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// Seeds of a region's first-round places, game by game: 1 v 16, 8 v 9, ...
constexpr int kSeeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

const char* const kStyle = R"css(
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%;scroll-padding-bottom:5em}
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
.whole .step{display:none}
.missing{font-weight:600}
ul.names{columns:14em;padding-left:1.2em}
@media (max-width:600px){body{padding:8px}.games{grid-template-columns:1fr}}
)css";

// Makes the entry form one page: every round shown, a pick carried into the games it feeds
// at once, and a changed pick clearing the later picks it breaks.
const char* const kEntryScript = R"js(
(function () {
  var form = document.getElementById('entry');
  if (!form) return;
  form.classList.add('whole');
  var rounds = form.querySelectorAll('section.round');
  for (var i = 0; i < rounds.length; i++) rounds[i].hidden = false;
  var games = {};
  var sets = form.querySelectorAll('fieldset[data-game]');
  for (var j = 0; j < sets.length; j++) games[sets[j].dataset.game] = sets[j];
  function picked(g) {
    var c = games[g].querySelector('input:checked');
    return c ? c.value : '';
  }
  function count() {
    var missing = 0;
    for (var g in games) if (!picked(g)) missing++;
    var m = document.getElementById('missing');
    m.textContent = missing ? missing + (missing === 1 ? ' game' : ' games') + ' still to pick.'
                            : 'Every game is picked.';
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
  form.addEventListener('change', function (e) {
    var set = e.target.closest('fieldset[data-game]');
    if (set) refresh(set.dataset.next);
    count();
  });
  count();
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

std::string game_fieldset(const BracketSlots& field, const RegionNames& names, const Picks& picks,
                          const Game& game) {
  const std::string field_name = pick_field(game.index);
  const auto teams = teams_of(field, picks, game.index);
  const std::string& chosen = picks[size_t(game.index)];
  std::string html = "<fieldset data-game=\"" + std::to_string(game.index) + "\"";
  if (game.next_game >= 0) html += " data-next=\"" + std::to_string(game.next_game) + "\"";
  html += "><legend>" + html_escaped(game_label(game, names)) + "</legend>\n";
  for (size_t k = 0; k < 2; ++k) {
    html += "<label><input type=\"radio\" name=\"" + field_name + "\" value=\"" +
            html_escaped(teams[k]) + "\"";
    if (game.feeder_game[k] >= 0) {
      const Game& feeder = games()[size_t(game.feeder_game[k])];
      html += " data-from=\"" + std::to_string(feeder.index) + "\" data-wait=\"" +
              html_escaped("winner of " + game_label(feeder, names)) + "\"";
    }
    if (teams[k].empty()) html += " disabled";
    if (!teams[k].empty() && chosen == teams[k]) html += " checked";
    html += ">";
    if (game.feeder_game[k] < 0) {
      html += "<span><span class=\"seed\">" +
              std::to_string(kSeeds[size_t(2 * (game.number - 1)) + k]) + "</span>" +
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

}  // namespace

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
  const int missing = missing_picks(view.picks);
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
      "<p id=\"missing\" class=\"missing\" aria-live=\"polite\">" +
      (missing ? std::to_string(missing) + (missing == 1 ? " game" : " games") + " still to pick."
               : std::string("Every game is picked.")) +
      "</p>\n<form id=\"entry\" method=\"post\" action=\"/entry\">\n"
      "<input type=\"hidden\" name=\"t\" value=\"" +
      html_escaped(view.token) + "\">\n<input type=\"hidden\" name=\"round\" value=\"" +
      std::to_string(view.round) + "\">\n";
  for (int round = 1; round <= kRounds; ++round) {
    html += "<section class=\"round\" aria-labelledby=\"round-" + std::to_string(round) + "\"" +
            (round == view.round ? "" : " hidden") + ">\n<h2 id=\"round-" + std::to_string(round) +
            "\">" + round_name(round) + "</h2>\n<div class=\"games\">\n";
    for (const Game& game : games())
      if (game.round == round) html += game_fieldset(field, names, view.picks, game);
    html += "</div>\n</section>\n";
  }
  html += "<div class=\"buttons\">\n";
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
