#pragma once
// The server's own pages, built in memory: the join page, a player's entry page and the short
// pages that say why something cannot be had. Their style and their one script are inline and
// the same on every page, so that the Content-Security-Policy allows them by their hashes and
// nothing else. Every name and team goes through html_escaped.

#include <string>
#include <vector>

#include "model/region_names.h"
#include "model/tournament.h"
#include "net/entry_picks.h"

namespace brackivo {

// The Content-Security-Policy of the server's pages.
const std::string& pages_policy();
// The same for a page with its own inline style (the standings page), plus the live script.
std::string policy_with_style(const std::string& style);
// The script that makes a standings page follow the pool: it asks for the page's ETag every
// few seconds and loads the page again when it changed. A <script> element.
std::string live_script_element();

// A page saying one thing: a title and a paragraph (both UTF-8, escaped here).
std::string message_page(const std::string& title, const std::string& text);

// The join page: a name field, the form's token, and what went wrong with a name tried.
std::string join_page(const std::string& action, const std::string& token,
                      const std::string& problem = "", const std::string& name_tried = "");

struct EntryView {
  std::string name;    // UTF-8
  Picks picks;         // the picks shown
  int round = 1;       // the round the form without script shows
  std::string token;   // the form's token
  std::string notice;  // "Saved." or what went wrong, UTF-8
  bool notice_is_problem = false;
  bool waiting = false;              // the shown picks wait in the inbox
  std::string closes;                // when entries close, as shown ("" when no deadline)
  std::vector<std::string> entered;  // the names that have entered (UTF-8)
  bool tiebreak = false;             // the pool has a tie-breaker: the guess is asked for
  std::string guess;                 // the guess shown, as typed ("" for none)
};
// A player's entry page: the field in the regions' names with seeds. Without script a form of
// one round at a time (a radio group a game, Back and Next); with it one page, the bracket
// drawn as the standings page draws it, a team moved on by a click, a tap or Enter or Space.
// Then the tie-breaker's guess where the pool has one, what is still missing, and Save.
std::string entry_page(const BracketSlots& field, const RegionNames& names, const EntryView& view);

// What the page says is still missing: "Every game is picked.", or "Still missing: 5 games
// (East 4, final four 1) and the tie-breaker." (the games counted by region, in the game
// table's order).
std::string missing_text(const Picks& picks, const RegionNames& names, bool guess_missing);

}  // namespace brackivo
