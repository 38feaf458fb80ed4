// The server's own decoding of what a request brings: the path into a route and into what the
// log shows, a form's fields into picks (and those made consistent with a field), the
// listening address and the deadline. None may crash, and what they give holds its promises.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/game_table.h"
#include "net/deadline.h"
#include "net/entry_picks.h"
#include "net/http_server.h"
#include "net/routes.h"

namespace {

brackivo::BracketSlots fuzz_field() {
  brackivo::BracketSlots field;
  for (size_t i = 0; i < field.team.size(); ++i)
    field.team[i] = "T" + std::to_string(i);
  return field;
}

void check(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brackivo;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Route route = parse_route(input);
  if (route.kind == RouteKind::kJoin || route.kind == RouteKind::kPrivateLink)
    check(secret_shaped(route.secret));
  const std::string logged = loggable_path(input);
  check(logged.size() <= 80 * 4 + 3);
  for (unsigned char c : logged)
    check(c > 0x20 && c < 0x7f && c != '"');
  if (route.kind == RouteKind::kJoin || route.kind == RouteKind::kPrivateLink)
    check(logged.find(route.secret) == std::string::npos);

  // The input as form fields, one a line: NAME=VALUE.
  FormFields form;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    const size_t equals = line.find('=');
    form[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    start = end + 1;
  }
  static const BracketSlots field = fuzz_field();
  const Picks picks = consistent_picks(field, picks_from_form(form, Picks(size_t(kGames))));
  check(picks.size() == size_t(kGames));
  for (const Game& game : games()) {
    const std::string& pick = picks[size_t(game.index)];
    if (pick.empty()) continue;
    const auto teams = teams_of(field, picks, game.index);
    check(pick == teams[0] || pick == teams[1]);
  }
  check(missing_picks(picks) >= 0 && missing_picks(picks) <= kGames);

  std::string address;
  int port = -1;
  if (split_listen_address(input, address, port))
    check(port >= 0 && port <= 65535 && !address.empty());
  (void)parse_deadline(input);
  return 0;
}
