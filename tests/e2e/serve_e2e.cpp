// `brackivo serve` run as a program on 127.0.0.1: players in the system's chromium
// (tests/e2e/page_check/serve_check.js) join, enter whole brackets by clicks and by taps on
// the drawn bracket, by the keyboard and without script, with the tie-breaker's guess, and save;
// the players file is then what `import` writes for the same picks; before entries close nobody
// reaches another's bracket, after it everyone with the join link sees every bracket and nothing is
// saved; an entry taken while another copy holds the pool waits and lands when it is free; and a
// server killed with SIGKILL during 100 concurrent saves loses no save it acknowledged and leaves
// no torn file. Every wait is bounded.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/http_client.h"
#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

PlainRun run_in(const fs::path& pool, const std::string& arguments) {
  return run_without_terminal("/bin/sh", {"-c", "cd '" + pool.string() + "' && exec '" +
                                                    BRACKIVO_BINARY + "' " + arguments + " 2>&1"});
}

class ServeE2e : public ::testing::Test {
 protected:
  ServeE2e()
      : pool_(fresh_pool(std::string("serve-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    const PlainRun field =
        run_in(pool_, "field import '" BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv'");
    EXPECT_EQ(field.status, 0) << field.output;
  }
  ~ServeE2e() override { stop(SIGTERM); }

  // Starts the server; the join link it prints.
  std::string start(const std::vector<std::string>& extra = {}) {
    port_ = free_port();
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open((pool_ / "serve.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open((pool_ / "serve.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<std::string> args = {"brackivo", "serve",
                                       "-C",       pool_.string(),
                                       "--listen", "127.0.0.1:" + std::to_string(port_)};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(BRACKIVO_BINARY, argv.data());
      _exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      const std::string out = file_bytes(pool_ / "serve.out");
      std::smatch link;
      if (std::regex_search(out, link, std::regex("Join link: (\\S+)")) &&
          !http(port_, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").empty())
        return link[1];
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the server did not start: " << file_bytes(pool_ / "serve.log");
    return "";
  }
  int stop(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  // The node script's report, or a skip when the browser's set-up is not there.
  nlohmann::json browse(const std::string& link, const std::string& mode) {
    const fs::path modules = fs::path(BRACKIVO_BUILD_DIR) / "page-check" / "node_modules";
    if (std::system("command -v node >/dev/null 2>&1") != 0 ||
        !fs::exists(modules / "playwright-core") || !fs::exists("/usr/bin/chromium"))
      return nullptr;
    const fs::path out = fs::path(BRACKIVO_BUILD_DIR) / "serve-pages";
    fs::create_directories(out);
    const PlainRun run = run_shell(
        "flock '" + (out / ".browser.lock").string() +
        "' node '" BRACKIVO_SOURCE_DIR "/tests/e2e/page_check/serve_check.js' '" +
        modules.string() + "' /usr/bin/chromium '" + link + "' '" + (out / "entry").string() +
        "' " + mode + " 2>'" + (pool_ / "node.err").string() + "'");
    EXPECT_EQ(run.status, 0) << file_bytes(pool_ / "node.err");
    if (run.status != 0) return nlohmann::json::object();
    return nlohmann::json::parse(run.output);
  }

  std::string join_and_save(const std::string& code, const std::string& name) {
    std::string why;
    const std::string secret = join_pool_as(port_, code, name, &why);
    return secret.empty() ? why : save_whole_bracket(port_, secret);
  }
  static std::string code_of(const std::string& link) { return link.substr(link.size() - 32); }

  // PIKRAPLY.DAT as `import` writes it for the players' picks that `export` reads back.
  std::string imported_again() {
    const fs::path other = pool_.parent_path() / (pool_.filename().string() + "-imported");
    fs::remove_all(other);
    fs::create_directories(other);
    for (const char* file : {"PIKRATMS.DAT", "REGIONS.DAT", "TEAMS.DAT"})
      fs::copy_file(pool_ / file, other / file);
    const PlainRun exported =
        run_shell("cd '" + pool_.string() + "' && '" BRACKIVO_BINARY "' export --csv > '" +
                  (other / "form.csv").string() + "'");
    EXPECT_EQ(exported.status, 0);
    const PlainRun imported = run_in(other, "import form.csv");
    EXPECT_EQ(imported.status, 0) << imported.output;
    return file_bytes(other / "PIKRAPLY.DAT");
  }

  fs::path pool_;
  int port_ = 0;
  pid_t pid_ = -1;
};

TEST_F(ServeE2e, PlayersEnterTheirBracketsInTheBrowserAndSeeTheStandingsOnceEntriesClose) {
  // The pool has a tie-breaker: the entry page asks for the guess.
  put_file(pool_ / "TIEBREAK.DAT", "");
  const std::string link = start();
  ASSERT_FALSE(link.empty());
  const nlohmann::json open = browse(link, "open");
  if (open.is_null()) GTEST_SKIP() << "node, the page checkers or chromium are not installed";
  EXPECT_EQ(open["validation"].size(), 0u) << open["validation"].dump(1);
  EXPECT_EQ(open["axe"].size(), 0u) << open["axe"].dump(1);
  EXPECT_EQ(open["console"].size(), 0u) << open["console"].dump(1);
  EXPECT_EQ(open["script_ran"], true);
  EXPECT_EQ(open["private_link_shape"], true);
  for (const char* who : {"desk", "desk_changed", "phone", "noscript", "keyboard_saved"})
    EXPECT_EQ(open[who]["notice"], "Saved.") << who;
  // With script the page is the drawn bracket alone, nothing picked, everything missing.
  EXPECT_EQ(open["form_rounds_shown"], 0);
  EXPECT_EQ(open["tiebreak_field"], 1);
  EXPECT_EQ(open["at_start"]["pressed"], 0);
  EXPECT_EQ(open["at_start"]["missing"],
            "Still missing: 63 games (South 15, East 15, West 15, Midwest 15, final four 3) and "
            "the tie-breaker.");
  // Every game picked by clicks on the drawn bracket fills the form it sends.
  EXPECT_EQ(open["desk_picked"]["pressed"], 63);
  EXPECT_EQ(open["desk_picked"]["checked"], 63);
  EXPECT_EQ(open["desk_picked"]["champion"], "Champion: Auburn");
  EXPECT_EQ(open["desk_picked"]["missing"], "Still missing: the tie-breaker.");
  EXPECT_EQ(open["desk_all_missing"], "Every game is picked.");
  EXPECT_EQ(open["desk"]["missing"], "Every game is picked.");
  EXPECT_EQ(open["desk"]["guess"], "141");
  EXPECT_EQ(open["desk_after_save"]["pressed"], 63);
  // Another team in the first game clears the five later picks that carried Auburn.
  EXPECT_EQ(open["after_change"]["missing"], "Still missing: 5 games (South 3, final four 2).");
  EXPECT_EQ(open["after_change"]["pressed"], 58);
  EXPECT_EQ(open["after_change"]["champion"], "Champion: not picked yet");
  EXPECT_EQ(open["after_change_final"][0], "");
  EXPECT_NE(open["after_change_final"][1], "");
  EXPECT_EQ(open["desk_changed"]["missing"], "Still missing: 5 games (South 3, final four 2).");
  EXPECT_EQ(open["desk_changed"]["guess"], "141");
  // The keyboard alone: the bracket is one stop of Tab, the arrow keys move in it, Enter and
  // Space pick, and focus shows.
  const nlohmann::json& keys = open["keyboard"];
  EXPECT_LE(keys["tabs_in"], 3) << keys.dump(1);
  EXPECT_EQ(keys["first"]["game"], "0") << keys.dump(1);
  EXPECT_EQ(keys["first"]["side"], "0");
  EXPECT_EQ(keys["first"]["outline"], "solid");
  struct Step {
    const char* keys;
    std::string game, round, side;
    nlohmann::json pressed;  // null: not looked at
  };
  const nlohmann::json none = {"false", "false"}, first = {"true", "false"},
                       second = {"false", "true"};
  const Step steps[] = {
      {"Space", "0", "1", "0", first},
      {"ArrowDown Enter", "0", "1", "1", second},
      {"ArrowDown Space", "1", "1", "0", first},
      // Along the line game 1's winner takes: the second place of the next round's game.
      {"ArrowRight", "8", "2", "1", none},
      {"Enter", "8", "2", "1", second},
      // Back to the game that sends that place its team, on the team picked.
      {"ArrowLeft", "1", "1", "0", first},
      {"End", "7", "1", "1", nullptr},
      {"Home", "0", "1", "0", second},
      {"Control+End", "61", "5", "1", nullptr},
      // The semi-final's second place comes from the regional final on the right.
      {"ArrowRight", "59", "4", "0", nullptr},
      // The right-hand side runs right to left: Left goes on, Right back.
      {"focus-15 ArrowLeft", "23", "2", "0", nullptr},
      {"ArrowRight", "15", "1", "0", nullptr},
  };
  ASSERT_EQ(keys["steps"].size(), std::size(steps)) << keys.dump(1);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const nlohmann::json& got = keys["steps"][i];
    EXPECT_EQ(got["game"], steps[i].game) << steps[i].keys << ": " << got.dump();
    EXPECT_EQ(got["round"], steps[i].round) << steps[i].keys;
    EXPECT_EQ(got["side"], steps[i].side) << steps[i].keys;
    if (!steps[i].pressed.is_null()) {
      EXPECT_EQ(got["pressed"], steps[i].pressed) << steps[i].keys;
    }
    EXPECT_EQ(got["stops"], 1) << steps[i].keys;
    EXPECT_EQ(got["outline"], "solid") << steps[i].keys;
  }
  EXPECT_EQ(keys["next_game_teams"], nlohmann::json({"Alabama St", "Louisville"}));
  // Tab leaves the bracket for the tie-breaker and reaches Save; Shift+Tab comes back to the
  // team last reached.
  EXPECT_EQ(keys["tab_path"], nlohmann::json({"tiebreak", "save"}));
  EXPECT_EQ(keys["back_in"]["game"], "15");
  EXPECT_EQ(keys["back_in"]["side"], "0");
  EXPECT_EQ(open["keyboard_saved"]["missing"],
            "Still missing: 60 games (South 12, East 15, West 15, Midwest 15, final four 3) and "
            "the tie-breaker.");
  // By taps at 390 px: no sideways scroll, what is missing and Save always in view.
  EXPECT_EQ(open["phone_picked"]["pressed"], 63);
  EXPECT_EQ(open["phone"]["missing"], "Every game is picked.");
  EXPECT_EQ(open["phone"]["guess"], "150");
  EXPECT_LE(open["phone_scroll_width"], 390);
  EXPECT_EQ(open["phone_save_in_view"], true);
  EXPECT_EQ(open["phone_missing_in_view"], true);
  EXPECT_EQ(open["phone_checked_at_start"], 0);
  // Without script: one round at a time, the drawn bracket not shown.
  EXPECT_EQ(open["noscript"]["missing"], "Every game is picked.");
  EXPECT_EQ(open["noscript"]["guess"], "133");
  EXPECT_EQ(open["noscript_drawn_hidden"], true);
  EXPECT_EQ(open["noscript_rounds"], nlohmann::json({32, 16, 8, 4, 2, 1}));
  EXPECT_EQ(open["noscript_back_round"], "5");
  EXPECT_EQ(open["reach"]["standings"], 403);
  EXPECT_EQ(open["reach"]["guessed_link"], 404);
  EXPECT_EQ(open["reach"]["data_file"], 404);
  EXPECT_EQ(open["reach"]["own_entry"], 200);

  // The records are the import's own for the same picks, byte for byte, and the guesses
  // are the tie-breaker's.
  EXPECT_EQ(file_bytes(pool_ / "PIKRAPLY.DAT"), imported_again());
  const PlainRun guesses = run_in(pool_, "tiebreak");
  EXPECT_EQ(guesses.output, "Desk Player\t141\nPhone Player\t150\nNo Script\t133\n");
  // The log has no secret in it.
  const std::string log = file_bytes(pool_ / "serve.log");
  EXPECT_EQ(log.find(code_of(link)), std::string::npos);
  EXPECT_EQ(std::regex_search(log, std::regex("[0-9a-f]{32}")), false) << log;
  EXPECT_EQ(stop(SIGTERM), 0);

  const std::string players = file_bytes(pool_ / "PIKRAPLY.DAT");
  const std::string closed_link = start({"--close", "2000-01-01 00:00"});
  const nlohmann::json closed = browse(closed_link, "closed");
  EXPECT_EQ(closed["standings_status"], 200);
  EXPECT_EQ(closed["standings_names"].size(), 3u) << closed.dump(1);
  EXPECT_EQ(closed["save_after_close"], 403);
  EXPECT_EQ(closed["console"].size(), 0u) << closed["console"].dump(1);
  EXPECT_NE(closed["live_version"], "");
  EXPECT_EQ(closed["validation"].size(), 0u) << closed["validation"].dump(1);
  EXPECT_EQ(closed["axe"].size(), 0u) << closed["axe"].dump(1);
  EXPECT_EQ(file_bytes(pool_ / "PIKRAPLY.DAT"), players);
}

TEST_F(ServeE2e, AnEntryTakenWhileAnotherCopyHoldsThePoolLandsWhenItIsFree) {
  put_file(pool_ / "TIEBREAK.DAT", "");
  const std::string link = start();
  ASSERT_FALSE(link.empty());
  const int held = ::open((pool_ / "BRACKIVO.LCK").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::string why;
  const std::string secret = join_pool_as(port_, code_of(link), "Waiting Player", &why);
  ASSERT_FALSE(secret.empty()) << why;
  const std::string answer = save_whole_bracket(port_, secret, "&tb=137");
  EXPECT_NE(answer.find("your entry is kept"), std::string::npos) << answer;
  EXPECT_FALSE(fs::exists(pool_ / "PIKRAPLY.DAT"));
  ::close(held);
  bool landed = false;
  for (int i = 0; i < 100 && !landed; ++i) {
    landed = file_bytes(pool_ / "PIKRAPLY.DAT").find("Waiting Player") != std::string::npos &&
             fs::is_empty(pool_ / "inbox");
    if (!landed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(file_bytes(pool_ / "PIKRAPLY.DAT"), imported_again());
  // The guess waited with the picks and landed with them.
  EXPECT_EQ(run_in(pool_, "tiebreak").output, "Waiting Player\t137\n");
}

TEST_F(ServeE2e, AKillDuringAHundredConcurrentSavesLosesNoAcknowledgedSave) {
  // A hundred players on the roster, each with a private link.
  const PlainRun blank = run_shell("cd '" + pool_.string() + "' && '" BRACKIVO_BINARY "' template");
  ASSERT_EQ(blank.status, 0);
  std::string form = blank.output.substr(0, blank.output.find("\r\n") + 2);
  std::vector<std::string> names;
  for (int i = 1; i <= 100; ++i) {
    names.push_back("Player " + std::to_string(i));
    form += names.back() + ",Alabama St\r\n";
  }
  put_file(pool_ / "roster.csv", form);
  ASSERT_EQ(run_in(pool_, "import roster.csv").status, 0);
  std::string invite = "invite";
  for (const std::string& name : names)
    invite += " '" + name + "'";
  const PlainRun links = run_in(pool_, invite);
  ASSERT_EQ(links.status, 0) << links.output;
  std::vector<std::string> secrets;
  const std::regex secret("/p/([0-9a-f]{32})");
  for (std::sregex_iterator it(links.output.begin(), links.output.end(), secret), end; it != end;
       ++it)
    secrets.push_back((*it)[1]);
  ASSERT_EQ(secrets.size(), 100u);

  ASSERT_FALSE(start().empty());
  std::atomic<int> acknowledged_count{0};
  std::vector<int> acknowledged(100, 0);
  std::vector<std::thread> players;
  for (size_t i = 0; i < 100; ++i)
    players.emplace_back([&, i] {
      if (saved(save_whole_bracket(port_, secrets[i]))) {
        acknowledged[i] = 1;
        ++acknowledged_count;
      }
    });
  // The kill comes once some of the saves are acknowledged, with the others in flight.
  for (int i = 0; i < 400 && acknowledged_count < 30; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop(SIGKILL);
  for (std::thread& t : players)
    t.join();
  EXPECT_GT(acknowledged_count.load(), 0);

  // The file is whole, and holds every acknowledged bracket.
  const PlainRun exported = run_in(pool_, "export --csv");
  ASSERT_EQ(exported.status, 0) << exported.output;
  for (size_t i = 0; i < 100; ++i) {
    if (!acknowledged[i]) continue;
    const std::string row = "\n" + names[i] + ",Auburn";
    EXPECT_NE(exported.output.find(row), std::string::npos) << names[i];
  }
  EXPECT_FALSE(fs::exists(pool_ / "PIKRAPLY.TMP"));
  // A restart serves the same pool.
  ASSERT_FALSE(start().empty());
}

}  // namespace
}  // namespace brackivo::e2e
