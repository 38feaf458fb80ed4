#include "net/site.h"

#include <algorithm>
#include <charconv>

#include "net/entry_pages.h"
#include "net/pool_entries.h"
#include "net/pool_keys.h"
#include "net/routes.h"
#include "net/secrets.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "store/pool.h"

namespace brackivo {

namespace {

SiteResponse page(int status, std::string body) {
  SiteResponse response;
  response.status = status;
  response.body = std::move(body);
  response.policy = pages_policy();
  return response;
}

std::string cookie(const std::string& name, const std::string& value, bool tls) {
  // A year: a player's link stays theirs for the season.
  return name + "=" + value + "; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict" +
         (tls ? "; Secure" : "");
}

// More than the guess's three digits and some blanks is no guess; it is not shown back whole.
constexpr size_t kLongestGuess = 16;

int round_asked(const FormFields& form, const char* key, int otherwise) {
  auto at = form.find(key);
  if (at == form.end()) return otherwise;
  int round = 0;
  auto [end, error] =
      std::from_chars(at->second.data(), at->second.data() + at->second.size(), round);
  if (error != std::errc() || end != at->second.data() + at->second.size() || round < 1 ||
      round > kRounds)
    return otherwise;
  return round;
}

std::string field_value(const FormFields& form, const char* key) {
  auto at = form.find(key);
  return at == form.end() ? std::string() : at->second;
}

}  // namespace

Site::Site(SiteOptions options) : options_(std::move(options)) {}

bool Site::closed() const {
  return options_.closes && std::time(nullptr) >= *options_.closes;
}

void Site::tick() {
  std::lock_guard<std::mutex> hold(pool_mutex_);
  if (inbox_waiting()) drain_inbox();
  if (closed() && live_.stale()) live_.refresh();
}

std::string Site::entry_token(const std::string& secret) const {
  return hmac_hex(options_.join_code, "entry:" + secret);
}

std::string Site::join_token(const std::string& visit) const {
  return hmac_hex(options_.join_code, "join:" + visit);
}

SiteResponse Site::refused(int status, const std::string& title, const std::string& text) const {
  return page(status, message_page(title, text));
}

SiteResponse Site::home() const {
  return page(200, message_page("Office pool",
                                "This is the pool's own server. Open the join link that the "
                                "pool's administrator shared, or your private link."));
}

SiteResponse Site::not_found() const {
  return refused(404, "Not found", "There is no such page here.");
}

bool Site::same_origin(const SiteRequest& request) const {
  // A form of another site says so in Sec-Fetch-Site, and its Origin is not ours. Behind
  // Referrer-Policy no-referrer a browser sends "Origin: null" for our own forms; then the
  // fetch metadata says whether the form was ours.
  if (!request.fetch_site.empty() && request.fetch_site != "same-origin" &&
      request.fetch_site != "none")
    return false;
  if (request.origin.empty() || request.origin == "null")
    return request.fetch_site == "same-origin" || request.origin.empty();
  const std::string own = std::string(request.tls ? "https://" : "http://") + request.host;
  return request.origin == own;
}

bool Site::allow_new_entry(const std::string& peer) {
  std::lock_guard<std::mutex> hold(rate_mutex_);
  const std::time_t now = std::time(nullptr);
  // The table forgets addresses that have been quiet for a minute, so it stays small.
  for (auto at = new_entries_.begin(); at != new_entries_.end();) {
    while (!at->second.empty() && now - at->second.front() >= 60)
      at->second.pop_front();
    at = at->second.empty() ? new_entries_.erase(at) : std::next(at);
  }
  auto& times = new_entries_[peer];
  if (int(times.size()) >= options_.entries_per_minute) return false;
  times.push_back(now);
  return true;
}

std::optional<std::string> Site::cookie_player(const SiteRequest& request, std::string* secret) {
  auto at = request.cookies.find(kPlayerCookie);
  if (at == request.cookies.end() || !secret_shaped(at->second)) return std::nullopt;
  std::optional<std::string> player = player_of_secret(read_player_keys(), at->second);
  if (player && secret) *secret = at->second;
  return player;
}

std::vector<std::string> Site::entered_names() {
  std::vector<std::string> names;
  for (const std::string& name : names_taken())
    names.push_back(cp437_to_utf8(name));
  return names;
}

SiteResponse Site::standings(const SiteRequest& request) {
  // The page is made again by tick() within a second of a change; a request only makes the
  // first one.
  std::shared_ptr<const BuiltPage> built = live_.current();
  if (!built) {
    std::lock_guard<std::mutex> hold(pool_mutex_);
    live_.refresh();
    built = live_.current();
  }
  SiteResponse response;
  response.cacheable = true;
  response.policy = built->policy;
  response.headers.push_back({"ETag", built->etag});
  if (!request.if_none_match.empty() && request.if_none_match == built->etag) {
    response.status = 304;
    return response;
  }
  response.page = built;
  response.gzip = !built->gzip.empty() && request.accept_encoding.find("gzip") != std::string::npos;
  return response;
}

SiteResponse Site::join_get(const SiteRequest& request) {
  std::string visit;
  auto at = request.cookies.find(kVisitCookie);
  SiteResponse response;
  if (at != request.cookies.end() && secret_shaped(at->second)) {
    visit = at->second;
  } else {
    visit = random_secret();
  }
  response = page(200, join_page("/join/" + options_.join_code, join_token(visit)));
  response.headers.push_back({"Set-Cookie", cookie(kVisitCookie, visit, request.tls)});
  return response;
}

SiteResponse Site::join_post(const SiteRequest& request) {
  if (closed()) return refused(403, "Entries are closed", "The pool takes no new players now.");
  if (!same_origin(request))
    return refused(403, "Refused", "This form was not sent from the pool's own page.");
  auto visit = request.cookies.find(kVisitCookie);
  if (!request.form_ok || visit == request.cookies.end() || !secret_shaped(visit->second) ||
      !same_secret(field_value(request.form, "t"), join_token(visit->second)))
    return refused(403, "This form has expired",
                   "Please open the join link again and type your name once more.");
  const std::string name = field_value(request.form, "name");
  const std::string action = "/join/" + options_.join_code;
  if (trim_blanks(name).empty())
    return page(422, join_page(action, join_token(visit->second), "Please type your name.", name));
  if (!allow_new_entry(request.peer))
    return refused(429, "Too many new players",
                   "Too many players joined from this address in the last minute; please wait a "
                   "minute and try again.");
  std::string name_cp437;
  std::string secret;
  EntryResult result;
  {
    std::lock_guard<std::mutex> hold(pool_mutex_);
    result = join_pool(name, name_cp437);
    if (result.stored()) {
      SaveStatus status;
      std::optional<std::string> issued = issue_player_secret(name_cp437, status);
      if (!issued)
        result = {EntryOutcome::kFailed,
                  "Your name is in the pool, but your private link could not be saved (" +
                      status.full_message() + "); ask the administrator for it."};
      else
        secret = *issued;
    }
  }
  if (!result.stored() || secret.empty())
    return page(result.outcome == EntryOutcome::kRefused ? 422 : 500,
                join_page(action, join_token(visit->second), result.message, name));
  SiteResponse response;
  response.status = 303;
  response.policy = pages_policy();
  response.headers.push_back({"Location", "/p/" + secret});
  response.headers.push_back({"Set-Cookie", cookie(kPlayerCookie, secret, request.tls)});
  response.body = message_page("Joined", "Your private link is being opened.");
  return response;
}

SiteResponse Site::entry_get(const SiteRequest& request, const std::string& player,
                             const std::string& secret, bool show_link) {
  EntryView view;
  view.name = cp437_to_utf8(player);
  view.token = entry_token(secret);
  view.closes = options_.closes_text;
  {
    std::lock_guard<std::mutex> hold(pool_mutex_);
    std::optional<Picks> picks = current_picks(player, &view.waiting, &view.guess);
    if (!picks)
      return refused(503, "Not now", "The pool's files cannot be read just now; please try again.");
    view.picks = *picks;
    view.tiebreak = pool_uses_tiebreak();
    view.entered = entered_names();
  }
  if (show_link)
    view.notice = "Your private link: " + std::string(request.tls ? "https://" : "http://") +
                  request.host + "/p/" + secret +
                  " — keep it to come back and change your picks until entries close.";
  Pool pool;
  {
    std::lock_guard<std::mutex> hold(pool_mutex_);
    load_pool(pool, false);
  }
  return page(200, entry_page(pool.results, pool.regions, view));
}

SiteResponse Site::entry_post(const SiteRequest& request) {
  if (closed())
    return refused(403, "Entries are closed",
                   "Entries closed " + options_.closes_text + "; no bracket can be changed now.");
  if (!same_origin(request))
    return refused(403, "Refused", "This form was not sent from the pool's own page.");
  std::string secret;
  std::optional<std::string> player = cookie_player(request, &secret);
  if (!player)
    return refused(403, "Who are you?", "Please open your private link to enter your bracket.");
  if (!request.form_ok || !same_secret(field_value(request.form, "t"), entry_token(secret)))
    return refused(403, "This form has expired",
                   "Please open your private link again; your picks were not saved.");
  EntryView view;
  view.name = cp437_to_utf8(*player);
  view.token = entry_token(secret);
  view.closes = options_.closes_text;
  const int round = round_asked(request.form, "round", 1);
  view.round = round_asked(request.form, "go", round);
  Pool pool;
  int status = 200;
  {
    std::lock_guard<std::mutex> hold(pool_mutex_);
    load_pool(pool, false);
    std::optional<Picks> before = current_picks(*player, &view.waiting, &view.guess);
    if (!before)
      return refused(503, "Not now", "The pool's files cannot be read just now; please try again.");
    view.picks = consistent_picks(pool.results, picks_from_form(request.form, *before));
    view.tiebreak = pool_uses_tiebreak();
    // The guess as typed (a form of ours sends it on every step); none sent leaves it alone.
    GuessText guess;
    if (view.tiebreak)
      if (auto typed = request.form.find("tb"); typed != request.form.end())
        guess = view.guess = typed->second.substr(0, kLongestGuess);
    if (!field_value(request.form, "save").empty()) {
      EntryResult result = save_entry(*player, view.picks, guess);
      view.notice = result.message;
      view.notice_is_problem = !result.stored();
      view.waiting = result.outcome == EntryOutcome::kQueued;
      if (result.outcome == EntryOutcome::kRefused) status = 422;
      if (result.outcome == EntryOutcome::kFailed) status = 500;
      if (!result.stored()) view.waiting = false;
    }
    view.entered = entered_names();
  }
  return page(status, entry_page(pool.results, pool.regions, view));
}

SiteResponse Site::handle(const SiteRequest& request) {
  const bool get = request.method == "GET" || request.method == "HEAD";
  const bool post = request.method == "POST";
  const Route route = parse_route(request.path);
  if (!get && !post) {
    SiteResponse response = refused(405, "Not allowed", "This server takes GET, HEAD and POST.");
    response.headers.push_back({"Allow", "GET, HEAD, POST"});
    return response;
  }
  switch (route.kind) {
    case RouteKind::kHome:
      return get ? home() : not_found();
    case RouteKind::kJoin:
      if (!same_secret(route.secret, options_.join_code)) return not_found();
      if (post) return join_post(request);
      if (closed()) return standings(request);
      return join_get(request);
    case RouteKind::kPrivateLink: {
      if (!get) return not_found();
      std::optional<std::string> player = player_of_secret(read_player_keys(), route.secret);
      if (!player) return not_found();
      SiteResponse response =
          closed() ? standings(request) : entry_get(request, *player, route.secret, true);
      response.headers.push_back({"Set-Cookie", cookie(kPlayerCookie, route.secret, request.tls)});
      return response;
    }
    case RouteKind::kEntry: {
      if (post) return entry_post(request);
      std::string secret;
      std::optional<std::string> player = cookie_player(request, &secret);
      if (!player)
        return refused(403, "Who are you?", "Please open your private link to enter your bracket.");
      if (closed()) return standings(request);
      return entry_get(request, *player, secret, false);
    }
    case RouteKind::kStandings: {
      if (!get) return not_found();
      if (!closed())
        return refused(403, "Not yet",
                       "Every bracket and the standings are shown once entries close" +
                           (options_.closes_text.empty() ? std::string(".")
                                                         : " (" + options_.closes_text + ")."));
      if (!cookie_player(request, nullptr))
        return refused(403, "Who are you?", "Please open the join link or your private link.");
      return standings(request);
    }
    case RouteKind::kUnknown:
      break;
  }
  return not_found();
}

}  // namespace brackivo
