#include "app/standings_formats.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/csv.h"
#include "core/outlook_share.h"
#include "core/tournament.h"
#include "platform/cp437.h"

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
  if (g.round == 5) {
    if (!names.on_file()) return "semi-final " + std::to_string(g.place.column);
    return "semi-final " + game_label(*game_at(g.place), names).substr(5);
  }
  if (g.round == 6) return "final";
  return region_name(names, g.place.region) + " round " + std::to_string(g.round);
}

// "Label: name, name, ..." wrapped to 80 columns, continuation lines indented.
void append_list(std::string& out, const std::string& label,
                 const std::vector<std::string>& names) {
  if (names.empty()) return;
  const size_t indent = 6;
  std::string line = "    " + cp437_to_utf8(label);
  size_t width = 4 + label.size();
  for (size_t i = 0; i < names.size(); ++i) {
    std::string item = names[i] + (i + 1 < names.size() ? "," : "");
    size_t item_width = names[i].size() + (i + 1 < names.size() ? 1 : 0);
    if (width + 1 + item_width > 80 && width > indent) {
      out += line + "\n";
      line = std::string(indent, ' ');
      width = indent;
    } else {
      line += ' ';
      ++width;
    }
    line += cp437_to_utf8(item);
    width += item_width;
  }
  out += line + "\n";
}

nlohmann::json place_json(const GamePlace& p) {
  return {p.region, p.slot, p.column};
}

}  // namespace

std::string standings_text(const PoolOutlook& outlook, const RegionNames& names) {
  std::string out;
  out += std::to_string(outlook.undecided_games) + " games undecided, " +
         std::to_string(outlook.outcomes) +
         (outlook.outcomes == 1 ? " outcome.\n" : " outcomes.\n");
  out += outlook.win_share_exact ? std::string("Win shares counted over every outcome.\n\n")
                                 : "Win shares estimated from " + std::to_string(kShareSamples) +
                                       " random outcomes.\n\n";
  out += "Rank  Name                   Points  Max  First place  Win share\n";
  for (const PlayerOutlook& p : outlook.players) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%6d %4d  %-11s %10s", p.points, p.max_possible,
                  first_place_text(p.first_place), percent(p.win_share).c_str());
    char rank[8];
    std::snprintf(rank, sizeof rank, "%4d  ", p.rank);
    out += rank + padded(p.name, 21) + " " + numbers + "\n";
  }
  if (outlook.next_games.empty()) return out;
  out += "\nNext games: who to root for\n";
  for (const NextGame& g : outlook.next_games) {
    out += "\n  " + cp437_to_utf8(game_name(g, names)) + ": " + cp437_to_utf8(g.teams[0]) + " v " +
           cp437_to_utf8(g.teams[1]) + "\n";
    std::vector<std::string> root[2], either;
    for (const RootingInterest& r : g.players) {
      int a = int(r.if_wins[0]), b = int(r.if_wins[1]);
      (a > b ? root[0] : a < b ? root[1] : either).push_back(r.name);
    }
    for (int k = 0; k < 2; ++k)
      append_list(out, "for " + g.teams[size_t(k)] + ":", root[k]);
    // Those whose chance is the same either way are only counted: in a big pool they are
    // most of it.
    if (!either.empty()) {
      const bool all = root[0].empty() && root[1].empty();
      const std::string count = std::to_string(either.size());
      out += "    the same either way for " +
             (all ? (either.size() == 1 ? "the one contender\n" : "all " + count + " contenders\n")
                  : count + (either.size() == 1 ? " other contender\n" : " other contenders\n"));
    }
  }
  return out;
}

std::string standings_csv(const PoolOutlook& outlook) {
  std::string out = "rank,name,points,max_possible,first_place,win_share\r\n";
  for (const PlayerOutlook& p : outlook.players) {
    char share[32];
    std::snprintf(share, sizeof share, "%.6f", p.win_share);
    out += std::to_string(p.rank) + "," + csv_field(defused(cp437_to_utf8(p.name))) + "," +
           std::to_string(p.points) + "," + std::to_string(p.max_possible) + "," +
           first_place_text(p.first_place) + "," + share + "\r\n";
  }
  return out;
}

std::string standings_json(const PoolOutlook& outlook, const RegionNames& names) {
  nlohmann::json j;
  j["undecided_games"] = outlook.undecided_games;
  j["outcomes"] = outlook.outcomes;
  j["win_share_exact"] = outlook.win_share_exact;
  j["win_share_outcomes"] = outlook.win_share_exact ? outlook.outcomes : kShareSamples;
  j["players"] = nlohmann::json::array();
  for (const PlayerOutlook& p : outlook.players) {
    nlohmann::json scenario = nlohmann::json::array();
    for (const ScenarioPick& s : p.scenario)
      scenario.push_back({{"place", place_json(s.place)},
                          {"round", s.round},
                          {"winner", cp437_to_utf8(s.winner)}});
    j["players"].push_back({{"rank", p.rank},
                            {"name", cp437_to_utf8(p.name)},
                            {"points", p.points},
                            {"max_possible", p.max_possible},
                            {"first_place", first_place_text(p.first_place)},
                            {"win_share", p.win_share},
                            {"scenario", scenario}});
  }
  j["next_games"] = nlohmann::json::array();
  for (const NextGame& g : outlook.next_games) {
    nlohmann::json players = nlohmann::json::array();
    for (const RootingInterest& r : g.players) {
      nlohmann::json if_wins = nlohmann::json::object();
      for (int k = 0; k < 2; ++k)
        if_wins[cp437_to_utf8(g.teams[size_t(k)])] = first_place_text(r.if_wins[size_t(k)]);
      players.push_back({{"name", cp437_to_utf8(r.name)}, {"if", if_wins}});
    }
    nlohmann::json game = {{"place", place_json(g.place)},
                           {"round", g.round},
                           {"teams", {cp437_to_utf8(g.teams[0]), cp437_to_utf8(g.teams[1])}},
                           {"players", players}};
    if (names.on_file()) game["label"] = cp437_to_utf8(game_label(*game_at(g.place), names));
    j["next_games"].push_back(game);
  }
  return j.dump(2) + "\n";
}

}  // namespace brackivo
