// The server's answers without the network: joining, entering and saving a bracket, the
// forms' tokens and origins, the inbox while another copy holds the pool, the deadline and who
// sees what before and after it.
#include "net/site.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "app/command_list.h"
#include "net/entry_pages.h"
#include "net/pool_entries.h"
#include "net/pool_keys.h"
#include "net/secrets.h"
#include "net_fixture.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "sheets/pick_import.h"
#include "store/field_journal.h"
#include "store/pool_lock.h"
#include "store/tiebreak_file.h"
#include "support/command_run.h"

namespace brackivo {
namespace {

using testing::FaultHookGuard;
using testing::read_file_bytes;
using testing::SiteTest;
using testing::whole_bracket;
using testing::write_file_bytes;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What `brackivo import` writes for these players' rows, in a pool folder of its own.
std::string imported_players_file(const std::vector<std::pair<std::string, Picks>>& rows) {
  const std::filesystem::path here = file_layer().pool_folder;
  const std::filesystem::path other = here / "imported";
  std::filesystem::remove_all(other);
  std::filesystem::create_directory(other);
  std::filesystem::copy_file(here / kResultsFile, other / kResultsFile);
  std::string csv;
  for (const auto& [name, picks] : rows) {
    std::string one = entry_form_csv(testing::test_field(), RegionNames(), name, picks);
    csv += csv.empty() ? one : one.substr(one.find("\r\n") + 2);
  }
  write_file_bytes(other / "form.csv", csv);
  testing::CommandRun run = testing::run_command(
      run_import_command, {"import", "-C", other.string(), (other / "form.csv").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  file_layer().pool_folder = here.string();
  return read_file_bytes(other / kPlayersFile);
}

TEST_F(SiteTest, AJoinAndAWholeBracketAreWhatTheImportWritesForTheSamePicks) {
  Site site(options());
  Player ann = join(site, "Ann Lee");
  ASSERT_EQ(ann.secret.size(), 32u);
  // The pool keeps the secret's hash alone.
  const std::string keys = read_file_bytes(kPlayerKeysFile);
  EXPECT_FALSE(contains(keys, ann.secret));
  EXPECT_TRUE(contains(keys, sha256_hex(ann.secret)));
  // A player is on file once they save picks.
  EXPECT_FALSE(std::filesystem::exists(pool_path(kPlayersFile)));
  EXPECT_EQ(names_taken(), std::vector<std::string>{"Ann Lee"});

  const Picks picks = whole_bracket();
  SiteResponse saved = save(site, ann, picks);
  EXPECT_EQ(saved.status, 200);
  EXPECT_TRUE(contains(saved.body, "Saved.")) << saved.body;
  EXPECT_TRUE(contains(saved.body, "Every game is picked."));
  EXPECT_EQ(read_file_bytes(kPlayersFile), imported_players_file({{"Ann Lee", picks}}));
  // The page shows the saved picks checked.
  SiteRequest again = get("/entry");
  again.cookies[kPlayerCookie] = ann.secret;
  const std::string page = site.handle(again).body;
  EXPECT_TRUE(contains(page, "value=\"Team 1\" checked"));
}

TEST_F(SiteTest, ChangingAnEarlyPickClearsTheLaterPicksItBreaks) {
  Site site(options());
  Player ann = join(site, "Ann");
  const Picks picks = whole_bracket();
  ASSERT_EQ(save(site, ann, picks).status, 200);
  // The first game's other team: the picks that carried Team 1 on lose it, the rest stay.
  Picks changed = picks;
  changed[0] = "Team 2";
  SiteResponse saved = save(site, ann, changed);
  ASSERT_EQ(saved.status, 200) << saved.body;
  std::optional<Picks> now = current_picks("Ann");
  ASSERT_TRUE(now);
  int cleared = 0;
  for (int g = 0; g < kGames; ++g) {
    if (g == 0) continue;
    if ((*now)[size_t(g)].empty()) {
      ++cleared;
      EXPECT_EQ(picks[size_t(g)], "Team 1") << g;
    } else {
      EXPECT_EQ((*now)[size_t(g)], picks[size_t(g)]) << g;
    }
  }
  EXPECT_EQ((*now)[0], "Team 2");
  EXPECT_EQ(cleared, 5);  // Team 1 had been picked through the final
  EXPECT_TRUE(contains(saved.body, "Still missing: 5 games (EAST 3, final four 2)."));
}

TEST_F(SiteTest, TheFormWithoutScriptGoesRoundByRoundAndKeepsThePicks) {
  Site site(options());
  Player ann = join(site, "Ann");
  const Picks picks = whole_bracket();
  FormFields form = {{"t", ann.token}, {"round", "1"}, {"go", "2"}};
  for (const Game& game : games())
    if (game.round == 1) form[pick_field(game.index)] = picks[size_t(game.index)];
  SiteRequest next = post("/entry", form);
  next.cookies[kPlayerCookie] = ann.secret;
  SiteResponse second = site.handle(next);
  ASSERT_EQ(second.status, 200);
  // Round 2 shown, round 1 hidden, its games offering the round-1 winners; nothing saved.
  EXPECT_TRUE(contains(second.body, "aria-labelledby=\"round-2\">"));
  EXPECT_TRUE(contains(second.body, "aria-labelledby=\"round-1\" hidden>"));
  EXPECT_TRUE(contains(second.body, "name=\"round\" value=\"2\""));
  EXPECT_TRUE(contains(second.body, "Back</button>"));
  EXPECT_TRUE(contains(second.body,
                       "Still missing: 31 games (EAST 7, WEST 7, SOUTH 7, MID 7, final four 3)."));
  EXPECT_EQ(current_picks("Ann"), Picks(63));
}

TEST_F(SiteTest, JoinsThatAreRefused) {
  Site site(options());
  join(site, "Ann");
  struct Case {
    const char* what;
    std::string name;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"no name", "   ", 422, "type your name"},
      {"too long", std::string(22, 'x'), 422, "at most 21"},
      {"taken", "Ann", 422, "is taken"},
      {"taken, other blanks", "  Ann ", 422, "is taken"},
      {"no glyph", "Ann \xF0\x9F\x98\x80", 422, ""},
      {"not UTF-8", "Ann\xC3", 422, ""},
      {"a line end", "Ann\nBob", 422, ""},
  };
  for (const Case& c : cases) {
    SiteResponse page = site.handle(get("/join/" + testing::kTestCode));
    SiteRequest form =
        post("/join/" + testing::kTestCode, {{"t", form_token(page.body)}, {"name", c.name}});
    form.cookies[kVisitCookie] = set_cookie(page, kVisitCookie);
    SiteResponse refused = site.handle(form);
    EXPECT_EQ(refused.status, c.status) << c.what;
    EXPECT_TRUE(contains(refused.body, c.says)) << c.what << "\n" << refused.body;
    EXPECT_TRUE(set_cookie(refused, kPlayerCookie).empty()) << c.what;
  }
  EXPECT_EQ(names_taken(), std::vector<std::string>{"Ann"});
}

TEST_F(SiteTest, FormsFromElsewhereOrWithoutTheirTokenAreRefused) {
  Site site(options());
  Player ann = join(site, "Ann");
  SiteResponse page = site.handle(get("/join/" + testing::kTestCode));
  const std::string visit = set_cookie(page, kVisitCookie);
  const std::string join_token = form_token(page.body);
  struct Case {
    const char* what;
    std::function<void(SiteRequest&)> change;
  };
  const Case cases[] = {
      {"no token", [](SiteRequest& r) { r.form.erase("t"); }},
      {"a wrong token", [](SiteRequest& r) { r.form["t"] = std::string(64, '0'); }},
      {"another site's origin", [](SiteRequest& r) { r.origin = "http://evil.example"; }},
      {"a cross-site fetch", [](SiteRequest& r) { r.fetch_site = "cross-site"; }},
      {"origin null from elsewhere",
       [](SiteRequest& r) {
         r.origin = "null";
         r.fetch_site = "cross-site";
       }},
      {"no body that is a form", [](SiteRequest& r) { r.form_ok = false; }},
  };
  for (const Case& c : cases) {
    SiteRequest join_form =
        post("/join/" + testing::kTestCode, {{"t", join_token}, {"name", "Eve"}});
    join_form.cookies[kVisitCookie] = visit;
    c.change(join_form);
    EXPECT_EQ(site.handle(join_form).status, 403) << "join, " << c.what;

    FormFields picks = {{"t", ann.token}, {"save", "1"}, {"g0", "Team 2"}};
    SiteRequest entry = post("/entry", picks);
    entry.cookies[kPlayerCookie] = ann.secret;
    c.change(entry);
    EXPECT_EQ(site.handle(entry).status, 403) << "entry, " << c.what;
  }
  // One player's token is no use with another's cookie (a token replayed across sessions),
  // nor a visit's join token with another visit.
  Player bob = join(site, "Bob");
  SiteRequest replayed = post("/entry", {{"t", ann.token}, {"save", "1"}, {"g0", "Team 2"}});
  replayed.cookies[kPlayerCookie] = bob.secret;
  EXPECT_EQ(site.handle(replayed).status, 403);
  SiteRequest other_visit =
      post("/join/" + testing::kTestCode, {{"t", join_token}, {"name", "Eve"}});
  other_visit.cookies[kVisitCookie] = random_secret();
  EXPECT_EQ(site.handle(other_visit).status, 403);
  // Behind Referrer-Policy no-referrer a browser's own form says "Origin: null".
  SiteRequest own = post("/entry", {{"t", ann.token}, {"save", "1"}, {"g0", "Team 2"}});
  own.origin = "null";
  own.cookies[kPlayerCookie] = ann.secret;
  EXPECT_EQ(site.handle(own).status, 200);
  EXPECT_EQ(read_player_names(), std::vector<std::string>{"Ann"});
}

TEST_F(SiteTest, WhileAnotherCopyHoldsThePoolEntriesWaitInTheInboxAndLandWhenItIsFree) {
  Site site(options());
  Player ann = join(site, "Ann");
  const int held = ::open(pool_path(kLockFile).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const std::string before = read_file_bytes(kPlayersFile);

  Player bob = join(site, "Bob");
  const Picks picks = whole_bracket(3);
  SiteResponse queued = save(site, ann, picks);
  EXPECT_EQ(queued.status, 200);
  EXPECT_TRUE(contains(queued.body, "your entry is kept")) << queued.body;
  EXPECT_EQ(read_file_bytes(kPlayersFile), before);
  EXPECT_TRUE(inbox_waiting());
  // The player sees the picks from the inbox; Bob's name is taken meanwhile.
  EXPECT_EQ(current_picks("Ann"), picks);
  EXPECT_EQ(names_taken(), (std::vector<std::string>{"Ann", "Bob"}));
  site.tick();
  EXPECT_TRUE(inbox_waiting());

  ::close(held);
  site.tick();
  EXPECT_FALSE(inbox_waiting());
  EXPECT_EQ(read_file_bytes(kPlayersFile), imported_players_file({{"Ann", picks}}));
}

TEST_F(SiteTest, ASaveThatFailsSaysNotSavedAndLeavesTheFileAsItWas) {
  Site site(options());
  Player ann = join(site, "Ann");
  const std::string before = read_file_bytes(kPlayersFile);
  FaultHookGuard full(
      [](FileStep step, const std::string&) { return step == FileStep::kWrite ? ENOSPC : 0; });
  SiteResponse failed = save(site, ann, whole_bracket());
  EXPECT_EQ(failed.status, 500);
  EXPECT_TRUE(contains(failed.body, "Not saved")) << failed.body;
  EXPECT_FALSE(contains(failed.body, "Saved."));
  EXPECT_EQ(read_file_bytes(kPlayersFile), before);
}

TEST_F(SiteTest, WhereThePoolHasATieBreakerTheGuessIsAskedForAndSavedWithThePicks) {
  Site site(options());
  Player ann = join(site, "Ann");
  auto page = [&] {
    SiteRequest entry = get("/entry");
    entry.cookies[kPlayerCookie] = ann.secret;
    return site.handle(entry).body;
  };
  auto guesses = [] {
    Tiebreak tiebreak;
    EXPECT_EQ(read_tiebreak(tiebreak).problem, "");
    std::vector<std::string> lines;
    for (const TiebreakGuess& g : tiebreak.guesses)
      lines.push_back(g.name + "=" + std::to_string(g.points));
    return lines;
  };
  // No TIEBREAK.DAT: no tie-breaker asked for, and a guess sent anyway changes nothing.
  EXPECT_FALSE(contains(page(), "id=\"tiebreak\""));
  ASSERT_EQ(save(site, ann, whole_bracket(), {{"tb", "140"}}).status, 200);
  EXPECT_FALSE(std::filesystem::exists(pool_path(kTiebreakFile)));

  write_file_bytes(pool_path(kTiebreakFile), "");
  EXPECT_TRUE(contains(page(), "Tie-breaker: total points of the final"));
  EXPECT_TRUE(contains(page(), "Still missing: the tie-breaker."));
  SiteResponse saved = save(site, ann, whole_bracket(), {{"tb", " 140 "}});
  EXPECT_EQ(saved.status, 200);
  EXPECT_TRUE(contains(saved.body, "Saved.")) << saved.body;
  EXPECT_EQ(guesses(), std::vector<std::string>{"Ann=140"});
  EXPECT_TRUE(contains(page(),
                       "name=\"tb\" min=\"0\" max=\"999\" step=\"1\" "
                       "inputmode=\"numeric\" value=\"140\""));
  EXPECT_TRUE(contains(page(), "Every game is picked."));

  // A guess that is none: nothing is saved, the picks neither.
  const std::string players = read_file_bytes(kPlayersFile);
  const std::string tiebreak = read_file_bytes(kTiebreakFile);
  for (const char* bad : {"abc", "1000", "-1", "12.5", "1e2", "0x10"}) {
    SiteResponse refused = save(site, ann, whole_bracket(5), {{"tb", bad}});
    EXPECT_EQ(refused.status, 422) << bad;
    EXPECT_TRUE(contains(refused.body, "Tie-breaker: give the final&#39;s total points")) << bad;
    EXPECT_EQ(read_file_bytes(kPlayersFile), players) << bad;
    EXPECT_EQ(read_file_bytes(kTiebreakFile), tiebreak) << bad;
  }
  // A players file that cannot be written puts the tie-breaker back as it was.
  {
    FaultHookGuard full([](FileStep step, const std::string& path) {
      return step == FileStep::kWrite && path.find("PIKRAPLY") != std::string::npos ? ENOSPC : 0;
    });
    SiteResponse failed = save(site, ann, whole_bracket(5), {{"tb", "150"}});
    EXPECT_EQ(failed.status, 500);
    EXPECT_TRUE(contains(failed.body, "Not saved")) << failed.body;
  }
  EXPECT_FALSE(std::filesystem::exists(pool_path(kFieldJournalFile)));
  EXPECT_EQ(read_file_bytes(kPlayersFile), players);
  EXPECT_EQ(guesses(), std::vector<std::string>{"Ann=140"});
  // An empty guess takes it away; a form without the field leaves it alone.
  ASSERT_EQ(save(site, ann, whole_bracket(), {{"tb", "77"}}).status, 200);
  ASSERT_EQ(save(site, ann, whole_bracket()).status, 200);
  EXPECT_EQ(guesses(), std::vector<std::string>{"Ann=77"});
  SiteResponse cleared = save(site, ann, whole_bracket(), {{"tb", ""}});
  EXPECT_EQ(cleared.status, 200);
  EXPECT_TRUE(guesses().empty());
  EXPECT_TRUE(contains(cleared.body, "Still missing: the tie-breaker."));
}

TEST_F(SiteTest, AGuessWaitsInTheInboxWithItsPicksAndLandsWithThem) {
  write_file_bytes(pool_path(kTiebreakFile), "");
  Site site(options());
  Player ann = join(site, "Ann");
  const int held = ::open(pool_path(kLockFile).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const Picks picks = whole_bracket(3);
  SiteResponse queued = save(site, ann, picks, {{"tb", "120"}});
  EXPECT_TRUE(contains(queued.body, "your entry is kept")) << queued.body;
  EXPECT_EQ(read_file_bytes(kTiebreakFile), "");
  std::string guess;
  EXPECT_EQ(current_picks("Ann", nullptr, &guess), picks);
  EXPECT_EQ(guess, "120");
  EXPECT_TRUE(contains(queued.body, "value=\"120\""));
  // A bad guess is refused before it reaches the inbox.
  EXPECT_EQ(save(site, ann, picks, {{"tb", "x"}}).status, 422);

  ::close(held);
  site.tick();
  EXPECT_FALSE(inbox_waiting());
  EXPECT_TRUE(std::filesystem::is_empty(pool_path(kInboxFolder)));
  EXPECT_EQ(read_file_bytes(kPlayersFile), imported_players_file({{"Ann", picks}}));
  Tiebreak tiebreak;
  ASSERT_EQ(read_tiebreak(tiebreak).problem, "");
  EXPECT_EQ(tiebreak.guess_of("Ann"), 120);
}

TEST_F(SiteTest, AChangeOfBothFilesThatACrashLeftIsPutBackBeforeTheNextSaveOrDrain) {
  write_file_bytes(pool_path(kTiebreakFile), "");
  Site site(options());
  Player ann = join(site, "Ann");
  ASSERT_EQ(save(site, ann, whole_bracket(), {{"tb", "140"}}).status, 200);
  // What a kill between the two saves leaves: the journal, and the new guess beside the
  // old picks. The player reads the pair as it was.
  auto leave_half_a_change = [] {
    ASSERT_TRUE(begin_joint_change({kPlayersFile, kTiebreakFile}));
    write_file_bytes(pool_path(kTiebreakFile), "Ann\t999\r\n");
  };
  auto guess_now = [] {
    std::string guess;
    EXPECT_TRUE(current_picks("Ann", nullptr, &guess));
    return guess;
  };
  leave_half_a_change();
  EXPECT_EQ(guess_now(), "140");
  SiteResponse saved = save(site, ann, whole_bracket(5), {{"tb", "150"}});
  EXPECT_EQ(saved.status, 200);
  EXPECT_TRUE(contains(saved.body, "Saved.")) << saved.body;
  EXPECT_FALSE(std::filesystem::exists(pool_path(kFieldJournalFile)));
  EXPECT_EQ(guess_now(), "150");
  EXPECT_EQ(read_file_bytes(kPlayersFile), imported_players_file({{"Ann", whole_bracket(5)}}));

  // The same before the inbox is drained.
  const int held = ::open(pool_path(kLockFile).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(
      contains(save(site, ann, whole_bracket(7), {{"tb", "160"}}).body, "your entry is kept"));
  ::close(held);
  leave_half_a_change();
  site.tick();
  EXPECT_FALSE(inbox_waiting());
  EXPECT_FALSE(std::filesystem::exists(pool_path(kFieldJournalFile)));
  EXPECT_EQ(guess_now(), "160");
  EXPECT_EQ(read_file_bytes(kPlayersFile), imported_players_file({{"Ann", whole_bracket(7)}}));
}

TEST_F(SiteTest, TheHundredAndFirstPlayerIsToldThePoolIsFull) {
  std::vector<PlayerBracket> hundred;
  for (int i = 1; i <= kMaxPlayers - 1; ++i)
    hundred.push_back(bracket_for("Player " + std::to_string(i), testing::test_field(), Picks(63)));
  ASSERT_TRUE(save_player_brackets(hundred));
  Site site(options());
  join(site, "The hundredth");
  SiteResponse page = site.handle(get("/join/" + testing::kTestCode));
  SiteRequest form =
      post("/join/" + testing::kTestCode, {{"t", form_token(page.body)}, {"name", "One more"}});
  form.cookies[kVisitCookie] = set_cookie(page, kVisitCookie);
  SiteResponse refused = site.handle(form);
  EXPECT_EQ(refused.status, 422);
  EXPECT_TRUE(contains(refused.body, "the pool is full")) << refused.body;
  EXPECT_EQ(names_taken().size(), size_t(kMaxPlayers));
}

TEST_F(SiteTest, NewEntriesFromOneAddressAreLimitedAMinute) {
  SiteOptions o = options();
  o.entries_per_minute = 3;
  Site site(o);
  for (int i = 0; i < 3; ++i)
    join(site, "Player " + std::to_string(i));
  SiteResponse page = site.handle(get("/join/" + testing::kTestCode));
  SiteRequest form =
      post("/join/" + testing::kTestCode, {{"t", form_token(page.body)}, {"name", "Fourth"}});
  form.cookies[kVisitCookie] = set_cookie(page, kVisitCookie);
  EXPECT_EQ(site.handle(form).status, 429);
  form.peer = "127.0.0.2";
  EXPECT_EQ(site.handle(form).status, 303);
}

TEST_F(SiteTest, NamesAreEscapedOnThePages) {
  Site site(options());
  Player player = join(site, "<b>&\"x'</b>");
  SiteRequest entry = get("/entry");
  entry.cookies[kPlayerCookie] = player.secret;
  const std::string page = site.handle(entry).body;
  EXPECT_FALSE(contains(page, "<b>&"));
  EXPECT_TRUE(contains(page, "&lt;b&gt;&amp;&quot;x&#39;&lt;/b&gt;"));
}

TEST_F(SiteTest, BeforeTheDeadlineAPlayerReachesOnlyTheirOwnBracket) {
  Site site(options(std::time(nullptr) + 3600));
  Player ann = join(site, "Ann");
  Player bob = join(site, "Bob");
  ASSERT_EQ(save(site, bob, whole_bracket(7)).status, 200);
  struct Case {
    const char* what;
    SiteRequest request;
    int status;
  };
  SiteRequest standings = get("/standings");
  standings.cookies[kPlayerCookie] = ann.secret;
  SiteRequest ann_entry = get("/entry");
  ann_entry.cookies[kPlayerCookie] = ann.secret;
  const Case cases[] = {
      {"the standings", standings, 403},
      {"a guessed link", get("/p/" + random_secret()), 404},
      {"a wrong join code", get("/join/" + random_secret()), 404},
      {"an entry page without a cookie", get("/entry"), 403},
      {"a path with dots", get("/p/../entry"), 404},
      {"a file's name", get("/PIKRAPLY.DAT"), 404},
      {"a folder", get("/inbox/"), 404},
  };
  for (const Case& c : cases) {
    SiteResponse response = site.handle(c.request);
    EXPECT_EQ(response.status, c.status) << c.what;
    EXPECT_FALSE(contains(response.body, "Bob")) << c.what;
  }
  // Ann's own page lists who has entered, and nothing of Bob's picks.
  SiteResponse own = site.handle(ann_entry);
  EXPECT_TRUE(contains(own.body, "<li>Bob</li>"));
  EXPECT_FALSE(contains(own.body, "\" checked"));
}

TEST_F(SiteTest, AtTheDeadlineEntriesStopAndEveryoneWithTheLinkSeesTheStandings) {
  {
    Site open(options(std::time(nullptr) + 3600));
    Player ann = join(open, "Ann");
    ASSERT_EQ(save(open, ann, whole_bracket()).status, 200);
  }
  Site site(options(std::time(nullptr) - 1));
  const std::string before = read_file_bytes(kPlayersFile);
  std::vector<PlayerKey> keys = read_player_keys();
  ASSERT_EQ(keys.size(), 1u);
  SiteResponse page = site.handle(get("/join/" + testing::kTestCode));
  EXPECT_EQ(page.status, 200);
  ASSERT_TRUE(page.page);
  EXPECT_TRUE(contains(page.page->html, "Ann"));
  EXPECT_FALSE(page.page->etag.empty());
  // The page's inline style is allowed by its hash and nothing from elsewhere.
  EXPECT_TRUE(contains(page.policy, "default-src 'none'"));
  EXPECT_TRUE(contains(page.policy, "frame-ancestors 'none'"));
  // Asked again with its ETag: not modified; with gzip: the compressed bytes.
  SiteRequest again = get("/join/" + testing::kTestCode);
  again.if_none_match = page.page->etag;
  EXPECT_EQ(site.handle(again).status, 304);
  again.if_none_match.clear();
  again.accept_encoding = "gzip, deflate";
  SiteResponse zipped = site.handle(again);
  EXPECT_TRUE(zipped.gzip);
  EXPECT_LT(zipped.page->gzip.size(), zipped.page->html.size() / 3);

  // Every change refused; nothing written.
  SiteResponse join_page = site.handle(post("/join/" + testing::kTestCode, {{"name", "Late"}}));
  EXPECT_EQ(join_page.status, 403);
  SiteRequest change = post("/entry", {{"save", "1"}, {"g0", "Team 2"}});
  EXPECT_EQ(site.handle(change).status, 403);
  EXPECT_EQ(read_file_bytes(kPlayersFile), before);
}

TEST_F(SiteTest, TheStandingsFollowADataFileThatChanges) {
  {
    Site open(options(std::time(nullptr) + 3600));
    Player ann = join(open, "Ann");
  }
  Site site(options(std::time(nullptr) - 1));
  SiteResponse first = site.handle(get("/join/" + testing::kTestCode));
  ASSERT_TRUE(first.page);
  std::vector<PlayerBracket> more = {bracket_for("Carla", testing::test_field(), whole_bracket())};
  ASSERT_TRUE(save_player_brackets(more));
  site.tick();
  SiteRequest again = get("/join/" + testing::kTestCode);
  again.if_none_match = first.page->etag;
  SiteResponse second = site.handle(again);
  EXPECT_EQ(second.status, 200);
  ASSERT_TRUE(second.page);
  EXPECT_NE(second.page->etag, first.page->etag);
  EXPECT_TRUE(contains(second.page->html, "Carla"));
}

TEST_F(SiteTest, OtherMethodsAreNotAllowed) {
  Site site(options());
  for (const char* method : {"PUT", "DELETE", "OPTIONS", "TRACE", "CONNECT", "PATCH", "BREW"}) {
    SiteRequest request = get("/");
    request.method = method;
    SiteResponse response = site.handle(request);
    EXPECT_EQ(response.status, 405) << method;
    EXPECT_EQ(header(response, "Allow"), "GET, HEAD, POST");
  }
}

}  // namespace
}  // namespace brackivo
