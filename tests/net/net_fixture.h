#pragma once
// A pool folder with a whole field, a Site on it, and requests as a browser of the pool's own
// pages sends them.

#include <gtest/gtest.h>

#include <string>

#include "model/game_table.h"
#include "net/entry_picks.h"
#include "net/site.h"
#include "store/data_files.h"
#include "support/test_pc.h"

namespace brackivo::testing {

// A field of 64 teams "Team 1" .. "Team 64".
inline BracketSlots test_field() {
  BracketSlots field;
  for (size_t i = 0; i < field.team.size(); ++i)
    field.team[i] = "Team " + std::to_string(i + 1);
  return field;
}

inline void write_test_field() {
  BracketSlots field = test_field();
  ASSERT_TRUE(save_results(field));
}

// A whole bracket: in every game the team from the first feeder (in round 1 the first team),
// or, with `flip`, the second team of the game `flip`.
inline Picks whole_bracket(int flip = -1) {
  const BracketSlots field = test_field();
  Picks picks(static_cast<size_t>(kGames));
  for (int round = 1; round <= kRounds; ++round)
    for (const Game& game : games())
      if (game.round == round) {
        auto teams = teams_of(field, picks, game.index);
        picks[size_t(game.index)] = teams[game.index == flip ? 1 : 0];
      }
  return picks;
}

inline const std::string kTestCode = "0123456789abcdef0123456789abcdef";

class SiteTest : public ::testing::Test {
 protected:
  SiteTest() { write_test_field(); }

  SiteOptions options(std::optional<std::time_t> closes = std::nullopt) {
    SiteOptions o;
    o.join_code = kTestCode;
    o.closes = closes;
    o.closes_text = closes ? "2027-03-20 12:00" : "";
    return o;
  }

  static SiteRequest get(const std::string& path) {
    SiteRequest request;
    request.method = "GET";
    request.path = path;
    request.host = "127.0.0.1:8080";
    request.peer = "127.0.0.1";
    return request;
  }
  static SiteRequest post(const std::string& path, FormFields form) {
    SiteRequest request = get(path);
    request.method = "POST";
    request.origin = "http://127.0.0.1:8080";
    request.fetch_site = "same-origin";
    request.form = std::move(form);
    return request;
  }

  // The cookie a response sets, name=value.
  static std::string set_cookie(const SiteResponse& response, const std::string& name) {
    for (const auto& [header, value] : response.headers)
      if (header == "Set-Cookie" && value.rfind(name + "=", 0) == 0)
        return value.substr(name.size() + 1, value.find(';') - name.size() - 1);
    return "";
  }
  static std::string header(const SiteResponse& response, const std::string& name) {
    for (const auto& [h, value] : response.headers)
      if (h == name) return value;
    return "";
  }
  // The value of the page's hidden form token.
  static std::string form_token(const std::string& html) {
    const std::string mark = "name=\"t\" value=\"";
    const size_t at = html.find(mark);
    if (at == std::string::npos) return "";
    return html.substr(at + mark.size(), 64);
  }

  struct Player {
    std::string secret;
    std::string token;
  };
  // Joins as a browser does: the join page, then its form. Fails the test unless it worked.
  Player join(Site& site, const std::string& name) {
    SiteResponse page = site.handle(get("/join/" + kTestCode));
    EXPECT_EQ(page.status, 200);
    SiteRequest form = post("/join/" + kTestCode, {{"t", form_token(page.body)}, {"name", name}});
    form.cookies[kVisitCookie] = set_cookie(page, kVisitCookie);
    SiteResponse joined = site.handle(form);
    EXPECT_EQ(joined.status, 303) << joined.body;
    Player player;
    player.secret = set_cookie(joined, kPlayerCookie);
    SiteResponse entry = site.handle(get("/p/" + player.secret));
    EXPECT_EQ(entry.status, 200);
    player.token = form_token(entry.body);
    return player;
  }
  SiteResponse save(Site& site, const Player& player, const Picks& picks,
                    const FormFields& more = {}) {
    FormFields form = more;
    form["t"] = player.token;
    form["save"] = "1";
    for (int g = 0; g < kGames; ++g)
      form[pick_field(g)] = picks[size_t(g)];
    SiteRequest request = post("/entry", form);
    request.cookies[kPlayerCookie] = player.secret;
    return site.handle(request);
  }

  TempFolder folder_;
};

}  // namespace brackivo::testing
