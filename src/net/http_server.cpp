#include "net/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "net/library_log.h"
#include "net/routes.h"

namespace brackivo {

namespace {

// One request as it comes in.
struct Exchange {
  SiteRequest request;
  MHD_PostProcessor* post = nullptr;
  size_t body = 0;
  size_t fields = 0;
  bool too_big = false;
  bool answered = false;
  ~Exchange() {
    if (post) MHD_destroy_post_processor(post);
  }
};

// The bytes of one answer while the library sends them.
struct HeldBytes {
  std::shared_ptr<const BuiltPage> page;
  std::string body;
  static void release(void* held) { delete static_cast<HeldBytes*>(held); }
};

// A form of ours has 63 picks and a few more fields.
constexpr size_t kMostFields = 256;

std::string header(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value ? value : "";
}

std::string peer_address(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "-";
  char text[INET6_ADDRSTRLEN] = "-";
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  else if (address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  return text;
}

MHD_Result count_header(void* cls, MHD_ValueKind, const char* key, const char* value) {
  *static_cast<size_t*>(cls) += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
  return MHD_YES;
}

MHD_Result take_cookie(void* cls, MHD_ValueKind, const char* key, const char* value) {
  static_cast<SiteRequest*>(cls)->cookies[key] = value ? value : "";
  return MHD_YES;
}

MHD_Result take_field(void* cls, MHD_ValueKind, const char* key, const char*, const char*,
                      const char*, const char* data, uint64_t off, size_t size) {
  auto* exchange = static_cast<Exchange*>(cls);
  if (off == 0 && ++exchange->fields > kMostFields) {
    exchange->request.form_ok = false;
    return MHD_NO;
  }
  std::string& value = exchange->request.form[key];
  if (off == 0) value.clear();
  value.append(data, size);
  return MHD_YES;
}

void log_line(const std::string& peer, const char* method, const char* url, const char* version,
              int status, size_t bytes) {
  char when[64];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%d/%b/%Y:%H:%M:%S %z", &local);
  std::string method_text = loggable_path(method ? method : "-");
  std::fprintf(stderr, "%s - - [%s] \"%s %s %s\" %d %zu\n", peer.c_str(), when, method_text.c_str(),
               loggable_path(url ? url : "").c_str(),
               version ? loggable_path(version).c_str() : "-", status, bytes);
}

void write_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

struct HttpServer::Impl {
  Site& site;
  ServerLimits limits;
  MHD_Daemon* daemon = nullptr;
  std::atomic<unsigned long> answered{0};
  std::string cert, key;
  LibraryLog library_log;

  Impl(Site& s, ServerLimits l) : site(s), limits(l) {}

  // The library's own messages (a connection refused at a limit, ...) go to our log.
  static void on_library_message(void* cls, const char* format, va_list arguments) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    write_lines(static_cast<Impl*>(cls)->library_log.take(text, std::time(nullptr)));
  }

  MHD_Result answer(MHD_Connection* connection, Exchange& exchange, const char* url,
                    const char* method, const char* version, SiteResponse&& response) {
    // The answer's bytes are lent to the library, never copied: a cached page stays alive
    // through its share, a body of its own is moved along; either is let go once sent.
    auto* held = new HeldBytes{std::move(response.page), std::move(response.body)};
    const std::string* bytes = &held->body;
    if (held->page) bytes = response.gzip ? &held->page->gzip : &held->page->html;
    MHD_Response* reply = MHD_create_response_from_buffer_with_free_callback_cls(
        bytes->size(), const_cast<char*>(bytes->data()), &HeldBytes::release, held);
    if (!reply) {
      delete held;
      return MHD_NO;
    }
    const size_t sent = std::strcmp(method, "HEAD") == 0 ? 0 : bytes->size();
    if (response.status != 304)
      MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE, response.content_type.c_str());
    if (!response.policy.empty())
      MHD_add_response_header(reply, "Content-Security-Policy", response.policy.c_str());
    MHD_add_response_header(reply, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(reply, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(reply, "X-Frame-Options", "DENY");
    MHD_add_response_header(reply, "Cache-Control",
                            response.cacheable ? "no-cache, private" : "no-store");
    if (response.cacheable) MHD_add_response_header(reply, "Vary", "Accept-Encoding, Cookie");
    if (response.gzip) MHD_add_response_header(reply, "Content-Encoding", "gzip");
    for (const auto& [name, value] : response.headers)
      MHD_add_response_header(reply, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, unsigned(response.status), reply);
    MHD_destroy_response(reply);
    exchange.answered = true;
    ++answered;
    log_line(exchange.request.peer, method, url, version, response.status, sent);
    return queued;
  }

  MHD_Result plain(MHD_Connection* connection, Exchange& exchange, const char* url,
                   const char* method, const char* version, int status, const char* text) {
    SiteResponse response;
    response.status = status;
    response.content_type = "text/plain; charset=utf-8";
    response.body = text;
    response.policy = "default-src 'none'; frame-ancestors 'none'";
    return answer(connection, exchange, url, method, version, std::move(response));
  }

  static MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url,
                               const char* method, const char* version, const char* upload_data,
                               size_t* upload_data_size, void** context) {
    Impl& self = *static_cast<Impl*>(cls);
    auto* exchange = static_cast<Exchange*>(*context);
    if (!exchange) {
      exchange = new Exchange;
      *context = exchange;
      SiteRequest& request = exchange->request;
      request.method = method;
      request.path = url;
      request.peer = peer_address(connection);
      request.tls = !self.cert.empty();
      size_t header_bytes = std::strlen(url);
      MHD_get_connection_values(connection, MHD_HEADER_KIND, count_header, &header_bytes);
      if (header_bytes > self.limits.header_bytes)
        return self.plain(connection, *exchange, url, method, version, 431,
                          "Request headers too large\n");
      request.host = header(connection, "Host");
      request.origin = header(connection, "Origin");
      request.fetch_site = header(connection, "Sec-Fetch-Site");
      request.if_none_match = header(connection, "If-None-Match");
      request.accept_encoding = header(connection, "Accept-Encoding");
      MHD_get_connection_values(connection, MHD_COOKIE_KIND, take_cookie, &request);
      const std::string length = header(connection, "Content-Length");
      if (!length.empty() && (length.size() > 9 || std::stoul(length) > self.limits.body_bytes))
        return self.plain(connection, *exchange, url, method, version, 413,
                          "Request body too large\n");
      if (std::strcmp(method, "POST") == 0) {
        exchange->post = MHD_create_post_processor(connection, 4096, take_field, exchange);
        if (!exchange->post) request.form_ok = false;
      }
      return MHD_YES;
    }
    if (*upload_data_size != 0) {
      exchange->body += *upload_data_size;
      if (exchange->body > self.limits.body_bytes) {
        exchange->too_big = true;
      } else if (exchange->post && exchange->request.form_ok) {
        if (MHD_post_process(exchange->post, upload_data, *upload_data_size) != MHD_YES)
          exchange->request.form_ok = false;
      }
      *upload_data_size = 0;
      // A body without a length that runs past the limit: the connection is closed on it
      // rather than read to its end.
      if (exchange->too_big) {
        log_line(exchange->request.peer, method, url, version, 413, 0);
        return MHD_NO;
      }
      return MHD_YES;
    }
    if (exchange->answered) return MHD_YES;
    if (exchange->too_big)
      return self.plain(connection, *exchange, url, method, version, 413,
                        "Request body too large\n");
    SiteResponse response = self.site.handle(exchange->request);
    return self.answer(connection, *exchange, url, method, version, std::move(response));
  }

  static void on_completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*context);
    *context = nullptr;
  }
};

HttpServer::HttpServer(Site& site, ServerLimits limits)
    : impl_(std::make_unique<Impl>(site, limits)) {}

HttpServer::~HttpServer() {
  stop();
}

bool split_listen_address(const std::string& text, std::string& address, int& port) {
  std::string host, digits;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return false;
    host = text.substr(1, close - 1);
    digits = text.substr(close + 2);
  } else {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || text.find(':') != colon) return false;
    host = text.substr(0, colon);
    digits = text.substr(colon + 1);
  }
  if (host.empty() || digits.empty() || digits.size() > 5) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  port = std::stoi(digits);
  if (port > 65535) return false;
  address = host;
  return true;
}

std::string HttpServer::start(const ListenOptions& listen) {
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(listen.port);
  if (getaddrinfo(listen.address.c_str(), service.c_str(), &hints, &found) != 0 || !found)
    return "--listen: " + listen.address + " is not an IP address";
  sockaddr_storage where{};
  std::memcpy(&where, found->ai_addr, found->ai_addrlen);
  const bool v6 = found->ai_family == AF_INET6;
  freeaddrinfo(found);

  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG;
  if (MHD_is_feature_supported(MHD_FEATURE_EPOLL)) flags |= MHD_USE_EPOLL | MHD_USE_TURBO;
  if (v6) flags |= MHD_USE_IPv6;
  impl_->cert = listen.tls_cert;
  impl_->key = listen.tls_key;
  if (!impl_->cert.empty()) {
    if (!MHD_is_feature_supported(MHD_FEATURE_TLS)) return "this libmicrohttpd has no TLS";
    flags |= MHD_USE_TLS;
  }
  std::vector<MHD_OptionItem> options = {
      // First, so that no message of the library's start goes elsewhere.
      {MHD_OPTION_EXTERNAL_LOGGER, intptr_t(&Impl::on_library_message), impl_.get()},
      {MHD_OPTION_CONNECTION_LIMIT, intptr_t(impl_->limits.connections), nullptr},
      {MHD_OPTION_PER_IP_CONNECTION_LIMIT, intptr_t(impl_->limits.per_address), nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, intptr_t(impl_->limits.idle_seconds), nullptr},
      // The headers must fit the connection's memory with room to spare for the answer's.
      {MHD_OPTION_CONNECTION_MEMORY_LIMIT, intptr_t(impl_->limits.header_bytes * 2 + 8192),
       nullptr},
      {MHD_OPTION_THREAD_POOL_SIZE, intptr_t(impl_->limits.threads), nullptr},
      {MHD_OPTION_NOTIFY_COMPLETED, intptr_t(&Impl::on_completed), nullptr},
      {MHD_OPTION_SOCK_ADDR, 0, &where},
      {MHD_OPTION_LISTEN_BACKLOG_SIZE, 512, nullptr},
  };
  if (!impl_->cert.empty()) {
    options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(impl_->cert.c_str())});
    options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(impl_->key.c_str())});
  }
  options.push_back({MHD_OPTION_END, 0, nullptr});
  impl_->daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Impl::on_request, impl_.get(),
                                   MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
  if (!impl_->daemon)
    return "cannot listen on " + listen.address + ":" + service + " (" + std::strerror(errno) + ")";
  return "";
}

int HttpServer::port() const {
  if (!impl_->daemon) return 0;
  const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
  return info ? int(info->port) : 0;
}

void HttpServer::stop() {
  if (impl_ && impl_->daemon) {
    MHD_stop_daemon(impl_->daemon);
    impl_->daemon = nullptr;
    write_lines(impl_->library_log.finish());
  }
}

void HttpServer::flush_log() {
  write_lines(impl_->library_log.flush(std::time(nullptr)));
}

unsigned long HttpServer::answered() const {
  return impl_->answered.load();
}

}  // namespace brackivo
