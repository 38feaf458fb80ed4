#pragma once
// A plain HTTP/1.1 client for the server's end-to-end tests and its benchmark: one exchange a
// connection on 127.0.0.1, and a player who joins and saves a whole bracket as a browser
// would (the first team of every game). Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>

namespace brackivo::e2e {

// A port of 127.0.0.1 that nothing listens on just now.
inline int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
  socklen_t size = sizeof where;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size);
  ::close(fd);
  return ntohs(where.sin_port);
}

// The whole answer to the request (sent with Connection: close), or what came in 20 s.
inline std::string http(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(uint16_t(port));
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string got;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, size_t(n));
    }
  }
  ::close(fd);
  return got;
}

inline std::string form_encoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The text of an attribute's value as the page escaped it.
inline std::string html_unescaped(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities)
      if (text.compare(i, std::strlen(entity), entity) == 0) {
        out += c;
        i += std::strlen(entity);
        replaced = true;
        break;
      }
    if (!replaced) out += text[i++];
  }
  return out;
}

inline std::string post_form(int port, const std::string& path, const std::string& cookie,
                             const std::string& body) {
  return http(port, "POST " + path + " HTTP/1.1\r\nHost: x\r\nCookie: " + cookie +
                        "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

// Joins with the pool's join code; the private link's secret, or "" with the answer in `why`.
inline std::string join_pool_as(int port, const std::string& code, const std::string& name,
                                std::string* why = nullptr) {
  const std::string page =
      http(port, "GET /join/" + code + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  std::smatch visit, token, secret;
  if (!std::regex_search(page, visit, std::regex("visit=([0-9a-f]{32})")) ||
      !std::regex_search(page, token, std::regex("name=\"t\" value=\"([0-9a-f]{64})\""))) {
    if (why) *why = page;
    return "";
  }
  const std::string joined =
      post_form(port, "/join/" + code, "visit=" + std::string(visit[1]),
                "t=" + std::string(token[1]) + "&name=" + form_encoded(name));
  if (!std::regex_search(joined, secret, std::regex("Location: /p/([0-9a-f]{32})"))) {
    if (why) *why = joined;
    return "";
  }
  return secret[1];
}

// Saves a whole bracket for the player of the secret: in every game the first team offered,
// which after the first round is the winner of the game before; `more` is added to the form
// ("&tb=140"). The answer to the save.
inline std::string save_whole_bracket(int port, const std::string& secret,
                                      const std::string& more = "") {
  const std::string page =
      http(port, "GET /p/" + secret + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  std::smatch token;
  if (!std::regex_search(page, token, std::regex("name=\"t\" value=\"([0-9a-f]{64})\"")))
    return page;
  std::map<std::string, std::string> first, feeds;
  const std::regex radio("name=\"(g\\d+)\" value=\"([^\"]*)\"( data-from=\"(\\d+)\")?");
  for (std::sregex_iterator it(page.begin(), page.end(), radio), end; it != end; ++it) {
    first.emplace((*it)[1], html_unescaped((*it)[2]));
    if ((*it)[4].matched) feeds.emplace((*it)[1], "g" + std::string((*it)[4]));
  }
  // Game numbers run round by round, so one pass in order fills every later game.
  for (int pass = 0; pass < 6; ++pass)
    for (const auto& [game, from] : feeds)
      first[game] = first[from];
  std::string body = "save=1&t=" + std::string(token[1]);
  for (const auto& [game, team] : first)
    body += "&" + game + "=" + form_encoded(team);
  return post_form(port, "/entry", "player=" + secret, body + more);
}

// True when the answer is a save that is on disk.
inline bool saved(const std::string& answer) {
  return answer.find("<p class=\"notice\" role=\"status\">Saved.</p>") != std::string::npos;
}

}  // namespace brackivo::e2e
