#include "net/routes.h"

#include <cstdio>

namespace brackivo {

bool secret_shaped(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

Route parse_route(std::string_view path) {
  if (path == "/") return {RouteKind::kHome, ""};
  if (path == "/entry") return {RouteKind::kEntry, ""};
  if (path == "/standings") return {RouteKind::kStandings, ""};
  auto with_secret = [&](std::string_view prefix, RouteKind kind) -> Route {
    if (path.substr(0, prefix.size()) != prefix) return {};
    std::string_view rest = path.substr(prefix.size());
    if (!secret_shaped(rest)) return {};
    return {kind, std::string(rest)};
  };
  if (Route join = with_secret("/join/", RouteKind::kJoin); join.kind != RouteKind::kUnknown)
    return join;
  return with_secret("/p/", RouteKind::kPrivateLink);
}

std::string loggable_path(std::string_view path) {
  for (std::string_view prefix : {std::string_view("/join/"), std::string_view("/p/")})
    if (path.substr(0, prefix.size()) == prefix) return std::string(prefix) + "...";
  constexpr size_t kShown = 80;
  std::string out;
  for (size_t i = 0; i < path.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x21 || c > 0x7e || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  if (path.size() > kShown) out += "...";
  return out;
}

}  // namespace brackivo
