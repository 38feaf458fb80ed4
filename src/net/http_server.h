#pragma once
// The HTTP side of the server, on libmicrohttpd: the limits on connections, their idle time,
// their headers and bodies, the security headers every answer carries, gzip for the
// standings, and one common-log-format line a request on standard error with its secrets cut;
// the library's own messages go there too, tidied and rate-limited (net/library_log.h).
// What is answered is the Site's.

#include <memory>
#include <string>

#include "net/site.h"

namespace brackivo {

struct ServerLimits {
  unsigned connections = 200;
  unsigned per_address = 20;
  unsigned idle_seconds = 10;
  size_t body_bytes = 64 * 1024;
  size_t header_bytes = 8 * 1024;
  unsigned threads = 4;
};

struct ListenOptions {
  std::string address = "127.0.0.1";
  int port = 8080;
  std::string tls_cert, tls_key;  // PEM text; both or neither
};

class HttpServer {
 public:
  HttpServer(Site& site, ServerLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  // Listens and serves on the library's own threads; "" or why it cannot.
  std::string start(const ListenOptions& listen);
  // The port listened on (the one chosen when 0 was asked for).
  int port() const;
  // Stops taking connections and returns once every request in flight is answered.
  void stop();
  // Writes the count of the library's messages left out of the log once their window is
  // over; the server's loop calls it every second.
  void flush_log();
  // The number of requests answered, for the tests.
  unsigned long answered() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// "ADDR:PORT" or "[ADDR]:PORT" into its parts; false when it is neither.
bool split_listen_address(const std::string& text, std::string& address, int& port);

}  // namespace brackivo
