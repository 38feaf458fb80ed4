#pragma once
// The server's addresses, decoded from a request's path (already percent-decoded by the HTTP
// library) without touching the file system: nothing else is served.
//   /               what the server is (nothing of the pool)
//   /join/CODE      the join page before entries close, the standings after
//   /p/SECRET       a player's private link
//   /entry          the player's entry page and form (the player by cookie)
//   /standings      the standings after entries close (the player by cookie)
// CODE and SECRET are 32 lowercase hexadecimal digits.

#include <string>
#include <string_view>

namespace brackivo {

enum class RouteKind { kHome, kJoin, kPrivateLink, kEntry, kStandings, kUnknown };

struct Route {
  RouteKind kind = RouteKind::kUnknown;
  std::string secret;  // the code or the secret of /join and /p
};

Route parse_route(std::string_view path);
// True for 32 lowercase hexadecimal digits, as every secret of the server is.
bool secret_shaped(std::string_view text);
// The path as the log may show it: the secret of /join and /p cut to "…", anything that is no
// route cut short, bytes outside printable ASCII as \xHH.
std::string loggable_path(std::string_view path);

}  // namespace brackivo
