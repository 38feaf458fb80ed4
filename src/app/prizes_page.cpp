#include "app/prizes_page.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

std::string cell_percent(double chance) {
  if (chance > 0 && chance < 0.0005) return "&lt; 0.1%";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", chance * 100.0);
  return text;
}

std::string cell_money(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

}  // namespace

std::string prizes_page_section(const PoolOutlook& outlook) {
  if (!outlook.prizes) return "";
  const size_t paid = outlook.prizes->shares.size();
  std::string html = "<h2 id=\"prizes\">Prizes</h2>\n<p class=\"meta\">Paid: ";
  for (size_t k = 0; k < paid; ++k)
    html += (k ? ", " : "") + std::string("place ") + std::to_string(k + 1) + " " +
            cell_money(k < outlook.payouts.size() ? outlook.payouts[k] : 0);
  if (outlook.prizes->fee)
    html += " (an entry fee of " + prize_amount_text(*outlook.prizes->fee) + " a player)";
  html +=
      ". Players tied for places share their payouts.</p>\n<table class=\"ranks\"><thead><tr>"
      "<th scope=\"col\">Player</th><th scope=\"col\" class=\"num\">Best place</th>"
      "<th scope=\"col\" class=\"num\">Worst place</th><th scope=\"col\" class=\"num\">In the "
      "money</th>";
  for (size_t k = 1; k <= paid; ++k)
    html += "<th scope=\"col\" class=\"num\">Place " + std::to_string(k) + "</th>";
  html += "<th scope=\"col\" class=\"num\">Expected payout</th></tr></thead><tbody>\n";
  const std::string about = outlook.win_share_exact ? "" : "&asymp; ";
  for (const PlayerOutlook& p : outlook.players) {
    const std::string mark = p.places_settled ? "" : "*";
    html += "<tr><th scope=\"row\">" + html_escaped(cp437_to_utf8(trim_blanks(p.name))) +
            "</th><td class=\"num\">" + std::to_string(p.best_place) + mark +
            "</td><td class=\"num\">" + std::to_string(p.worst_place) + mark +
            "</td><td class=\"num\">" + about + cell_percent(p.money_chance) + "</td>";
    for (size_t k = 0; k < paid; ++k)
      html += "<td class=\"num\">" + about +
              cell_percent(k < p.place_chances.size() ? p.place_chances[k] : 0) + "</td>";
    html += "<td class=\"num\">" + about + cell_money(p.expected_payout) + "</td></tr>\n";
  }
  html +=
      "</tbody></table>\n<p class=\"meta\">In the money: the chance of a paid place; each of "
      "m players tied for a place counts 1/m of it.";
  for (const PlayerOutlook& p : outlook.players)
    if (!p.places_settled) {
      html +=
          " * Not settled: a place some outcome gives, the best no better and the worst no "
          "worse than the true ones.";
      break;
    }
  return html + "</p>\n";
}

}  // namespace brackivo
