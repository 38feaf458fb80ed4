// The server's addresses and what of them the log shows.
#include "net/routes.h"

#include <gtest/gtest.h>

namespace brackivo {
namespace {

const std::string kSecret = "0123456789abcdef0123456789abcdef";

TEST(Routes, EachPathIsOneRouteOrNone) {
  struct Case {
    std::string path;
    RouteKind kind;
  };
  const Case cases[] = {
      {"/", RouteKind::kHome},
      {"/entry", RouteKind::kEntry},
      {"/standings", RouteKind::kStandings},
      {"/join/" + kSecret, RouteKind::kJoin},
      {"/p/" + kSecret, RouteKind::kPrivateLink},
      {"", RouteKind::kUnknown},
      {"//", RouteKind::kUnknown},
      {"/entry/", RouteKind::kUnknown},
      {"/ENTRY", RouteKind::kUnknown},
      {"/join/" + kSecret + "/", RouteKind::kUnknown},
      {"/join/" + kSecret.substr(1), RouteKind::kUnknown},
      {"/join/" + kSecret + "0", RouteKind::kUnknown},
      {"/p/0123456789ABCDEF0123456789ABCDEF", RouteKind::kUnknown},
      {"/p/../PIKRAPLY.DAT", RouteKind::kUnknown},
      {"/p/" + kSecret.substr(0, 31) + "g", RouteKind::kUnknown},
      {"/p/" + kSecret.substr(0, 31) + std::string(1, '\0'), RouteKind::kUnknown},
      {"/join/../../etc/passwd", RouteKind::kUnknown},
      {"/history/PIKRAPLY.DAT", RouteKind::kUnknown},
  };
  for (const Case& c : cases) {
    Route route = parse_route(c.path);
    EXPECT_EQ(route.kind, c.kind) << c.path;
    if (c.kind == RouteKind::kJoin || c.kind == RouteKind::kPrivateLink)
      EXPECT_EQ(route.secret, kSecret);
    else
      EXPECT_TRUE(route.secret.empty());
  }
}

TEST(Routes, TheLogShowsNoSecretAndNoControlByte) {
  struct Case {
    std::string path, logged;
  };
  const Case cases[] = {
      {"/join/" + kSecret, "/join/..."},
      {"/p/" + kSecret, "/p/..."},
      {"/p/" + kSecret.substr(0, 20), "/p/..."},
      {"/entry", "/entry"},
      {"/a b\"\x1b[2J", "/a\\x20b\\x22\\x1b[2J"},
      {"/" + std::string(100, 'x'), "/" + std::string(79, 'x') + "..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(loggable_path(c.path), c.logged) << c.path;
}

}  // namespace
}  // namespace brackivo
