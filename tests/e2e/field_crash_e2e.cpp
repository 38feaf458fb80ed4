// `brackivo field import` changes four files that must agree: the pool's own teams, the
// region names, the field and, from the file's Rating column, the ratings. It is killed with
// SIGKILL at random moments of its run, some hundreds of times over; after every kill the pool
// must read, to every command, as the set before the import or the set after it, never a mix;
// and the next writer leaves the files themselves as one set or the other. The new set always
// has ratings; the set before has other ratings in the odd shards and none in the even ones,
// so that the ratings file is both replaced and made. The kills are shared out over four
// shards that ctest runs side by side; each shard makes a fixed number of kills
// (BRACKIVO_FIELD_KILLS, 60), so that the run's length depends on no clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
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

const char* const kSetFiles[] = {"PIKRATMS.DAT", "TEAMS.DAT", "REGIONS.DAT", "RATINGS.DAT"};
const char* const kNone = "(none)";
using Files = std::map<std::string, std::string>;

Files files_of(const fs::path& pool) {
  Files files;
  for (const char* f : kSetFiles)
    files[f] = fs::exists(pool / f) ? file_bytes(pool / f) : std::string(kNone);
  return files;
}

void put_files(const fs::path& pool, const Files& files) {
  for (const auto& [name, bytes] : files)
    if (bytes == kNone)
      fs::remove(pool / name);
    else
      put_file(pool / name, bytes);
  fs::remove(pool / "FIELD.JNL");
  fs::remove_all(pool / "history");
}

// The program run in the pool with its output to a file; its exit status.
int run_in(const fs::path& pool, const std::string& args, std::string* out = nullptr) {
  const fs::path to = pool.parent_path() / (pool.filename().string() + ".out");
  const std::string command = "cd '" + pool.string() + "' && '" BRACKIVO_BINARY "' " + args +
                              " </dev/null >'" + to.string() + "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  if (out) *out = file_bytes(to);
  fs::remove(to);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// What the commands read of the pool: the field with its regions and ratings, the own teams
// and the ratings as `odds` lists them.
std::string reading_of(const fs::path& pool) {
  std::string field, teams, odds;
  run_in(pool, "field export", &field);
  run_in(pool, "teams", &teams);
  run_in(pool, "odds", &odds);
  return field + "--\n" + teams + "--\n" + odds;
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
// order, rated otherwise or not at all.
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

int env_number(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

struct Tally {
  std::mutex lock;
  std::vector<std::string> failures;
  int kills = 0, read_old = 0, read_new = 0, journal_left = 0, files_mixed = 0;
};

constexpr int kShards = 4;
constexpr int kWorkers = 4;

void kill_repeatedly(int worker, const fs::path& pool, int kills, const Files& old_set,
                     const Files& new_set, const std::string& old_reading,
                     const std::string& new_reading, std::chrono::microseconds span, Tally& tally) {
  std::mt19937 random(20270102u + unsigned(worker));
  std::uniform_int_distribution<int> moment(0, int(span.count()));
  // Every fourth kill may fall up to four times later: on a busy machine a run takes longer
  // than the quiet runs it was timed by, and kills must still reach its end.
  std::uniform_int_distribution<int> late_moment(0, 4 * int(span.count()));
  for (int k = 0; k < kills; ++k) {
    put_files(pool, old_set);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(BRACKIVO_BINARY, BRACKIVO_BINARY, "field", "import", "new.csv", "-C", pool.c_str(),
              (char*)nullptr);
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
    const Files raw = files_of(pool);
    const bool raw_mixed = raw != old_set && raw != new_set;
    const std::string reading = reading_of(pool);
    // The next writer: with a journal left, it puts the set before back first.
    const int added = run_in(pool, "teams add Zyzzyva");
    Files written = files_of(pool);
    written.erase("TEAMS.DAT");
    Files old_rest = old_set, new_rest = new_set;
    old_rest.erase("TEAMS.DAT");
    new_rest.erase("TEAMS.DAT");

    std::lock_guard<std::mutex> g(tally.lock);
    ++tally.kills;
    if (journal) ++tally.journal_left;
    if (raw_mixed) ++tally.files_mixed;
    if (reading == old_reading) {
      ++tally.read_old;
    } else if (reading == new_reading) {
      ++tally.read_new;
    } else {
      tally.failures.push_back("kill " + std::to_string(k) + " of worker " +
                               std::to_string(worker) + ": the pool reads as neither set" +
                               (journal ? " (a journal is there)" : ""));
      return;
    }
    if (added != 0 || (written != old_rest && written != new_rest) ||
        fs::exists(pool / "FIELD.JNL")) {
      tally.failures.push_back("after kill " + std::to_string(k) + " of worker " +
                               std::to_string(worker) +
                               ": the next writer left no whole set of files");
      return;
    }
  }
}

class FieldCrashE2e : public ::testing::TestWithParam<int> {};

TEST_P(FieldCrashE2e, AKilledFieldImportLeavesTheOldSetOrTheNewNeverAMix) {
  const std::string shard = "field-crash-" + std::to_string(GetParam());
  // The two sets as imports make them, and how the commands read each.
  const fs::path model = fresh_pool(shard);
  put_file(model / "old.csv", GetParam() % 2 ? with_ratings(old_field(), 3) : old_field());
  put_file(model / "new.csv", new_field());
  ASSERT_EQ(run_in(model, "field import old.csv"), 0);
  const Files old_set = files_of(model);
  const std::string old_reading = reading_of(model);
  std::chrono::microseconds longest{0};
  for (int i = 0; i < 3; ++i) {
    put_files(model, old_set);
    const auto start = Clock::now();
    ASSERT_EQ(run_in(model, "field import new.csv"), 0);
    longest = std::max(longest,
                       std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
  }
  const Files new_set = files_of(model);
  const std::string new_reading = reading_of(model);
  ASSERT_NE(old_reading, new_reading);
  for (const char* f : kSetFiles)
    ASSERT_NE(old_set.at(f), new_set.at(f)) << f;

  const int kills = env_number("BRACKIVO_FIELD_KILLS", 60);
  Tally tally;
  std::vector<fs::path> pools;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w) {
    pools.push_back(fresh_pool(shard + "-" + std::to_string(w)));
    put_file(pools.back() / "new.csv", new_field());
  }
  for (int w = 0; w < kWorkers; ++w)
    threads.emplace_back(kill_repeatedly, GetParam() * kWorkers + w, std::cref(pools[size_t(w)]),
                         (kills + kWorkers - 1) / kWorkers, std::cref(old_set), std::cref(new_set),
                         std::cref(old_reading), std::cref(new_reading), longest, std::ref(tally));
  for (auto& t : threads)
    t.join();
  for (const std::string& f : tally.failures)
    ADD_FAILURE() << f;
  std::printf(
      "%s: %d kills of field import (a run takes up to %lld us); the pool read as the old set "
      "%d times, the new %d; a journal was left %d times, the files themselves were mixed %d "
      "times\n",
      shard.c_str(), tally.kills, (long long)longest.count(), tally.read_old, tally.read_new,
      tally.journal_left, tally.files_mixed);
  EXPECT_GE(tally.kills, kills);
  // The kills fell before, inside and after the change.
  EXPECT_GT(tally.read_old, 0);
  EXPECT_GT(tally.read_new, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, FieldCrashE2e, ::testing::Range(0, kShards));

}  // namespace
}  // namespace brackivo::e2e
