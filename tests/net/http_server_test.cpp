// The server on a socket of 127.0.0.1: the headers every answer carries, hostile requests
// (each answered or dropped without harm, the server answering on afterwards), the limits on
// connections, and the log. Every loop is bounded in count and every wait in time.
#include "net/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <future>
#include <regex>
#include <thread>
#include <vector>

#include "net/secrets.h"
#include "net_fixture.h"

namespace brackivo {
namespace {

using testing::SiteTest;

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(uint16_t(port));
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Everything the server sends until it closes the connection, waiting at most `seconds`;
// `closed` says whether the server closed it (rather than the wait running out).
std::string read_all(int fd, int seconds = 5, bool* closed = nullptr) {
  std::string got;
  if (closed) *closed = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) break;
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      if (closed) *closed = true;
      break;
    }
    got.append(buffer, size_t(n));
  }
  return got;
}

std::string talk(int port, const std::string& raw, bool* closed = nullptr) {
  const int fd = connect_to(port);
  if (fd < 0) return "";
  ::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL);
  std::string got = read_all(fd, 5, closed);
  ::close(fd);
  return got;
}

int status_of(const std::string& response) {
  if (response.rfind("HTTP/1.", 0) != 0 || response.size() < 12) return 0;
  return std::stoi(response.substr(9, 3));
}

std::string body_of(const std::string& response) {
  const size_t at = response.find("\r\n\r\n");
  return at == std::string::npos ? "" : response.substr(at + 4);
}

std::string gunzip(const std::string& bytes) {
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  std::string out(bytes.size() * 20 + 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

class HttpServerTest : public SiteTest {
 protected:
  void serve(SiteOptions site_options, ServerLimits limits = {}) {
    site_ = std::make_unique<Site>(site_options);
    server_ = std::make_unique<HttpServer>(*site_, limits);
    ListenOptions where;
    where.port = 0;
    ASSERT_EQ(server_->start(where), "");
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  std::string get(const std::string& path, const std::string& headers = "") {
    return talk(port_, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                           "Connection: close\r\n\r\n");
  }
  // The status of GET / once the server takes this address again: connections just closed
  // may still count for a moment against the address's share.
  int status_once_free() {
    int status = 0;
    for (int i = 0; i < 30 && status != 200; ++i) {
      status = status_of(get("/"));
      if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return status;
  }
  ~HttpServerTest() override {
    if (server_) server_->stop();
  }
  std::unique_ptr<Site> site_;
  std::unique_ptr<HttpServer> server_;
  int port_ = 0;
};

TEST_F(HttpServerTest, EveryAnswerCarriesTheSecurityHeaders) {
  serve(options());
  for (const std::string& raw :
       {std::string("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
        std::string("GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
        std::string("DELETE / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
        "GET /join/" + testing::kTestCode + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"}) {
    const std::string response = talk(port_, raw);
    EXPECT_NE(status_of(response), 0) << raw;
    for (const char* header :
         {"Content-Security-Policy: default-src 'none'", "X-Content-Type-Options: nosniff",
          "Referrer-Policy: no-referrer", "frame-ancestors 'none'", "X-Frame-Options: DENY"})
      EXPECT_NE(response.find(header), std::string::npos) << raw << " lacks " << header;
  }
}

TEST_F(HttpServerTest, HostileRequestsAreAnsweredWithoutHarm) {
  // A request that never finishes (no request line, a TLS greeting) is closed once idle: a
  // second here, so that the server's own closing is what ends it, not the test's wait.
  ServerLimits limits;
  limits.idle_seconds = 1;
  serve(options(), limits);
  const std::string before = testing::read_file_bytes(kResultsFile);
  struct Case {
    const char* what;
    std::string raw;
    int status;  // 0: the connection is dropped with no answer, or any error status
  };
  const std::string big_header = "X-Filler: " + std::string(9000, 'a') + "\r\n";
  std::string chunked_body;
  for (int i = 0; i < 20; ++i)
    chunked_body += "1000\r\n" + std::string(4096, 'a') + "\r\n";
  chunked_body += "0\r\n\r\n";
  const Case cases[] = {
      {"a body over 64 KiB",
       "POST /entry HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 70000\r\nConnection: close\r\n\r\n" +
           std::string(70000, 'a'),
       413},
      {"a chunked body over 64 KiB",
       "POST /entry HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
           chunked_body,
       0},
      {"headers over 8 KiB",
       "GET / HTTP/1.1\r\nHost: x\r\n" + big_header + "Connection: close\r\n\r\n", 431},
      {"a method of no use", "BREW / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405},
      {"a path with ..",
       "GET /p/../../PIKRAPLY.DAT HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404},
      {"an escaped path with ..",
       "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404},
      {"a data file's name", "GET /PIKRATMS.DAT HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       404},
      {"no token",
       "POST /entry HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 13\r\nConnection: close\r\n\r\nsave=1&g0=Tea",
       403},
      {"a wrong origin",
       "POST /join/" + testing::kTestCode +
           " HTTP/1.1\r\nHost: x\r\nOrigin: http://evil.example\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: 8\r\nConnection: close\r\n\r\n"
           "name=Eve",
       403},
      {"a body that is no form",
       "POST /entry HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
       "Content-Length: 2\r\nConnection: close\r\n\r\n{}",
       403},
      {"bad UTF-8 in the path",
       "GET /p/\xC3\x28\xFF HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404},
      {"no request at all", "\r\n\r\n\r\n", 0},
      {"garbage", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), 0},
      {"a request line without a version", "GET /\r\n\r\n", 0},
  };
  // All at once, as an attacker would send them; each is answered or closed by the server.
  struct Heard {
    std::string response;
    bool closed = false;
  };
  std::vector<std::future<Heard>> heard;
  for (const Case& c : cases)
    heard.push_back(std::async(std::launch::async, [&c, port = port_] {
      Heard h;
      h.response = talk(port, c.raw, &h.closed);
      return h;
    }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Heard h = heard[i].get();
    EXPECT_TRUE(h.closed) << c.what << ": still open";
    if (c.status)
      EXPECT_EQ(status_of(h.response), c.status) << c.what << "\n" << h.response.substr(0, 200);
    else
      EXPECT_TRUE(status_of(h.response) == 0 || status_of(h.response) >= 400) << c.what;
  }
  EXPECT_EQ(status_of(get("/")), 200);
  EXPECT_EQ(testing::read_file_bytes(kResultsFile), before);
  EXPECT_FALSE(std::filesystem::exists(pool_path(kPlayersFile)));
}

TEST_F(HttpServerTest, OneAddressHoldsAtMostItsShareOfConnectionsAndIdleOnesAreClosed) {
  ServerLimits limits;
  limits.per_address = 5;
  limits.idle_seconds = 1;
  serve(options(), limits);
  ::testing::internal::CaptureStderr();
  std::vector<int> held;
  for (int i = 0; i < 8; ++i)
    held.push_back(connect_to(port_));
  // Those beyond the share are closed at once; the others are closed once idle for a second.
  int closed_soon = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int fd : held) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) {
      char byte;
      if (::recv(fd, &byte, 1, 0) <= 0) ++closed_soon;
    }
  }
  EXPECT_EQ(closed_soon, 3);
  int closed_idle = 0;
  for (int fd : held) {
    if (read_all(fd, 5).empty()) ++closed_idle;
    ::close(fd);
  }
  EXPECT_EQ(closed_idle, 8);
  // A slow sender that never finishes its headers is closed too.
  const int slow = connect_to(port_);
  ::send(slow, "GET / HTTP/1.1\r\nHost:", 21, MSG_NOSIGNAL);
  const auto started = std::chrono::steady_clock::now();
  read_all(slow, 5);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  ::close(slow);
  EXPECT_EQ(status_once_free(), 200);
  // The library said so in the server's log: once in its window, then how many it left out.
  server_->stop();
  const std::string log = ::testing::internal::GetCapturedStderr();
  const size_t first = log.find(
      "brackivo serve: libmicrohttpd: Server reached connection limit. Closing inbound "
      "connection.\n");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_TRUE(std::regex_search(
      log.substr(first == std::string::npos ? 0 : first),
      std::regex("\nbrackivo serve: libmicrohttpd: [0-9]+ more messages? in 10 s left out\n")))
      << log;
  size_t library_lines = 0;
  for (size_t at = log.find("libmicrohttpd: "); at != std::string::npos;
       at = log.find("libmicrohttpd: ", at + 1))
    ++library_lines;
  EXPECT_EQ(library_lines, 2u) << log;
}

TEST_F(HttpServerTest, TenThousandConnectionAttemptsLeaveItAnswering) {
  serve(options());
  int made = 0;
  for (int i = 0; i < 10000; ++i) {
    const int fd = connect_to(port_);
    if (fd >= 0) {
      ++made;
      ::close(fd);
    }
  }
  EXPECT_GT(made, 0);
  EXPECT_EQ(status_once_free(), 200);
}

TEST_F(HttpServerTest, TheStandingsGoOutGzippedWithAnETagAndTheLogCutsTheSecrets) {
  {
    Site open(options(std::time(nullptr) + 3600));
    ASSERT_EQ(save(open, join(open, "Ann"), testing::whole_bracket()).status, 200);
  }
  serve(options(std::time(nullptr) - 1));
  ::testing::internal::CaptureStderr();
  const std::string plain = get("/join/" + testing::kTestCode);
  const std::string zipped = get("/join/" + testing::kTestCode, "Accept-Encoding: gzip\r\n");
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status_of(plain), 200);
  ASSERT_EQ(status_of(zipped), 200);
  EXPECT_NE(zipped.find("Content-Encoding: gzip"), std::string::npos);
  EXPECT_EQ(gunzip(body_of(zipped)), body_of(plain));
  EXPECT_NE(body_of(plain).find("Ann"), std::string::npos);
  const size_t at = plain.find("ETag: ");
  ASSERT_NE(at, std::string::npos);
  const std::string etag = plain.substr(at + 6, plain.find("\r\n", at) - at - 6);
  EXPECT_EQ(status_of(get("/join/" + testing::kTestCode, "If-None-Match: " + etag + "\r\n")), 304);

  EXPECT_EQ(log.find(testing::kTestCode), std::string::npos) << log;
  EXPECT_NE(log.find("\"GET /join/... HTTP/1.1\" 200 "), std::string::npos) << log;
}

}  // namespace
}  // namespace brackivo
