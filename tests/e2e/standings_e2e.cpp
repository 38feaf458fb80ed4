// `brackivo standings` run as a program in a pool folder of its own: what each format
// prints against the outlook computed here from the same files, the exit statuses, and
// that it writes nothing into the folder but the page it is asked for; and the page at three
// stages of a season in the system's chromium (tests/e2e/page_check/check_page.js): valid
// HTML, no axe-core violation, readable at desktop and phone widths, one printed page a
// player and the results bracket on one landscape page, with screenshots kept in
// build/standings-page.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"
#include "model/game_table.h"
#include "model/region_names.h"
#include "model/team_catalogue.h"
#include "outlook/integer_solver.h"
#include "outlook/outlook.h"
#include "platform/file_layer.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/region_names_file.h"

namespace brackivo {
namespace {

namespace fs = std::filesystem;
using e2e::file_bytes;
using e2e::put_file;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

class StandingsE2e : public ::testing::Test {
 protected:
  StandingsE2e() {
    std::random_device rd;
    root_ = fs::temp_directory_path() /
            ("brackivo-standings-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    pool_ = root_ / "pool";
    fs::create_directories(pool_);
  }
  ~StandingsE2e() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  CommandRun run(const std::string& args) {
    std::string command = "cd '" + pool_.string() + "' && '" BRACKIVO_BINARY "' standings " + args +
                          " </dev/null >'" + (root_ / "out").string() + "' 2>'" +
                          (root_ / "err").string() + "'";
    int raw = std::system(command.c_str());
    CommandRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = file_bytes(root_ / "out");
    r.err = file_bytes(root_ / "err");
    return r;
  }

  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(pool_))
      names.insert(e.path().filename());
    return names;
  }

  // The field "R1-01".."R4-16", every game to the regional finals played (upper team wins)
  // but region 2's from its second round; then the national games are open. Players pick
  // at random on the field; names that need quoting and a code page 437 letter among them,
  // and one name twice.
  void write_pool() {
    std::string results;
    BracketSlots table;
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 8; ++s)
        for (int c = 1; c <= 2; ++c)
          value_at(table, {r, s, c}) =
              "R" + std::to_string(r) + "-" + std::to_string((s - 1) * 2 + c);
    BracketSlots truth = table;
    auto feeder = [](int s, int c) {
      return s <= 12   ? 2 * (s - 9) + c
             : s <= 14 ? 9 + 2 * (s - 13) + c - 1
             : s == 15 ? 13 + c - 1
                       : 15;
    };
    std::mt19937 random(5);
    auto play = [&](BracketSlots& b, bool coin) {
      for (int s = 9; s <= 16; ++s)
        for (int r = 1; r <= 4; ++r)
          for (int c = 1; c <= (s == 16 ? 1 : 2); ++c) {
            int f = feeder(s, c);
            value_at(b, {r, s, c}) = value_at(b, {r, f, coin && random() % 2 ? 2 : 1});
          }
      value_at(b, {1, 17, 1}) = value_at(b, {coin && random() % 2 ? 3 : 1, 16, 1});
      value_at(b, {1, 17, 2}) = value_at(b, {coin && random() % 2 ? 4 : 2, 16, 1});
      value_at(b, {1, 18, 1}) = value_at(b, {1, 17, coin && random() % 2 ? 2 : 1});
    };
    play(truth, false);
    for (int s = 13; s <= 16; ++s)
      for (int c = 1; c <= 2; ++c)
        value_at(truth, {2, s, c}) = "";
    value_at(truth, {1, 17, 1}) = value_at(truth, {1, 17, 2}) = value_at(truth, {1, 18, 1}) = "";
    for_each_place([&](int r, int s, int c) { append_value(results, value_at(truth, {r, s, c})); });
    put_file(pool_ / kResultsFile, results);

    std::string players;
    const std::string names[] = {"Ann", "M\x81ller, \"Bo\"", "Cy", "Ann", "Dee", "Ed"};
    for (const std::string& name : names) {
      BracketSlots picks = table;
      play(picks, true);
      value_at(picks, {1, 18, 2}) = name;
      append_value(players, name);
      for_each_place([&](int r, int s, int c) {
        append_value(players, value_at(picks, {r, s, c}));
      });
    }
    put_file(pool_ / kPlayersFile, players);
  }

  PoolOutlook expected(ChancesFrom from = ChancesFrom::kCoin) {
    file_layer().pool_folder = pool_.string();
    BracketSlots results;
    load_results(results);
    PoolOutlook o = compute_outlook(results, *read_players(), nullptr, ChanceSource{from, {}});
    file_layer().pool_folder.clear();
    return o;
  }

  fs::path root_, pool_;
};

std::string utf8_name(const std::string& cp437) {
  return cp437 == "M\x81ller, \"Bo\"" ? "M\xC3\xBCller, \"Bo\"" : cp437;
}

TEST_F(StandingsE2e, EveryFormatAgreesWithTheOutlook) {
  write_pool();
  const std::set<std::string> before = files();
  const PoolOutlook want = expected();
  ASSERT_EQ(want.undecided_games, 10);

  // With --coin every game is a coin toss, and the formats are what they always were.
  CommandRun json = run("--json --coin");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, "");
  auto j = nlohmann::json::parse(json.out);
  EXPECT_FALSE(j.contains("chances_from"));
  EXPECT_EQ(j["undecided_games"], 10);
  EXPECT_EQ(j["outcomes"], 1024);
  EXPECT_EQ(j["win_share_exact"], true);
  ASSERT_EQ(j["players"].size(), want.players.size());
  for (size_t i = 0; i < want.players.size(); ++i) {
    const PlayerOutlook& w = want.players[i];
    const auto& p = j["players"][i];
    EXPECT_EQ(p["rank"], w.rank);
    EXPECT_EQ(p["name"], utf8_name(w.name));
    EXPECT_EQ(p["points"], w.points);
    EXPECT_EQ(p["max_possible"], w.max_possible);
    EXPECT_EQ(p["first_place"], first_place_text(w.first_place));
    EXPECT_DOUBLE_EQ(p["win_share"].get<double>(), w.win_share);
    ASSERT_EQ(p["scenario"].size(), w.scenario.size());
    for (size_t k = 0; k < w.scenario.size(); ++k) {
      const ScenarioPick& s = w.scenario[k];
      EXPECT_EQ(p["scenario"][k]["place"],
                (nlohmann::json{s.place.region, s.place.slot, s.place.column}));
      EXPECT_EQ(p["scenario"][k]["round"], s.round);
      EXPECT_EQ(p["scenario"][k]["winner"], s.winner);
    }
    ASSERT_EQ(p["needs"].size(), w.needs.size());
    for (size_t k = 0; k < w.needs.size(); ++k)
      EXPECT_EQ(p["needs"][k]["winner"], w.needs[k].winner);
  }
  ASSERT_EQ(j["next_games"].size(), want.next_games.size());
  ASSERT_GT(want.next_games.size(), 0u);
  for (size_t i = 0; i < want.next_games.size(); ++i) {
    const NextGame& w = want.next_games[i];
    const auto& g = j["next_games"][i];
    EXPECT_EQ(g["place"], (nlohmann::json{w.place.region, w.place.slot, w.place.column}));
    EXPECT_EQ(g["teams"], (nlohmann::json{w.teams[0], w.teams[1]}));
    ASSERT_EQ(g["players"].size(), w.players.size());
    for (size_t k = 0; k < w.players.size(); ++k) {
      EXPECT_EQ(g["players"][k]["name"], utf8_name(w.players[k].name));
      for (int t = 0; t < 2; ++t) {
        const auto& if_wins = g["players"][k]["if"][w.teams[size_t(t)]];
        EXPECT_EQ(if_wins["first_place"], first_place_text(w.players[k].if_wins[size_t(t)]));
        EXPECT_DOUBLE_EQ(if_wins["win_share"].get<double>(), w.players[k].win_share_if[size_t(t)]);
      }
    }
  }

  CommandRun csv = run("--csv --coin");
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "rank,name,points,max_possible,first_place,win_share,win_share_estimated\r");
  for (const PlayerOutlook& w : want.players) {
    ASSERT_TRUE(std::getline(lines, line));
    std::string name = w.name == "Ann"     ? "Ann"
                       : w.name.size() > 3 ? "\"M\xC3\xBCller, \"\"Bo\"\"\""
                                           : w.name;
    EXPECT_EQ(
        line.rfind(std::to_string(w.rank) + "," + name + "," + std::to_string(w.points) + "," +
                       std::to_string(w.max_possible) + "," + first_place_text(w.first_place) + ",",
                   0),
        0u)
        << line;
  }

  CommandRun text = run("--coin");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find(
                "10 games undecided, 1024 outcomes.\nWin shares counted over every outcome.\n\n"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(text.out.find("Chance"), std::string::npos);

  // By default the chances come from the seeds, beside the same shares.
  const PoolOutlook seeded = expected(ChancesFrom::kSeeds);
  auto chances = nlohmann::json::parse(run("--json").out);
  EXPECT_EQ(chances["chances_from"], "seeds");
  EXPECT_EQ(chances["chances_exact"], true);
  ASSERT_EQ(chances["players"].size(), seeded.players.size());
  for (size_t i = 0; i < seeded.players.size(); ++i) {
    EXPECT_DOUBLE_EQ(chances["players"][i]["chance"].get<double>(), seeded.players[i].chance);
    EXPECT_DOUBLE_EQ(chances["players"][i]["win_share"].get<double>(), want.players[i].win_share);
  }
  for (size_t i = 0; i < seeded.next_games.size(); ++i)
    for (size_t k = 0; k < seeded.next_games[i].players.size(); ++k) {
      const RootingInterest& w = seeded.next_games[i].players[k];
      const auto& p = chances["next_games"][i]["players"][k];
      EXPECT_DOUBLE_EQ(p["chance"].get<double>(), w.chance);
      for (int t = 0; t < 2; ++t)
        EXPECT_DOUBLE_EQ(p["if"][seeded.next_games[i].teams[size_t(t)]]["chance"].get<double>(),
                         w.chance_if[size_t(t)]);
    }
  const std::string seeded_csv = run("--csv").out;
  EXPECT_EQ(seeded_csv.rfind("rank,name,points,max_possible,first_place,win_share,"
                             "win_share_estimated,chance,chances_from\r\n",
                             0),
            0u);
  char first[32];
  std::snprintf(first, sizeof first, ",no,%.6f,seeds\r\n", seeded.players[0].chance);
  EXPECT_NE(seeded_csv.find(first), std::string::npos) << seeded_csv;
  const std::string seeded_text = run("").out;
  EXPECT_NE(seeded_text.find("Win shares counted over every outcome.\nChances from the seeds"),
            std::string::npos)
      << seeded_text;
  EXPECT_NE(seeded_text.find("First place  Win share   Chance\n"), std::string::npos);
  EXPECT_NE(text.out.find("Next games: who to root for"), std::string::npos);

  CommandRun page = run("--html");
  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_EQ(page.out.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(files(), before) << "the command writes no file of its own";

  // A file of the user's that looks like a temporary name is not the page's to replace.
  std::ofstream(root_ / "page.html.tmp", std::ios::binary) << "mine";
  CommandRun saved = run("--html -o ../page.html");
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(file_bytes(root_ / "page.html"), page.out);
  EXPECT_EQ(files(), before);
  EXPECT_EQ(file_bytes(root_ / "page.html.tmp"), "mine");
  for (const auto& entry : fs::directory_iterator(root_))
    EXPECT_NE(entry.path().filename().string().rfind(".page.html.", 0), 0u)
        << "left behind: " << entry.path();

  CommandRun nowhere = run("--html -o ../missing/page.html");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.out, "");
  EXPECT_NE(nowhere.err.find("cannot write ../missing/page.html"), std::string::npos)
      << nowhere.err;
  EXPECT_EQ(files(), before);
}

std::string blank_results() {
  std::string bytes;
  for (int i = 0; i < kBracketValues; ++i)
    bytes += " \r\n";
  return bytes;
}

TEST_F(StandingsE2e, MissingFilesAndBadUsage) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> prepare;
    const char* args;
    int status;
    const char* message;  // in the one line on standard error; "" for usage
  } cases[] = {
      {"no files", [](const fs::path&) {}, "", 1, "no results"},
      {"empty results",
       [](const fs::path& p) {
         put_file(p / kResultsFile, "");
         put_file(p / kPlayersFile, "x\r\n");
       },
       "", 1, "no results"},
      {"no players", [](const fs::path& p) { put_file(p / kResultsFile, blank_results()); },
       "--json", 1, "no players"},
      {"empty players",
       [](const fs::path& p) {
         put_file(p / kResultsFile, blank_results());
         put_file(p / kPlayersFile, "");
       },
       "--csv", 1, "no players"},
      {"unknown option", [](const fs::path&) {}, "--bogus", 2, ""},
      {"two formats", [](const fs::path&) {}, "--csv --json", 2, ""},
      {"-o without --html", [](const fs::path&) {}, "-o x.html", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(pool_))
      fs::remove(e.path());
    c.prepare(pool_);
    CommandRun r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    if (c.status == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
  }
  CommandRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--json"), std::string::npos);
}

// A damaged results table: each damage said on standard error with the file, its line and
// the game, and the pool answered as it stands (exit 0, the outlook on standard output). A
// file cut short is refused as it is read (the commands' safety tests).
// Without the integer solver the hardest pools' searches could only branch on, for minutes
// and gigabytes: a copy of the program without it says so in one line before it starts, and
// answers once the solver is beside it.
TEST_F(StandingsE2e, WithoutTheIntegerSolverACopySaysSoInOneLine) {
  if (fs::exists(fs::path(BRACKIVO_MODULEDIR) / kIntegerSolverModule))
    GTEST_SKIP() << kIntegerSolverModule << " is installed in " << BRACKIVO_MODULEDIR;
  const fs::path pool = e2e::stocked_pool("no-solver");
  const fs::path program = e2e::fresh_pool("no-solver-program");
  for (const char* file : {"brackivo", "brackivo-commands.so"})
    fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / file, program / file);
  auto standings = [&](int& status) {
    const std::string command =
        (program / "brackivo").string() + " standings -C " + pool.string() + " </dev/null 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buf[4096];
    for (size_t n; pipe && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
      out.append(buf, n);
    status = pipe ? WEXITSTATUS(::pclose(pipe)) : -1;
    return out;
  };
  int status = 0;
  std::string out = standings(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(
      out.rfind(std::string("brackivo standings: ") + kIntegerSolverModule + " is not installed",
                0),
      0u)
      << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / kIntegerSolverModule,
                program / kIntegerSolverModule);
  out = standings(status);
  EXPECT_EQ(status, 0) << out;
}

TEST_F(StandingsE2e, SaysEachDamageOfTheResults) {
  write_pool();
  std::vector<std::string> lines;
  {
    std::string bytes = file_bytes(pool_ / kResultsFile);
    for (size_t start = 0; start < bytes.size();) {
      size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
  }
  ASSERT_EQ(lines.size(), 144u);
  auto write = [&](const std::vector<std::string>& values) {
    std::string bytes;
    for (const std::string& v : values)
      append_value(bytes, v);
    put_file(pool_ / kResultsFile, bytes);
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    std::vector<std::string> said;
  } cases[] = {
      {"a winner who is not one of the game's teams",
       [](std::vector<std::string>& v) {
         v[size_t(file_position({1, 9, 1}))] = "Nobody";
       },
       {"PIKRATMS.DAT line " + std::to_string(file_position({1, 9, 1}) + 1) +
        " (EAST R1 G1): Nobody won it, who is not one of its teams (R1-1, R1-2)"}},
      {"a game decided before its teams are known",
       [](std::vector<std::string>& v) {
         v[size_t(file_position({2, 9, 1}))] = " ";
         v[size_t(file_position({2, 13, 1}))] = "R2-1";
       },
       {"PIKRATMS.DAT line " + std::to_string(file_position({2, 13, 1}) + 1) +
        " (WEST R2 G1): R2-1 won it while one of its teams is not known"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> values = lines;
    c.damage(values);
    write(values);
    CommandRun r = run("--json");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& said : c.said)
      EXPECT_NE(r.err.find("brackivo standings: " + said), std::string::npos) << r.err;
    nlohmann::json answered;
    EXPECT_NO_THROW(answered = nlohmann::json::parse(r.out));
    EXPECT_EQ(answered["players"].size(), 6u);
  }
  write(lines);
  EXPECT_EQ(run("").err, "");
}

// A long run says how far it is only where standard error is a terminal: 100 players and
// 24 games to play, every outcome counted, on one core (a second and more).
TEST_F(StandingsE2e, SaysHowFarItIsOnlyOnATerminal) {
  BracketSlots field;
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c)
        value_at(field, {r, s, c}) =
            "R" + std::to_string(r) + "-" + std::to_string((s - 1) * 2 + c);
  std::mt19937 random(9);
  BracketSlots results = field;
  int played = 0;
  for (int round = 1; round <= 2; ++round)
    for (const Game& g : games())
      if (g.round == round && played < 32 + 7) {
        value_at(results, g.place) = value_at(results, g.feeders[random() % 2]);
        ++played;
      }
  ASSERT_EQ(played, 39);
  std::string table, players;
  for_each_place([&](int r, int s, int c) { append_value(table, value_at(results, {r, s, c})); });
  put_file(pool_ / kResultsFile, table);
  for (int p = 0; p < 100; ++p) {
    BracketSlots picks = field;
    for (const Game& g : games())
      value_at(picks, g.place) = value_at(picks, g.feeders[random() % 2]);
    const std::string name = "P" + std::to_string(p);
    value_at(picks, {1, 18, 2}) = name;
    append_value(players, name);
    for_each_place([&](int r, int s, int c) { append_value(players, value_at(picks, {r, s, c})); });
  }
  put_file(pool_ / kPlayersFile, players);
  const std::string one_core =
      std::system("command -v taskset >/dev/null 2>&1") == 0 ? "taskset -c 0 " : "";

  const std::string quiet_command = "cd '" + pool_.string() + "' && " + one_core +
                                    "'" BRACKIVO_BINARY "' standings --csv --coin >'" +
                                    (root_ / "quiet").string() + "' 2>'" +
                                    (root_ / "err").string() + "'";
  ASSERT_EQ(std::system(quiet_command.c_str()), 0);
  CommandRun quiet{0, file_bytes(root_ / "quiet"), file_bytes(root_ / "err")};
  EXPECT_NE(quiet.out.find(",no\r\n"), std::string::npos) << "every outcome counted";
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");

  if (std::system("command -v script >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "script (util-linux) is not installed: no terminal to run it on";
  // script gives the command a terminal; its standard output still goes to a file. The line
  // is shown once the outlook has taken over a second, and a fast machine may need less: so
  // the command is stopped for a second and a half once its second thread (the one that
  // shows the line) is up, and then has all its work still ahead of it, whatever the speed.
  const std::string run = (root_ / "run.sh").string();
  put_file(run, "cd '" + pool_.string() + "' || exit 1\n" + one_core +
                    "'" BRACKIVO_BINARY "' standings --csv --coin >'" + (root_ / "out").string() +
                    "' &\n"
                    "pid=$!\n"
                    "while kill -0 $pid 2>/dev/null && "
                    "[ \"$(ls /proc/$pid/task 2>/dev/null | wc -l)\" -lt 2 ]; do sleep 0.01; done\n"
                    "kill -STOP $pid 2>/dev/null && sleep 1.5 && kill -CONT $pid\n"
                    "wait $pid\n");
  const std::string command =
      "script -qec 'sh " + run + "' /dev/null >'" + (root_ / "shown").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string shown = file_bytes(root_ / "shown");
  EXPECT_NE(shown.find("brackivo standings: "), std::string::npos) << shown;
  EXPECT_TRUE(shown.find(" of 100 players") != std::string::npos ||
              shown.find("counting the outcomes, ") != std::string::npos)
      << shown;
  // The line is cleared at the end, and the data are the same as without a terminal.
  EXPECT_NE(shown.rfind("\r\x1b[K"), std::string::npos);
  EXPECT_EQ(file_bytes(root_ / "out"), quiet.out);
}

// A season's pool: 64 teams of the catalogue, twelve players (one name twice, names that need
// escaping, one of the name field's full 21 letters, so that ranks reach two digits) who
// mostly pick the upper team, and the results up to a stage.
class StandingsPageE2e : public StandingsE2e {
 protected:
  // Results of the games for which `played` holds, the upper team winning seven times in ten.
  void write_season(const std::function<bool(const Game&)>& played) {
    const TeamCatalogue catalogue = make_team_catalogue();
    BracketSlots field;
    int next = 3;
    for_each_place([&](int r, int s, int c) {
      if (s <= 8) value_at(field, {r, s, c}) = catalogue[size_t(next)], next += 4;
    });
    auto play = [](BracketSlots& b, std::mt19937& random,
                   const std::function<bool(const Game&)>& on) {
      for (const Game& g : games())
        if (on(g)) value_at(b, g.place) = value_at(b, g.feeders[random() % 10 < 7 ? 0 : 1]);
    };
    std::mt19937 random(21);
    BracketSlots truth = field;
    play(truth, random, played);
    std::string results;
    for_each_place([&](int r, int s, int c) { append_value(results, value_at(truth, {r, s, c})); });
    put_file(pool_ / kResultsFile, results);

    std::string players;
    const std::string names[] = {"Ann",
                                 "M\x81ller, \"Bo\"",
                                 "Cy",
                                 "Ann",
                                 "Dee <b>",
                                 "Ed & Flo",
                                 "WWWWWWWWWWWWWWWWWWWWW",
                                 "Gus",
                                 "Hal",
                                 "Ivy",
                                 "Jo",
                                 "Kit"};
    for (const std::string& name : names) {
      BracketSlots picks = field;
      play(picks, random, [](const Game&) { return true; });
      value_at(picks, {1, 18, 2}) = name;
      append_value(players, name);
      for_each_place([&](int r, int s, int c) {
        append_value(players, value_at(picks, {r, s, c}));
      });
    }
    put_file(pool_ / kPlayersFile, players);
  }

  // The page of the stage through `brackivo standings --html`, checked in the browser.
  void check_stage(const std::string& stage) {
    const fs::path out = fs::path(BRACKIVO_BUILD_DIR) / "standings-page";
    fs::create_directories(out);
    const fs::path html = out / (stage + ".html");
    CommandRun made = run("--html -o '" + html.string() + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    page_ = file_bytes(html);
    EXPECT_TRUE(std::regex_search(
        page_, std::regex("<p class=\"meta\">\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\. ")))
        << "the date and the time of day";

    const fs::path modules = fs::path(BRACKIVO_BUILD_DIR) / "page-check" / "node_modules";
    if (std::system("command -v node >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "node is not installed (tools/install-deps.sh adds nodejs and npm)";
    if (!fs::exists(modules / "playwright-core") || !fs::exists(modules / "axe-core") ||
        !fs::exists(modules / "html-validate"))
      GTEST_SKIP() << "the page checkers are not installed in " << modules
                   << " (the build runs tools/install-page-checkers.sh; it needs npm and the "
                      "npm registry)";
    const std::string chromium = fs::exists("/usr/bin/chromium") ? "/usr/bin/chromium" : "";
    if (chromium.empty())
      GTEST_SKIP() << "chromium is not installed (tools/install-deps.sh adds it)";

    // One browser at a time (flock on a file of the output folder): the stages' tests may run
    // side by side, and three browsers at once weigh on the timed tests beside them.
    const std::string command =
        "flock '" + (out / ".browser.lock").string() +
        "' node '" BRACKIVO_SOURCE_DIR "/tests/e2e/page_check/check_page.js' '" + modules.string() +
        "' '" + chromium + "' '" + html.string() + "' '" + (out / stage).string() + "' 2>'" +
        (root_ / "check-err").string() + "'";
    const e2e::PlainRun check = e2e::run_shell(command);
    ASSERT_EQ(check.status, 0) << file_bytes(root_ / "check-err");
    const auto report = nlohmann::json::parse(check.output);

    EXPECT_EQ(report["validation"].size(), 0u) << report["validation"].dump(1);
    const PoolOutlook want = expected();
    for (const char* width : {"1280", "390"}) {
      SCOPED_TRACE(std::string(width) + " px");
      const auto& seen = report["widths"][width];
      EXPECT_EQ(seen["axe_folded"].size(), 0u) << seen["axe_folded"].dump(1);
      EXPECT_EQ(seen["axe_unfolded"].size(), 0u) << seen["axe_unfolded"].dump(1);
      for (const char* state : {"", "unfolded"}) {
        const auto& l = *state ? seen[state] : seen;
        EXPECT_LE(l["scroll_width"], l["viewport"]) << state << ": the page scrolls sideways";
        EXPECT_LE(l["widest"], l["viewport"])
            << state << ": " << l["widest_element"] << " sticks out";
        EXPECT_EQ(l["wrapped_ranks"].size(), 0u) << l["wrapped_ranks"].dump();
        EXPECT_EQ(l["clipped"].size(), 0u) << l["clipped"].dump();
        EXPECT_GE(l["smallest_text"], 10) << state;
      }
      EXPECT_EQ(seen["link_unfolds"], true) << "a ranking link unfolds the player's bracket";
      // The ranking as the browser shows it: rank, player, points and most possible of each.
      ASSERT_EQ(seen["rows"].size(), want.players.size());
      for (size_t i = 0; i < want.players.size(); ++i) {
        const auto& row = seen["rows"][i];
        const PlayerOutlook& w = want.players[i];
        std::string name = utf8_name(w.name);
        EXPECT_EQ(row[0], std::to_string(w.rank)) << name;
        EXPECT_EQ(row[1], name);
        EXPECT_EQ(row[3], std::to_string(w.points)) << name;
        // With a tie-breaker, each player's guess beside the points.
        const size_t guess = guesses_.empty() ? 0 : 1;
        if (guess) {
          const auto it = guesses_.find(name);
          EXPECT_EQ(row[4], it == guesses_.end() ? "\u2013" : it->second) << name;
        }
        // After the final the ranking is the points alone.
        if (want.undecided_games > 0)
          EXPECT_EQ(row[4 + guess], std::to_string(w.max_possible)) << name;
        else
          EXPECT_EQ(row.size(), 4u + guess) << name;
      }
      EXPECT_EQ(seen["players"], 12);
      EXPECT_TRUE(fs::exists(out / (stage + "-" + width + ".png")));
    }
    EXPECT_EQ(report["print"]["brackets_shown"], 12) << "printed, the folded brackets show";
    EXPECT_EQ(report["print"]["player_pages"], 12)
        << "one printed page a player: " << report["print"].dump();
    EXPECT_EQ(report["print"]["results_pages"], 1)
        << "the results on one page of the printout: " << report["print"].dump();
    EXPECT_EQ(report["print"]["results_alone"], 1)
        << "the results printed alone: " << report["print"].dump();
    EXPECT_EQ(report["print"]["results_landscape"], true);
  }

  // The guesses of the pool's tie-breaker, when the stage has one.
  void write_guesses(std::map<std::string, std::string> guesses) {
    std::string file;
    for (const auto& [name, points] : guesses)
      file += name + "\t" + points + "\r\n";
    put_file(pool_ / "TIEBREAK.DAT", file);
    guesses_ = std::move(guesses);
  }

  std::string page_;
  std::map<std::string, std::string> guesses_;
};

TEST_F(StandingsPageE2e, BeforeAnyGame) {
  write_season([](const Game&) { return false; });
  check_stage("before-any-game");
  EXPECT_NE(page_.find("Before the first game."), std::string::npos);
}

TEST_F(StandingsPageE2e, MidSecondRound) {
  int second_round = 0;
  write_season(
      [&](const Game& g) { return g.round == 1 || (g.round == 2 && ++second_round <= 6); });
  // With a tie-breaker: its guesses are a column of the ranking.
  write_guesses({{"Cy", "141"}, {"Ivy", "128"}, {"Kit", "0"}});
  check_stage("mid-second-round");
  EXPECT_NE(page_.find("During the second round (6 of 16 games played)."), std::string::npos);
}

// With the regions' real names, as a field from a file brings them.
TEST_F(StandingsPageE2e, AfterTheFinal) {
  write_season([](const Game&) { return true; });
  put_file(pool_ / kRegionNamesFile, "South\r\nEast\r\nWest\r\nMidwest\r\n");
  check_stage("after-the-final");
  EXPECT_NE(page_.find("won the final."), std::string::npos);
  EXPECT_NE(page_.find("<h3>Midwest</h3>"), std::string::npos);
  EXPECT_NE(page_.find("Semi-final South v West"), std::string::npos);
}

}  // namespace
}  // namespace brackivo
