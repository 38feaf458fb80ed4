// Some commands change several files that must agree: `field import` the pool's own teams,
// the region names, the field and (from the file's Rating column) the ratings; `won --score`
// the results and the tie-breaker; `import` of a form with guesses the players and the
// tie-breaker; and the server, saving a player's bracket with a new guess or draining its
// inbox of such entries, the same two (through tests/e2e/programs/entry_save, the server's
// own save in a program of its own). The field import's new set always has ratings; the set before
// has other ratings or none, so that the ratings file is both replaced and made. Each is killed
// with SIGKILL at random moments of its run, some hundreds of times over; after every kill the pool
// must read, to every command, as the set before the change or the set after it, never a mix; and
// the next writer leaves the files themselves as one set or the other. The server's next writer is
// the server itself: its save or drain run again to the end must leave the new set, its inbox done.
// The kills of a change are shared out over shards that ctest runs side by side; each shard makes a
// fixed number of kills (BRACKIVO_FIELD_KILLS, or the change's own), so that the run's length
// depends on no clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Files = std::map<std::string, std::string>;

// A change of several files, and how the pool is made ready for it.
struct JointChange {
  const char* name;
  std::vector<std::string> files;     // the set that changes together
  std::vector<std::string> args;      // the command that changes it
  std::vector<std::string> readings;  // the commands whose output is the pool's reading
  int shards, kills;                  // the kills: per shard, over `shards` shards
  // Puts the set before the change into the pool, and what the command reads.
  std::function<void(const fs::path&)> prepare;
  const char* program = BRACKIVO_BINARY;  // what runs `args`
  // The next writer is the change itself, run again to its end (else `teams add`).
  bool rerun = false;
};

Files files_of(const fs::path& pool, const std::vector<std::string>& set) {
  Files files;
  for (const std::string& f : set)
    files[f] = fs::exists(pool / f) ? file_bytes(pool / f) : std::string("(none)");
  return files;
}

// Every other file of the pool (the inputs, the files the change reads), as they are.
Files rest_of(const fs::path& pool, const std::vector<std::string>& set) {
  Files files;
  for (const auto& e : fs::directory_iterator(pool))
    if (e.is_regular_file() && std::find(set.begin(), set.end(), e.path().filename()) == set.end())
      files[e.path().filename().string()] = file_bytes(e.path());
  return files;
}

void put_files(const fs::path& pool, const Files& files) {
  for (const auto& [name, bytes] : files)
    if (bytes == "(none)")
      fs::remove(pool / name);
    else
      put_file(pool / name, bytes);
  fs::remove(pool / "FIELD.JNL");
  fs::remove_all(pool / "history");
}

// The entries waiting in the server's inbox, by file name.
Files inbox_of(const fs::path& pool) {
  Files files;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(pool / "inbox", error))
    files[e.path().filename().string()] = file_bytes(e.path());
  return files;
}

void put_inbox(const fs::path& pool, const Files& inbox) {
  fs::remove_all(pool / "inbox");
  if (inbox.empty()) return;
  fs::create_directory(pool / "inbox");
  for (const auto& [name, bytes] : inbox)
    put_file(pool / "inbox" / name, bytes);
}

// Whether a form waits in the inbox (a guess file left beside none is no entry).
bool forms_wait(const fs::path& pool) {
  for (const auto& [name, bytes] : inbox_of(pool))
    if (name.size() > 4 && name.substr(name.size() - 4) == ".csv") return true;
  return false;
}

// The program run in the pool with its output to a file; its exit status.
int run_in(const fs::path& pool, const std::string& args, std::string* out = nullptr,
           const std::string& program = BRACKIVO_BINARY) {
  const fs::path to = pool.parent_path() / (pool.filename().string() + ".out");
  const std::string command = "cd '" + pool.string() + "' && '" + program + "' " + args +
                              " </dev/null >'" + to.string() + "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  if (out) *out = file_bytes(to);
  fs::remove(to);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string command_text(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args)
    text += (text.empty() ? "'" : " '") + a + "'";
  return text;
}

// What the commands read of the pool.
std::string reading_of(const fs::path& pool, const JointChange& change) {
  std::string reading;
  for (const std::string& command : change.readings) {
    std::string out;
    run_in(pool, command, &out);
    reading += out + "--\n";
  }
  return reading;
}

// A field file with a Rating column: every team rated by its seed, `shift` points up.
std::string with_ratings(const std::string& field, int shift) {
  std::istringstream in(field);
  std::string line, out;
  for (bool header = true; std::getline(in, line); header = false) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t seed = line.find(',') + 1;
    out += line + "," +
           (header ? std::string("Rating")
                   : std::to_string(shift + 20 - std::stoi(line.substr(seed)))) +
           "\n";
  }
  return out;
}

// The 2025 field, rated, and an older one of the same teams but one, its regions in another
// order, not rated.
std::string new_field() {
  return with_ratings(file_bytes(BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv"), 0);
}

std::string old_field() {
  std::istringstream in(new_field());
  std::string header, line;
  std::getline(in, header);
  header = header.substr(0, header.rfind(','));
  std::vector<std::string> east, rest;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    line = line.substr(0, line.rfind(','));
    if (const size_t at = line.find(",Troy"); at != std::string::npos)
      line = line.substr(0, at) + ",Qwerty" + line.substr(at + 5);
    (line.rfind("East,", 0) == 0 ? east : rest).push_back(line);
  }
  std::string out = header + "\n";
  for (const auto* part : {&east, &rest})
    for (const std::string& l : *part)
      out += l + "\n";
  return out;
}

// The field "East 01".."Mid 16", three players and their guesses, every game decided for the
// upper team but the final (East 01 v West 01).
void final_to_play(const fs::path& pool) {
  put_file(pool / "PIKRATMS.DAT", field_results_lf());
  put_file(pool / "PIKRAPLY.DAT", players_lf(3));
  put_file(pool / "TIEBREAK.DAT", "Player 1\t140\r\nPlayer 2\t130\r\n");
  const char* regions[] = {"East", "West", "South", "Mid"};
  std::string winners;
  for (int step = 2; step <= 16; step *= 2)
    for (const char* region : regions)
      for (int seed = 1; seed <= 16; seed += step) {
        char team[16];
        std::snprintf(team, sizeof team, "%s %02d", region, seed);
        winners += std::string(" '") + team + "'";
      }
  ASSERT_EQ(run_in(pool, "won" + winners + " 'East 01' 'West 01'"), 0);
}

// The field import from the older field, rated `shift` points up or (without) not at all.
std::function<void(const fs::path&)> older_field(std::optional<int> shift) {
  return [shift](const fs::path& pool) {
    put_file(pool / "old.csv", shift ? with_ratings(old_field(), *shift) : old_field());
    put_file(pool / "new.csv", new_field());
    ASSERT_EQ(run_in(pool, "field import old.csv"), 0);
  };
}

// The same pool before the final, and a form of two players more, with their guesses.
void players_to_import(const fs::path& pool) {
  final_to_play(pool);
  std::string form;
  ASSERT_EQ(run_in(pool, "template", &form), 0);
  std::vector<std::vector<std::string>> rows;
  for (size_t at = 0, end; (end = form.find("\r\n", at)) != std::string::npos; at = end + 2) {
    rows.emplace_back();
    std::istringstream line(form.substr(at, end - at));
    for (std::string cell; std::getline(line, cell, ',');)
      rows.back().push_back(cell);
  }
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].back(), "Tie-breaker");
  for (const char* player : {"New 1,120", "New 2,99"}) {
    const std::string name(player, std::strchr(player, ',') - player);
    std::string row = name;
    for (size_t c = 1; c + 1 < rows[0].size(); ++c)
      row += "," + (rows[0][c].find(" R1 ") != std::string::npos
                        ? rows[1][c].substr(0, rows[1][c].find(" v "))
                        : std::string());
    form += row + "," + std::string(std::strchr(player, ',') + 1) + "\r\n";
  }
  put_file(pool / "form.csv", form);
}

// A pool before the final, and in its inbox, taken while the pool was held, two entries
// with their guesses: a player on file changing picks and guess, and a new player.
void entries_waiting(const fs::path& pool) {
  final_to_play(pool);
  const int held = ::open((pool / "BRACKIVO.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::string out;
  EXPECT_EQ(run_in(pool, "save 'Player 1' 5 155", &out, ENTRY_SAVE), 0);
  EXPECT_NE(out.find("your entry is kept"), std::string::npos) << out;
  EXPECT_EQ(run_in(pool, "save 'New 1' 40 99", &out, ENTRY_SAVE), 0);
  ::close(held);
  ASSERT_EQ(inbox_of(pool).size(), 4u);
}

const JointChange kChanges[] = {
    {"field-import",
     {"PIKRATMS.DAT", "TEAMS.DAT", "REGIONS.DAT", "RATINGS.DAT"},
     {"field", "import", "new.csv"},
     {"field export", "teams", "odds"},
     2,
     60,
     older_field(std::nullopt)},
    {"field-import-rated",
     {"PIKRATMS.DAT", "TEAMS.DAT", "REGIONS.DAT", "RATINGS.DAT"},
     {"field", "import", "new.csv"},
     {"field export", "teams", "odds"},
     2,
     60,
     older_field(3)},
    {"won-score",
     {"PIKRATMS.DAT", "TIEBREAK.DAT"},
     {"won", "East 01", "--score", "72-65"},
     {"export --json", "tiebreak"},
     2,
     40,
     final_to_play},
    {"import-guesses",
     {"PIKRAPLY.DAT", "TIEBREAK.DAT"},
     {"import", "form.csv"},
     {"export --json", "tiebreak"},
     2,
     40,
     players_to_import},
    {"serve-save",
     {"PIKRAPLY.DAT", "TIEBREAK.DAT"},
     {"save", "Player 2", "9", "111"},
     {"export --json", "tiebreak"},
     2,
     40,
     final_to_play,
     ENTRY_SAVE,
     true},
    {"serve-drain",
     {"PIKRAPLY.DAT", "TIEBREAK.DAT"},
     {"drain"},
     {"export --json", "tiebreak"},
     2,
     40,
     entries_waiting,
     ENTRY_SAVE,
     true},
};

int env_number(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

struct Tally {
  std::mutex lock;
  std::vector<std::string> failures;
  int kills = 0, read_old = 0, read_new = 0, journal_left = 0, files_mixed = 0;
};

constexpr int kWorkers = 4;

struct Sets {
  Files old_set, new_set;
  Files inbox;  // what waits in the inbox before the change
  std::string old_reading, new_reading;
};

void kill_repeatedly(int worker, const fs::path& pool, int kills, const JointChange& change,
                     const Sets& sets, std::chrono::microseconds span, Tally& tally) {
  std::mt19937 random(20270102u + unsigned(worker));
  std::uniform_int_distribution<int> moment(0, int(span.count()));
  // Every fourth kill may fall up to four times later: on a busy machine a run takes longer
  // than the quiet runs it was timed by, and kills must still reach its end.
  std::uniform_int_distribution<int> late_moment(0, 4 * int(span.count()));
  std::vector<std::string> args{change.program};
  args.insert(args.end(), change.args.begin(), change.args.end());
  args.insert(args.end(), {"-C", pool.string()});
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  // The next writer writes TEAMS.DAT: what else it leaves is the set's.
  auto rest = [](Files files) {
    files.erase("TEAMS.DAT");
    return files;
  };
  for (int k = 0; k < kills; ++k) {
    put_files(pool, sets.old_set);
    put_inbox(pool, sets.inbox);
    if (!sets.old_set.count("TEAMS.DAT")) fs::remove(pool / "TEAMS.DAT");
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execv(change.program, argv.data());
      _exit(127);
    }
    if (pid < 0) {
      std::lock_guard<std::mutex> g(tally.lock);
      tally.failures.push_back("fork failed");
      return;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(k % 4 == 3 ? late_moment(random) : moment(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    const bool journal = fs::exists(pool / "FIELD.JNL");
    const Files raw = files_of(pool, change.files);
    const bool raw_mixed = raw != sets.old_set && raw != sets.new_set;
    const std::string reading = reading_of(pool, change);
    // The next writer: with a journal left, it puts the set before back first. The server's
    // then makes its change whole.
    const int added = change.rerun
                          ? run_in(pool, command_text(change.args), nullptr, change.program)
                          : run_in(pool, "teams add Zyzzyva");
    const Files written = rest(files_of(pool, change.files));
    const bool whole = change.rerun
                           ? written == rest(sets.new_set) && !forms_wait(pool)
                           : written == rest(sets.old_set) || written == rest(sets.new_set);

    std::lock_guard<std::mutex> g(tally.lock);
    ++tally.kills;
    if (journal) ++tally.journal_left;
    if (raw_mixed) ++tally.files_mixed;
    if (reading == sets.old_reading) {
      ++tally.read_old;
    } else if (reading == sets.new_reading) {
      ++tally.read_new;
    } else {
      tally.failures.push_back("kill " + std::to_string(k) + " of worker " +
                               std::to_string(worker) + ": the pool reads as neither set" +
                               (journal ? " (a journal is there)" : ""));
      return;
    }
    if (added != 0 || !whole || fs::exists(pool / "FIELD.JNL")) {
      tally.failures.push_back("after kill " + std::to_string(k) + " of worker " +
                               std::to_string(worker) +
                               ": the next writer left no whole set of files");
      return;
    }
  }
}

class JointChangeCrashE2e : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(JointChangeCrashE2e, AKilledChangeLeavesTheOldSetOrTheNewNeverAMix) {
  const JointChange& change = kChanges[std::get<0>(GetParam())];
  const int shard_number = std::get<1>(GetParam());
  const std::string shard = std::string(change.name) + "-crash-" + std::to_string(shard_number);
  // The two sets as the change makes them, and how the commands read each.
  const fs::path model = fresh_pool(shard);
  change.prepare(model);
  if (HasFatalFailure()) return;
  Sets sets;
  sets.old_set = files_of(model, change.files);
  sets.old_reading = reading_of(model, change);
  sets.inbox = inbox_of(model);
  const Files rest = rest_of(model, change.files);
  std::chrono::microseconds longest{0};
  for (int i = 0; i < 3; ++i) {
    put_files(model, sets.old_set);
    put_inbox(model, sets.inbox);
    const auto start = Clock::now();
    ASSERT_EQ(run_in(model, command_text(change.args), nullptr, change.program), 0);
    longest = std::max(longest,
                       std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
  }
  sets.new_set = files_of(model, change.files);
  sets.new_reading = reading_of(model, change);
  ASSERT_FALSE(forms_wait(model));
  ASSERT_NE(sets.old_reading, sets.new_reading);
  for (const std::string& f : change.files)
    ASSERT_NE(sets.old_set.at(f), sets.new_set.at(f)) << f;

  const int kills = env_number("BRACKIVO_FIELD_KILLS", change.kills);
  Tally tally;
  std::vector<fs::path> pools;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w) {
    pools.push_back(fresh_pool(shard + "-" + std::to_string(w)));
    put_files(pools.back(), rest);
  }
  for (int w = 0; w < kWorkers; ++w)
    threads.emplace_back(kill_repeatedly, shard_number * kWorkers + w, std::cref(pools[size_t(w)]),
                         (kills + kWorkers - 1) / kWorkers, std::cref(change), std::cref(sets),
                         longest, std::ref(tally));
  for (auto& t : threads)
    t.join();
  for (const std::string& f : tally.failures)
    ADD_FAILURE() << f;
  std::printf(
      "%s: %d kills of %s (a run takes up to %lld us); the pool read as the old set %d times, "
      "the new %d; a journal was left %d times, the files themselves were mixed %d times\n",
      shard.c_str(), tally.kills, command_text(change.args).c_str(), (long long)longest.count(),
      tally.read_old, tally.read_new, tally.journal_left, tally.files_mixed);
  EXPECT_GE(tally.kills, kills);
  // The kills fell before, inside and after the change.
  EXPECT_GT(tally.read_old, 0);
  EXPECT_GT(tally.read_new, 0);
}

// Each change's shards.
std::vector<std::tuple<int, int>> shards() {
  std::vector<std::tuple<int, int>> all;
  for (int c = 0; c < int(std::size(kChanges)); ++c)
    for (int s = 0; s < kChanges[c].shards; ++s)
      all.emplace_back(c, s);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Shards, JointChangeCrashE2e, ::testing::ValuesIn(shards()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           std::string name = kChanges[std::get<0>(info.param)].name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name + "_" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace brackivo::e2e
