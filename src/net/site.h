#pragma once
// What the server answers, request by request, apart from the HTTP library: the routes, who
// may see what before and after entries close, the forms' tokens, the origin check, the
// limit on new entries from one address, and the saves. The HTTP side (http_server.h) turns
// a connection into a SiteRequest and a SiteResponse back into bytes.

#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/entry_picks.h"
#include "net/live_page.h"

namespace brackivo {

struct SiteRequest {
  std::string method;  // GET, HEAD, POST, ...
  std::string path;    // percent-decoded, without the query
  std::string peer;    // the client's address, for the limit on new entries
  bool tls = false;
  // Headers (absent ones empty).
  std::string host, origin, fetch_site, if_none_match, accept_encoding;
  // Cookies by name.
  std::map<std::string, std::string> cookies;
  // A POST's form fields (application/x-www-form-urlencoded); form_ok false when the body
  // was no such form.
  FormFields form;
  bool form_ok = true;
};

struct SiteResponse {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::shared_ptr<const BuiltPage> page;  // set instead of body for the standings page
  bool gzip = false;                      // the page's gzip bytes go out
  std::string policy;                     // Content-Security-Policy
  bool cacheable = false;                 // the standings: revalidated, never stored privately
  std::vector<std::pair<std::string, std::string>> headers;
};

struct SiteOptions {
  std::string join_code;
  std::optional<std::time_t> closes;  // entries close at this time
  std::string closes_text;            // as the pages show it
  int entries_per_minute = 30;        // new entries from one address
};

class Site {
 public:
  explicit Site(SiteOptions options);
  SiteResponse handle(const SiteRequest& request);
  // Saves the inbox when the pool is free and makes the standings again when a file changed;
  // the server calls it every second.
  void tick();
  bool closed() const;
  // The mutex every reading and writing of the pool folder holds.
  std::mutex& pool_mutex() { return pool_mutex_; }

 private:
  SiteResponse home() const;
  SiteResponse not_found() const;
  SiteResponse refused(int status, const std::string& title, const std::string& text) const;
  SiteResponse standings(const SiteRequest& request);
  SiteResponse join_get(const SiteRequest& request);
  SiteResponse join_post(const SiteRequest& request);
  SiteResponse entry_get(const SiteRequest& request, const std::string& player,
                         const std::string& secret, bool show_link);
  SiteResponse entry_post(const SiteRequest& request);
  std::optional<std::string> cookie_player(const SiteRequest& request, std::string* secret);
  bool same_origin(const SiteRequest& request) const;
  bool allow_new_entry(const std::string& peer);
  std::string entry_token(const std::string& secret) const;
  std::string join_token(const std::string& visit) const;
  std::vector<std::string> entered_names();

  SiteOptions options_;
  std::mutex pool_mutex_;
  LivePage live_;
  std::mutex rate_mutex_;
  std::map<std::string, std::deque<std::time_t>> new_entries_;
};

// Set-Cookie values.
inline constexpr const char* kPlayerCookie = "player";
inline constexpr const char* kVisitCookie = "visit";

}  // namespace brackivo
