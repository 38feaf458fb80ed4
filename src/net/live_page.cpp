#include "net/live_page.h"

#include <zlib.h>

#include <ctime>

#include "app/standings_page.h"
#include "model/local_time.h"
#include "net/entry_pages.h"
#include "net/secrets.h"
#include "outlook/outlook.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "platform/text_helpers.h"
#include "store/pool.h"

namespace brackivo {

namespace {

// What the page is made from.
const char* const kWatched[] = {kResultsFile, kPlayersFile, "REGIONS.DAT", "TEAMS.DAT",
                                kConfigFile};

std::string inline_style(const std::string& html) {
  const size_t open = html.find("<style>");
  const size_t close = html.find("</style>");
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return html.substr(open + 7, close - open - 7);
}

std::string made_page(std::string& policy) {
  Pool pool;
  const PoolReading reading = load_pool(pool);
  std::string html;
  if (!reading.problem.empty()) {
    html = message_page("Standings",
                        "The standings cannot be shown just now: the pool's files "
                        "are being changed or cannot be read. Please try again soon.");
  } else if (pool.players.empty()) {
    html = message_page("Standings", "No player has entered a bracket.");
  } else {
    const PoolOutlook outlook = compute_outlook(pool.results, pool.players);
    html = render_standings_page(outlook, pool.results, pool.players,
                                 local_time_text(std::time(nullptr), "%Y-%m-%d %H:%M"),
                                 pool.regions, cp437_to_utf8(pool.title));
  }
  policy = policy_with_style(inline_style(html));
  return html;
}

}  // namespace

std::string gzip_bytes(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "";
  std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

LivePage::LivePage() : run_(random_secret().substr(0, 8)) {}

std::shared_ptr<const BuiltPage> LivePage::current() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return page_;
}

std::vector<FileIdentity> LivePage::identities() const {
  std::vector<FileIdentity> found;
  for (const char* file : kWatched)
    found.push_back(identify_file(pool_path(file)));
  return found;
}

bool LivePage::stale() const {
  std::vector<FileIdentity> now = identities();
  std::lock_guard<std::mutex> hold(mutex_);
  return !page_ || now != made_from_;
}

void LivePage::refresh() {
  std::vector<FileIdentity> before = identities();
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (page_ && before == made_from_) return;
  }
  auto page = std::make_shared<BuiltPage>();
  std::string html = made_page(page->policy);
  std::lock_guard<std::mutex> hold(mutex_);
  page->etag = "\"" + run_ + "-" + std::to_string(++version_) + "\"";
  // The page knows its own version, so that its script can tell a newer one.
  const std::string version = html_escaped(page->etag);
  const size_t at = html.find("<html");
  if (at != std::string::npos) html.insert(at + 5, " data-version=\"" + version + "\"");
  const size_t end = html.rfind("</body>");
  if (end != std::string::npos) html.insert(end, live_script_element());
  page->html = std::move(html);
  page->gzip = gzip_bytes(page->html);
  page_ = std::move(page);
  made_from_ = std::move(before);
}

}  // namespace brackivo
