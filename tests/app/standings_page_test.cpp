// The standings page: its content from a hand-made outlook, and the page as a real browser
// lays it out at desktop and phone widths (headless Chromium; skipped where it is missing).
#include "app/standings_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "core/pick_import.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

namespace fs = std::filesystem;
using testing::read_file_bytes;
using testing::write_file_bytes;

struct Pool {
  BracketSlots results;
  std::vector<PlayerRecord> players;
  PoolOutlook outlook;
};

// The first round played (the upper team won every game) and the first game of the second;
// four players, one of whom picked every game's lower team.
Pool make_pool() {
  Pool pool;
  const char* prefix[5] = {"", "Duke", "Iona", "Yale", "Rice"};
  for_each_place([&](int r, int s, int c) {
    if (s <= 8)
      pool.results.at(r, s, c) = std::string(prefix[r]) + " " + std::to_string((s - 1) * 2 + c);
  });
  auto pick_all = [&](int lower) {
    Bracket b = pool.results;
    for (const Game& g : games()) {
      const GamePlace& f = g.feeders[size_t(lower)];
      b.at(g.place.region, g.place.slot, g.place.column) = b.at(f.region, f.slot, f.column);
    }
    return b;
  };
  const Bracket upper = pick_all(0);
  for (const Game& g : games())
    if (g.round == 1 || g.place == GamePlace{1, 13, 1})
      pool.results.at(g.place.region, g.place.slot, g.place.column) =
          upper.at(g.place.region, g.place.slot, g.place.column);
  const std::vector<std::pair<std::string, int>> people = {{"Ann", 0},
                                                           {"<script>alert(1)</script>", 1},
                                                           {"Zo\x89 & \"Co\"", 0},
                                                           {"WWWWWWWWWWWWWWWWWWWWW", 1}};
  int rank = 1;
  for (auto& [name, lower] : people) {
    PlayerRecord record{name, pick_all(lower)};
    record.bracket.at(1, 18, 2) = name;
    pool.players.push_back(record);
    PlayerOutlook o;
    o.name = name;
    o.points = lower ? 0 : 34;
    o.max_possible = lower ? 0 : 192;
    o.rank = lower ? 3 : 1;
    o.first_place = lower ? FirstPlace::kNo : FirstPlace::kShared;
    o.win_share = lower ? 0 : 0.5;
    pool.outlook.players.push_back(o);
    ++rank;
  }
  std::stable_sort(
      pool.outlook.players.begin(), pool.outlook.players.end(),
      [](const PlayerOutlook& a, const PlayerOutlook& b) { return a.points > b.points; });
  pool.outlook.undecided_games = 30;
  pool.outlook.outcomes = uint64_t(1) << 30;
  return pool;
}

std::string page() {
  Pool pool = make_pool();
  return render_standings_page(pool.outlook, pool.results, pool.players, "Saturday, 22 March 2025");
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1))
    ++n;
  return n;
}

TEST(StandingsPage, ShowsEverythingAsTextAndFetchesNothing) {
  const std::string html = page();
  EXPECT_NE(html.find("Saturday, 22 March 2025"), std::string::npos);
  EXPECT_NE(html.find("During the second round (1 of 16 games played)."), std::string::npos);
  // Names are text, never markup.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("Zoë &amp; &quot;Co&quot;"), std::string::npos);
  for (const char* outside : {"src=", "href=", "url(", "@import", "http"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_NE(html.find("<tr><td>1</td><td>Ann</td><td>34</td><td>192</td><td>tied at best</td>"
                      "<td>50.0%</td></tr>"),
            std::string::npos);
  // Marks carry a symbol and a word, not only a colour: the upper teams' pickers have 32
  // first-round picks and one second-round pick right; the lower teams' pickers 32 wrong,
  // one wrong in the second round and the rest of their teams out.
  EXPECT_EQ(count(html, "&#10003; Duke 1<span class=\"sr\"> (correct)"), 2u * 2);  // R1 G1, R2 G1
  EXPECT_EQ(count(html, "(correct)</span>"), 2u * 33);
  EXPECT_EQ(count(html, "(wrong)</span>"), 2u * 33);
  EXPECT_EQ(count(html, "(out)</span>"), 2u * 30);
  EXPECT_EQ(count(html, "(to play)</span>"), 2u * 30);
  EXPECT_NE(html.find("@media print"), std::string::npos);
}

// Who to root for: what each contender needs, and per next game the shares either way,
// names as text; a share that rounds to nothing says so rather than 0.0%.
TEST(StandingsPage, SaysWhoToRootForAndWhatEachNeeds) {
  Pool pool = make_pool();
  pool.outlook.players[0].needs = {{{1, 13, 2}, 2, "Duke 3"}};
  pool.outlook.players[1].win_share = 0.0002;
  NextGame g;
  g.place = {1, 13, 2};
  g.round = 2;
  g.teams = {"Duke 3", "Duke 5"};
  g.players = {
      {"Ann", {FirstPlace::kShared, FirstPlace::kNo}, {1.0, 0.0}, 0.5},
      {"Zo\x89 & \"Co\"", {FirstPlace::kShared, FirstPlace::kShared}, {0.0004, 0.6}, 0.0002}};
  pool.outlook.next_games = {g};
  const std::string html =
      render_standings_page(pool.outlook, pool.results, pool.players, "Saturday, 22 March 2025");
  EXPECT_NE(html.find("<h2>Who to root for</h2>"), std::string::npos);
  EXPECT_NE(html.find("<li>Ann needs Duke 3 to win EAST R2 G2</li>"), std::string::npos) << html;
  EXPECT_NE(html.find("<h3>EAST R2 G2: Duke 3 v Duke 5</h3>"), std::string::npos);
  EXPECT_NE(html.find("<li>Ann 50.0% \xE2\x86\x92 100.0% if Duke 3, out if Duke 5</li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li>Zoë &amp; &quot;Co&quot; &lt; 0.1% \xE2\x86\x92 &lt; 0.1% if Duke 3, "
                      "60.0% if Duke 5</li>"),
            std::string::npos);
  EXPECT_NE(html.find("<td>tied at best</td><td>&lt; 0.1%</td>"), std::string::npos);
  // Both moved: none left to count.
  EXPECT_EQ(html.find("move less"), std::string::npos);
}

// Runs headless Chromium; its standard output, or nullopt when it failed.
std::optional<std::string> chromium(const std::string& binary, const std::vector<std::string>& args,
                                    const fs::path& profile) {
  std::string command = "'" + binary +
                        "' --headless --disable-gpu --no-first-run "
                        "--disable-background-networking --disable-component-update --disable-sync "
                        "--user-data-dir='" +
                        profile.string() + "'";
  if (::geteuid() == 0) command += " --no-sandbox";
  for (const std::string& a : args)
    command += " '" + a + "'";
  command += " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

std::string find_chromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    start = end + 1;
  }
  return {};
}

// The test's own wrapper page: the standings page in a frame of the given width (a real
// viewport for its media queries, narrower than a headless window may be), and a probe that
// after layout writes the frame's viewport, its scroll width and the widest right edge of
// any element into the wrapper, for --dump-dom. The standings page itself has no script.
std::string wrapper(const std::string& page, int width, int height) {
  std::string srcdoc;
  for (char c : page) {
    if (c == '&')
      srcdoc += "&amp;";
    else if (c == '"')
      srcdoc += "&quot;";
    else
      srcdoc += c;
  }
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
         "<iframe id=\"f\" style=\"border:0;width:" +
         std::to_string(width) + "px;height:" + std::to_string(height) + "px\" srcdoc=\"" + srcdoc +
         "\"></iframe>" + R"js(<script>
window.addEventListener('load',function(){var d=document.getElementById('f').contentDocument;
var w=d.documentElement.clientWidth,worst=0,who='';
d.querySelectorAll('body *').forEach(function(e){var r=e.getBoundingClientRect();
if(r.width>0&&r.right>worst){worst=r.right;who=e.tagName+'.'+e.className;}});
var p=document.createElement('pre');p.textContent='PROBE '+w+' '+d.documentElement.scrollWidth+
' '+Math.ceil(worst)+' '+who;document.body.appendChild(p);
var t=document.createElement('div');t.id='text';t.innerHTML=d.body.innerHTML;t.hidden=true;
document.body.appendChild(t);});
</script></body></html>)js";
}

TEST(StandingsPage, ABrowserShowsItWholeAtDesktopAndPhoneWidths) {
  const std::string binary = find_chromium();
  if (binary.empty()) GTEST_SKIP() << "chromium is not installed (tools/install-deps.sh adds it)";
  const fs::path out = fs::path(BRACKIVO_BUILD_DIR) / "standings-page";
  fs::create_directories(out);
  const std::string html = page();
  write_file_bytes(out / "standings.html", html);
  const fs::path profile =
      fs::temp_directory_path() / ("brackivo-chromium-" + std::to_string(::getpid()));

  Pool pool = make_pool();
  for (auto [label, width] : {std::pair<const char*, int>{"desktop", 1280}, {"phone", 390}}) {
    const fs::path probe = out / (std::string(label) + "-probe.html");
    write_file_bytes(probe, wrapper(html, width, 30000));
    const std::string window = "--window-size=" + std::to_string(std::max(width, 500) + 20) + ",";
    fs::remove_all(profile);
    auto dom = chromium(
        binary,
        {window + "900", "--virtual-time-budget=5000", "--dump-dom", "file://" + probe.string()},
        profile);
    ASSERT_TRUE(dom) << label << ": chromium failed";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*dom, m, std::regex("PROBE (\\d+) (\\d+) (\\d+) (\\S*)")))
        << *dom;
    const int viewport = std::stoi(m[1]), scroll = std::stoi(m[2]), right = std::stoi(m[3]);
    EXPECT_LE(viewport, width) << label;
    EXPECT_GT(viewport, width - 30) << label;
    EXPECT_LE(scroll, viewport) << label << ": the page scrolls sideways";
    EXPECT_LE(right, viewport) << label << ": " << m[4] << " sticks out";
    // Every player and every score, as the browser has them.
    const std::string shown = dom->substr(dom->find("<div id=\"text\""));
    for (const PlayerOutlook& p : pool.outlook.players) {
      std::string name = std::regex_replace(p.name, std::regex("&"), "&amp;");
      name = std::regex_replace(name, std::regex("<"), "&lt;");
      name = std::regex_replace(name, std::regex(">"), "&gt;");
      name = std::regex_replace(name, std::regex("\x89"), "ë");
      EXPECT_NE(shown.find("<td>" + name + "</td><td>" + std::to_string(p.points) + "</td><td>" +
                           std::to_string(p.max_possible) + "</td>"),
                std::string::npos)
          << label << ": " << name;
    }
    EXPECT_EQ(shown.find("<script>alert"), std::string::npos);
    fs::remove_all(profile);
    const fs::path shot = out / (std::string(label) + ".png");
    fs::remove(shot);
    write_file_bytes(probe, wrapper(html, width, 2400));
    ASSERT_TRUE(chromium(binary,
                         {window + "2400", "--hide-scrollbars", "--screenshot=" + shot.string(),
                          "file://" + probe.string()},
                         profile))
        << label;
    EXPECT_TRUE(fs::exists(shot)) << label;
  }
  fs::remove_all(profile);
}

}  // namespace
}  // namespace brackivo

namespace brackivo {
namespace {

TEST(StandingsPage, NamesTheRealRegionsWhereThePoolHasThem) {
  Pool pool = make_pool();
  RegionNames names;
  names.real = {"", "South", "East", "West", "Midwest"};
  const std::string html = render_standings_page(pool.outlook, pool.results, pool.players,
                                                 "Saturday, 22 March 2025", names);
  for (const char* heading :
       {"<h3>South</h3>", "<h3>East</h3>", "<h3>West</h3>", "<h3>Midwest</h3>"})
    EXPECT_NE(html.find(heading), std::string::npos) << heading;
  EXPECT_NE(html.find("title=\"SEMI South-West\""), std::string::npos);
  EXPECT_EQ(html.find("EAST"), std::string::npos);
  EXPECT_EQ(page().find("South"), std::string::npos);
}

}  // namespace
}  // namespace brackivo
