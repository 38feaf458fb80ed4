#include "app/standings_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/standings_tiebreak.h"
#include "model/tournament.h"
#include "outlook/outlook_share.h"
#include "platform/cp437.h"
#include "sheets/csv.h"

namespace brackivo {

namespace {

std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

// A code page 437 text padded with blanks to a width in characters (one per byte).
std::string padded(const std::string& bytes, size_t width) {
  std::string s = bytes.size() > width ? bytes.substr(0, width) : bytes;
  return cp437_to_utf8(s + std::string(width - s.size(), ' '));
}

std::string game_name(const NextGame& g, const RegionNames& names) {
  const Game& game = *game_at(g.place);
  if (game.round == 5) {
    if (!names.on_file()) return "semi-final " + std::to_string(game.number);
    return "semi-final " + game_label(game, names).substr(5);
  }
  if (game.round == 6) return "final";
  return region_name(names, game.region) + " round " + std::to_string(game.round);
}

size_t utf8_width(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    n += (c & 0xC0) != 0x80;
  return n;
}

// A UTF-8 line wrapped at blanks to 80 columns, continuation lines indented by two more
// than the line's own indent.
void wrap(std::string& out, const std::string& line) {
  const size_t indent = line.find_first_not_of(' ') + 2;
  std::string rest = line;
  while (utf8_width(rest) > 80) {
    // The last blank that leaves the part before it within 80 columns.
    size_t cut = std::string::npos;
    for (size_t i = indent; i < rest.size(); ++i)
      if (rest[i] == ' ' && utf8_width(rest.substr(0, i)) <= 80) cut = i;
    if (cut == std::string::npos) break;
    out += rest.substr(0, cut) + "\n";
    rest = std::string(indent, ' ') + rest.substr(cut + 1);
  }
  out += rest + "\n";
}

// The layout of `standings --json`: raised when a field is renamed, removed or changes its
// meaning; fields added keep it.
constexpr int kStandingsLayoutVersion = 1;

// Contenders shown per next game in the text, and players whose chance of the money moves.
constexpr size_t kMovesShown = 5;
constexpr size_t kMoneyMovesShown = 3;

nlohmann::json place_json(const GamePlace& p) {
  return {p.region, p.slot, p.column};
}

// "1st", "2nd" ... for the paid places.
std::string place_name(size_t place) {
  static const char* const kNames[kMaxPaidPlaces] = {"1st", "2nd", "3rd", "4th", "5th"};
  return place >= 1 && place <= size_t(kMaxPaidPlaces) ? kNames[place - 1] : "";
}

std::string money_text(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

// A chance of a paid place as shown: "< 0.1%" where it is above nothing but rounds to it.
std::string place_chance_text(double chance) {
  return chance > 0 && chance < 0.0005 ? "< 0.1%" : percent(chance);
}

// The prizes' table: each player's best and worst place, the chance of the money and of each
// paid place, and the payout expected; then how the ties and the chances go.
std::string prizes_text(const PoolOutlook& outlook) {
  const Prizes& prizes = *outlook.prizes;
  const size_t paid = prizes.shares.size();
  std::string out = "\n";
  std::string shares;
  for (double share : prizes.shares)
    shares += (shares.empty() ? "" : ", ") + prize_amount_text(share);
  std::string line = "Prizes: " + shares +
                     (paid == 1 ? " for first place" : " for places 1 to " + std::to_string(paid));
  if (prizes.fee) {
    double pot = 0;
    for (double payout : outlook.payouts)
      pot += payout;
    line += " (a pot of " + prize_amount_text(pot) + ": " + std::to_string(outlook.players.size()) +
            " players at " + prize_amount_text(*prizes.fee) + ", paying ";
    for (size_t k = 0; k < paid; ++k)
      line += (k ? ", " : "") + money_text(outlook.payouts[k]);
    line += ")";
  }
  wrap(out, line + ".");
  const size_t name_width = paid >= 5 ? 18 : 21;
  out += "\n" + padded("Name", name_width) + " Best Worst   Money";
  for (size_t k = 1; k <= paid; ++k) {
    char head[16];
    std::snprintf(head, sizeof head, " %6s", place_name(k).c_str());
    out += head;
  }
  out += "   Payout\n";
  bool unsettled = false;
  for (const PlayerOutlook& p : outlook.players) {
    char range[32];
    std::snprintf(range, sizeof range, " %4d %5d%s", p.best_place, p.worst_place,
                  p.places_settled ? " " : "*");
    unsettled |= !p.places_settled;
    out += padded(p.name, name_width) + range;
    char cell[32];
    std::snprintf(cell, sizeof cell, "%7s", place_chance_text(p.money_chance).c_str());
    out += cell;
    for (size_t k = 0; k < paid; ++k) {
      std::snprintf(cell, sizeof cell, " %6s",
                    place_chance_text(k < p.place_chances.size() ? p.place_chances[k] : 0).c_str());
      out += cell;
    }
    std::snprintf(cell, sizeof cell, " %8s\n", money_text(p.expected_payout).c_str());
    out += cell;
  }
  wrap(out, std::string("Money: the chance of a paid place. Players tied for places share "
                        "their payouts; each of m players tied for a place counts 1/m of it. ") +
                (outlook.win_share_exact ? "Counted over every outcome."
                                         : "Estimated from random outcomes."));
  if (unsettled)
    wrap(out,
         "* Not settled: the search stopped first; each is a place some outcome gives, the "
         "best no better and the worst no worse than the true ones.");
  return out;
}

// The indices of the `limit` largest moves, largest first (equal moves in their order).
std::vector<size_t> largest_first(std::vector<std::pair<double, size_t>> moves, size_t limit) {
  std::stable_sort(moves.begin(), moves.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<size_t> shown;
  for (size_t i = 0; i < moves.size() && i < limit; ++i)
    shown.push_back(moves[i].second);
  return shown;
}

// The players whose chance of the money moves most with the game's result, most first.
std::vector<size_t> biggest_money_moves(const NextGame& game, size_t limit) {
  std::vector<std::pair<double, size_t>> moves;
  for (size_t i = 0; i < game.money.size(); ++i) {
    const double move = std::abs(game.money[i].chance_if[0] - game.money[i].chance_if[1]);
    if (move > 1e-12) moves.emplace_back(move, i);
  }
  return largest_first(std::move(moves), limit);
}

// "62.0% → 80.0% if Duke, 40.0% if Kansas" for one player's chance of the money (UTF-8).
std::string money_move_text(const NextGame& game, const MoneyInterest& who) {
  std::string text = place_chance_text(who.chance) + " \u2192 ";
  for (size_t k = 0; k < 2; ++k)
    text += (k ? ", " : "") + place_chance_text(who.chance_if[k]) + " if " +
            cp437_to_utf8(game.teams[k]);
  return text;
}

}  // namespace

std::string standings_text(const PoolOutlook& outlook, const RegionNames& names) {
  std::string out;
  out += std::to_string(outlook.undecided_games) +
         (outlook.undecided_games == 1 ? " game undecided, " : " games undecided, ") +
         std::to_string(outlook.outcomes) +
         (outlook.outcomes == 1 ? " outcome.\n" : " outcomes.\n");
  out += outlook.win_share_exact ? std::string("Win shares counted over every outcome.\n\n")
                                 : "Win shares estimated from " + std::to_string(kShareSamples) +
                                       " random outcomes.\n\n";
  const bool chances = shows_chances(outlook);
  if (chances) {
    out.pop_back();
    wrap(out, chances_note(outlook));
    out += "\n";
  }
  out += "Rank  Name                   Points  Max  First place  Win share";
  out += chances ? "   Chance" : "";
  out += outlook.has_tiebreak ? " Guess\n" : "\n";
  for (const PlayerOutlook& p : outlook.players) {
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, "%6d %4d  %-11s %10s", p.points, p.max_possible,
                  first_place_text(p.first_place), share_text(p.win_share, p.first_place).c_str());
    char rank[8];
    std::snprintf(rank, sizeof rank, "%4d  ", p.rank);
    out += rank + padded(p.name, 21) + " " + numbers;
    if (chances) {
      char chance[16];
      std::snprintf(chance, sizeof chance, " %8s", share_text(p.chance, p.first_place).c_str());
      out += chance;
    }
    if (outlook.has_tiebreak) {
      char guess[16];
      std::snprintf(guess, sizeof guess, " %5s",
                    p.tiebreak ? std::to_string(*p.tiebreak).c_str() : "-");
      out += guess;
    }
    out += "\n";
  }
  if (outlook.has_tiebreak)
    out += outlook.final_total
               ? "\nThe final's total: " + std::to_string(*outlook.final_total) +
                     " points. Players equal on points go by how close their guess is.\n"
               : std::string(
                     "\nPlayers equal on points stay tied until the final's total is "
                     "known.\n");
  for (const std::string& sentence : tiebreak_ties_sentences(outlook))
    wrap(out, sentence);
  if (outlook.prizes) out += prizes_text(outlook);
  bool any_needs = false;
  for (const PlayerOutlook& p : outlook.players)
    any_needs |= !p.needs.empty();
  if (any_needs) {
    out += "\nWhat each contender needs (in every outcome that puts them first)\n";
    for (const PlayerOutlook& p : outlook.players)
      if (!p.needs.empty())
        wrap(out,
             "  " + cp437_to_utf8(p.name) + ": " + needs_text(p.needs, names, outlook.next_games));
  }
  if (outlook.next_games.empty()) return out;
  out += chances ? "\nNext games: who to root for, by how much (their chances)\n"
                 : "\nNext games: who to root for, by how much\n";
  for (const NextGame& shown : outlook.next_games) {
    const NextGame g = rooting_view(outlook, shown);
    out += "\n  " + cp437_to_utf8(game_name(g, names)) + ": " + cp437_to_utf8(g.teams[0]) + " v " +
           cp437_to_utf8(g.teams[1]) + "\n";
    const std::vector<size_t> moves = biggest_moves(g, kMovesShown);
    for (size_t i : moves) {
      const RootingInterest& r = g.players[i];
      wrap(out, "    " + cp437_to_utf8(r.name) + " " + share_move_text(g, r));
    }
    // Those whose share moves less are only counted: in a big pool they are most of it.
    const size_t rest = g.players.size() - moves.size();
    const std::string count = std::to_string(rest);
    if (rest > 0 && moves.empty())
      out += "    the same either way for " +
             (rest == 1 ? std::string("the one contender\n") : "all " + count + " contenders\n");
    else if (rest > 0)
      out += "    " + count + (rest == 1 ? " other contender moves" : " other contenders move") +
             " less\n";
    // With prizes: whose chance of the money moves most.
    for (size_t i : biggest_money_moves(g, kMoneyMovesShown))
      wrap(out, "    in the money: " + cp437_to_utf8(g.money[i].name) + " " +
                    money_move_text(g, g.money[i]));
  }
  return out;
}

std::string standings_csv(const PoolOutlook& outlook) {
  const bool chances = shows_chances(outlook);
  std::string out = "rank,name,points,max_possible,first_place,win_share,win_share_estimated";
  out += chances ? ",chance,chances_from" : "";
  out += outlook.has_tiebreak ? ",tiebreak" : "";
  const size_t paid = outlook.prizes ? outlook.prizes->shares.size() : 0;
  if (paid > 0) {
    out += ",best_place,worst_place";
    for (size_t k = 1; k <= paid; ++k)
      out += ",place_chance_" + std::to_string(k);
    out += ",in_the_money,money_chance,expected_payout,places_settled";
  }
  out += "\r\n";
  const char* estimated = outlook.win_share_exact ? "no" : "yes";
  for (const PlayerOutlook& p : outlook.players) {
    // A share of a single outcome among millions is still more than nothing.
    const std::string share = chance_number(p.win_share);
    out += std::to_string(p.rank) + "," + csv_field(defused(cp437_to_utf8(p.name))) + "," +
           std::to_string(p.points) + "," + std::to_string(p.max_possible) + "," +
           first_place_text(p.first_place) + "," + share + "," + estimated;
    if (chances)
      out += "," + chance_number(p.chance) + "," + chances_from_text(outlook.chances_from);
    if (outlook.has_tiebreak) out += "," + (p.tiebreak ? std::to_string(*p.tiebreak) : "");
    if (paid > 0) {
      out += "," + std::to_string(p.best_place) + "," + std::to_string(p.worst_place);
      for (size_t k = 0; k < paid; ++k)
        out += "," + chance_number(k < p.place_chances.size() ? p.place_chances[k] : 0);
      out += std::string(",") + (p.in_the_money ? "yes" : "no") + "," +
             chance_number(p.money_chance) + "," + money_text(p.expected_payout) + "," +
             (p.places_settled ? "yes" : "no");
    }
    out += "\r\n";
  }
  return out;
}

namespace {

nlohmann::json optional_json(std::optional<int> value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json player_json(const PlayerOutlook& p, const RegionNames& names, bool chances,
                           bool tiebreak, bool prizes) {
  nlohmann::json scenario = nlohmann::json::array();
  for (const ScenarioPick& s : p.scenario)
    scenario.push_back({{"place", place_json(s.place)},
                        {"label", cp437_to_utf8(game_label(*game_at(s.place), names))},
                        {"round", s.round},
                        {"winner", cp437_to_utf8(s.winner)}});
  nlohmann::json needs = nlohmann::json::array();
  for (const ScenarioPick& s : p.needs)
    needs.push_back({{"place", place_json(s.place)},
                     {"game", cp437_to_utf8(game_label(*game_at(s.place), names))},
                     {"winner", cp437_to_utf8(s.winner)}});
  nlohmann::json player = {{"rank", p.rank},
                           {"name", cp437_to_utf8(p.name)},
                           {"points", p.points},
                           {"max_possible", p.max_possible},
                           {"first_place", first_place_text(p.first_place)},
                           {"win_share", p.win_share},
                           {"scenario", scenario},
                           {"needs", needs}};
  if (chances) player["chance"] = p.chance;
  if (tiebreak) player["tiebreak"] = optional_json(p.tiebreak);
  if (prizes) {
    player["best_place"] = p.best_place;
    player["worst_place"] = p.worst_place;
    player["places_settled"] = p.places_settled;
    player["place_chances"] = p.place_chances;
    player["in_the_money"] = p.in_the_money;
    player["money_chance"] = p.money_chance;
    player["expected_payout"] = p.expected_payout;
  }
  return player;
}

nlohmann::json next_game_json(const NextGame& g, const RegionNames& names, bool chances,
                              bool prizes) {
  nlohmann::json players = nlohmann::json::array();
  for (const RootingInterest& r : g.players) {
    nlohmann::json if_wins = nlohmann::json::object();
    for (int k = 0; k < 2; ++k) {
      nlohmann::json& side = if_wins[cp437_to_utf8(g.teams[size_t(k)])];
      side = {{"first_place", first_place_text(r.if_wins[size_t(k)])},
              {"win_share", r.win_share_if[size_t(k)]}};
      if (chances) side["chance"] = r.chance_if[size_t(k)];
    }
    nlohmann::json player = {{"name", cp437_to_utf8(r.name)}, {"if", if_wins}};
    if (chances) player["chance"] = r.chance;
    players.push_back(player);
  }
  nlohmann::json game = {{"place", place_json(g.place)},
                         {"label", cp437_to_utf8(game_label(*game_at(g.place), names))},
                         {"round", g.round},
                         {"teams", {cp437_to_utf8(g.teams[0]), cp437_to_utf8(g.teams[1])}},
                         {"players", players}};
  if (!prizes) return game;
  nlohmann::json money = nlohmann::json::array();
  for (const MoneyInterest& m : g.money) {
    nlohmann::json if_wins = nlohmann::json::object();
    for (size_t k = 0; k < 2; ++k)
      if_wins[cp437_to_utf8(g.teams[k])] = m.chance_if[k];
    money.push_back({{"name", cp437_to_utf8(m.name)}, {"chance", m.chance}, {"if", if_wins}});
  }
  game["money"] = money;
  return game;
}

// A member of the document's top object that is an array, written element by element as
// dump(2) would indent it there.
template <typename Item, typename ToJson>
void write_json_array(std::ostream& out, const std::vector<Item>& items, ToJson to_json) {
  if (items.empty()) {
    out << "[]";
    return;
  }
  out << "[\n";
  for (size_t i = 0; i < items.size(); ++i) {
    std::string text = to_json(items[i]).dump(2);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 5))
      text.replace(at, 1, "\n    ");
    out << "    " << text << (i + 1 < items.size() ? ",\n" : "\n");
  }
  out << "  ]";
}

}  // namespace

// The document as dump(2) writes it (its keys in their order), made one player and one next
// game at a time, so that what it holds does not grow with the pool.
void write_standings_json(std::ostream& out, const PoolOutlook& outlook, const RegionNames& names) {
  const bool chances = shows_chances(outlook);
  out << "{\n";
  if (chances)
    out << "  \"chances_exact\": " << nlohmann::json(outlook.win_share_exact).dump()
        << ",\n  \"chances_from\": "
        << nlohmann::json(chances_from_text(outlook.chances_from)).dump() << ",\n";
  if (outlook.has_tiebreak)
    out << "  \"final_total\": " << optional_json(outlook.final_total).dump() << ",\n";
  out << "  \"next_games\": ";
  write_json_array(out, outlook.next_games, [&](const NextGame& g) {
    return next_game_json(g, names, chances, outlook.prizes.has_value());
  });
  out << ",\n  \"outcomes\": " << nlohmann::json(outlook.outcomes).dump() << ",\n  \"players\": ";
  write_json_array(out, outlook.players, [&](const PlayerOutlook& p) {
    return player_json(p, names, chances, outlook.has_tiebreak, outlook.prizes.has_value());
  });
  if (outlook.prizes) {
    const nlohmann::json prizes = {
        {"shares", outlook.prizes->shares},
        {"fee",
         outlook.prizes->fee ? nlohmann::json(*outlook.prizes->fee) : nlohmann::json(nullptr)},
        {"payouts", outlook.payouts}};
    std::string text = prizes.dump(2);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
      text.replace(at, 1, "\n  ");
    out << ",\n  \"prizes\": " << text;
  }
  if (outlook.has_tiebreak) {
    const TiebreakTies ties = tiebreak_ties(outlook);
    auto names_json = [](const std::vector<std::string>& list) {
      nlohmann::json array = nlohmann::json::array();
      for (const std::string& name : list)
        array.push_back(cp437_to_utf8(name));
      return array.dump();
    };
    out << ",\n  \"tiebreak_level\": " << names_json(ties.level)
        << ",\n  \"tiebreak_only_level\": " << names_json(ties.only_level);
  }
  out << ",\n  \"undecided_games\": " << nlohmann::json(outlook.undecided_games).dump()
      << ",\n  \"version\": " << nlohmann::json(kStandingsLayoutVersion).dump()
      << ",\n  \"win_share_exact\": " << nlohmann::json(outlook.win_share_exact).dump()
      << ",\n  \"win_share_outcomes\": "
      << nlohmann::json(outlook.win_share_exact ? outlook.outcomes : kShareSamples).dump()
      << "\n}\n";
}

std::string standings_json(const PoolOutlook& outlook, const RegionNames& names) {
  std::ostringstream out;
  write_standings_json(out, outlook, names);
  return out.str();
}

std::string chances_note(const PoolOutlook& outlook) {
  std::string note =
      outlook.chances_from == ChancesFrom::kRatings
          ? "Chances from the teams' ratings (a game's margin is the difference of the two, "
            "give or take 11 points)"
          : "Chances from the seeds (a seed i beats a seed j j/(i+j) of the time)";
  return note + (outlook.win_share_exact ? ", weighed over every outcome." : ", estimated.");
}

NextGame rooting_view(const PoolOutlook& outlook, const NextGame& game) {
  NextGame view = game;
  if (!shows_chances(outlook)) return view;
  for (RootingInterest& r : view.players) {
    r.win_share = r.chance;
    r.win_share_if = r.chance_if;
  }
  return view;
}

std::string chance_number(double chance) {
  char text[32];
  std::snprintf(text, sizeof text, chance > 0 && chance < 1e-6 ? "%.3g" : "%.6f", chance);
  return text;
}

std::string share_text(double share, FirstPlace first_place) {
  if (first_place != FirstPlace::kNo && share < 0.0005) return "< 0.1%";
  return percent(share);
}

std::vector<size_t> biggest_moves(const NextGame& game, size_t limit) {
  std::vector<std::pair<double, size_t>> moves;
  for (size_t i = 0; i < game.players.size(); ++i) {
    const RootingInterest& r = game.players[i];
    const double move = std::abs(r.win_share_if[0] - r.win_share_if[1]);
    if (move > 1e-12 || r.if_wins[0] != r.if_wins[1]) moves.emplace_back(move, i);
  }
  return largest_first(std::move(moves), limit);
}

std::string share_move_text(const NextGame& game, const RootingInterest& who) {
  FirstPlace now = std::max(who.if_wins[0], who.if_wins[1]);
  std::string text = share_text(who.win_share, now) + " \u2192 ";
  for (size_t k = 0; k < 2; ++k) {
    if (k == 1) text += ", ";
    const FirstPlace f = who.if_wins[k];
    text += (f == FirstPlace::kNo ? std::string("out") : share_text(who.win_share_if[k], f)) +
            " if " + cp437_to_utf8(game.teams[k]);
  }
  return text;
}

std::string needs_text(std::vector<ScenarioPick> needs, const RegionNames& names,
                       const std::vector<NextGame>& next_games) {
  // In tournament order: the earliest round first, within it the form's order.
  auto earlier = [](const ScenarioPick& a, const ScenarioPick& b) {
    const Game &ga = *game_at(a.place), &gb = *game_at(b.place);
    return std::make_pair(ga.round, ga.index) < std::make_pair(gb.round, gb.index);
  };
  std::stable_sort(needs.begin(), needs.end(), earlier);
  // A team's wins are said once: by the furthest of them.
  std::vector<std::pair<ScenarioPick, size_t>> furthest;  // and how many wins it stands for
  for (const ScenarioPick& need : needs) {
    auto same = std::find_if(furthest.begin(), furthest.end(),
                             [&](const auto& f) { return f.first.winner == need.winner; });
    if (same == furthest.end()) {
      furthest.push_back({need, 1});
    } else {
      same->first = need;
      ++same->second;
    }
  }
  std::string text;
  for (const auto& [furthest_need, wins] : furthest) {
    // The lambda below takes the need: clang 14 cannot capture a structured binding.
    const ScenarioPick& need = furthest_need;
    const Game& g = *game_at(need.place);
    const std::string region = cp437_to_utf8(region_name(names, g.place.region));
    std::string words = cp437_to_utf8(need.winner);
    const auto next = std::find_if(next_games.begin(), next_games.end(),
                                   [&](const NextGame& n) { return n.place == need.place; });
    if (wins == 1 && next != next_games.end()) {
      static const char* const kGameNames[7] = {"",
                                                "first round",
                                                "second round",
                                                "regional semi-final",
                                                "regional final",
                                                "national semi-final",
                                                "final"};
      const std::string& other = next->teams[0] == need.winner ? next->teams[1] : next->teams[0];
      words += " to beat " + cp437_to_utf8(other) + " (" +
               (g.round <= 4 ? region + ", " : std::string()) + kGameNames[g.round] + ")";
    } else if (g.round == 6) {
      words += " to win the final";
    } else {
      static const char* const kReached[6] = {"",
                                              "the second round",
                                              "the regional semi-finals",
                                              "the regional final",
                                              "the final four",
                                              "the final"};
      words += std::string(" to reach ") + kReached[g.round];
      if (g.round == 2 || g.round == 3) words += " in " + region;
    }
    text += (text.empty() ? "" : ", ") + words;
  }
  return text;
}

}  // namespace brackivo
