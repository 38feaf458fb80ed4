// The real program is killed with SIGKILL at random moments while it saves the results, a
// player's picks and the scores, some hundreds of times over. After every kill each data
// file must read as a whole file, either the one before the save or the one the save
// writes; and whatever a kill leaves behind (a PIKRAPLY.TMP half written) must not trouble
// the next start. Several copies of the program run side by side, each on a pool of its
// own, since a start-up with the title's opening doors takes a second. The kills are shared
// out over four shards, each a test of its own that ctest runs beside the others, so that
// none holds up the suite. BRACKIVO_CRASH_SECONDS sets how long the kills go on, all shards
// together (40 by default), BRACKIVO_CRASH_WORKERS how many run at once in a shard (10).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const char* const kFiles[] = {"PIKRATMS.DAT", "PIKRAPLY.DAT", "SCORES.DAT"};
const char* const kTempFiles[] = {"PIKRATMS.TMP", "PIKRAPLY.TMP", "SCORES.TMP"};
enum SavePath { kScores, kResults, kPlayer, kPaths };
const char* const kPathFile[kPaths] = {"SCORES.DAT", "PIKRATMS.DAT", "PIKRAPLY.DAT"};

using Images = std::map<std::string, std::string>;

Images old_images() {
  return {{"PIKRATMS.DAT", field_results_lf()},
          {"PIKRAPLY.DAT", players_lf(20)},
          {"SCORES.DAT", "Player 1                99\n"}};
}

void write_images(const fs::path& pool, const Images& images) {
  for (const auto& [name, bytes] : images)
    put_file(pool / name, bytes);
}

int env_number(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Starts the program in the pool. A key typed at once ends the title's pause as soon as the
// title is drawn (the main menu drops it).
std::unique_ptr<PtyProcess> start(const fs::path& pool) {
  LaunchOptions options;
  options.path = BRACKIVO_BINARY;
  options.working_dir = pool.string();
  auto p = std::make_unique<PtyProcess>(options);
  p->up();
  return p;
}

// From the start to the point where one more Enter saves.
bool walk_to_save(PtyProcess& p, SavePath path) {
  switch (path) {
    case kScores:
      return walk_to(p, kMainMenuCaption, kMainMenuBoxes, 3);
    case kResults:
      return choose(p, kMainMenuCaption, kMainMenuBoxes, 2) &&
             choose(p, kUpdateMenuCaption, kUpdateMenuBoxes, 1) &&
             walk_to(p, kChooserCaption, kChooserBoxes, 5);
    case kPlayer:
      if (!choose(p, kMainMenuCaption, kMainMenuBoxes, 1) ||
          !choose(p, kSetMenuCaption, kSetMenuBoxes, 2) ||
          !choose(p, kPlayerMenuCaption, kPlayerMenuBoxes, 2))
        return false;
      if (!p.wait_for_text("SELECT A PLAYER")) return false;
      p.settle(milliseconds(60));
      p.enter();
      return choose(p, kUpdateMenuCaption, kUpdateMenuBoxes, 1) &&
             walk_to(p, kChooserCaption, kChooserBoxes, 5);
    default:
      return false;
  }
}

bool temp_left(const fs::path& pool) {
  for (const char* t : kTempFiles)
    if (fs::exists(pool / t)) return true;
  return false;
}

struct Tally {
  std::mutex lock;
  std::vector<std::string> failures;
  int kills = 0, at_random = 0, temp_left = 0;
  std::map<std::string, int> found_new;
  void fail(std::string why) {
    std::lock_guard<std::mutex> g(lock);
    failures.push_back(std::move(why));
  }
};

constexpr int kShards = 4;

// One worker: kill after kill on its own pool until the time is up.
void kill_repeatedly(int worker, const fs::path& pool, const Images& old_image,
                     const Images& new_image, microseconds window, Clock::time_point end,
                     Tally& tally) {
  write_images(pool, old_image);
  std::mt19937 random(20260322u + unsigned(worker));
  // Most kills fall from the Enter to a little after the slowest save; some fall anywhere
  // from the start, which also starts the program on whatever a kill left.
  std::uniform_int_distribution<int> near_save(0, int(window.count()));
  std::uniform_int_distribution<int> anywhere(0, 800'000);
  while (Clock::now() < end) {
    // Every file back to its older form half of the time, so that most saves change it.
    for (const char* f : kFiles)
      if (random() % 2) put_file(pool / f, old_image.at(f));
    const SavePath path = SavePath(random() % kPaths);
    const bool at_random = random() % 5 == 0;
    auto p = start(pool);
    if (at_random) {
      std::this_thread::sleep_for(microseconds(anywhere(random)));
    } else {
      if (!walk_to_save(*p, path)) {
        tally.fail("worker " + std::to_string(worker) + " lost its way to save " +
                   std::to_string(path) + "\n" + p->screen_dump());
        return;
      }
      p->enter();
      std::this_thread::sleep_for(microseconds(near_save(random)));
    }
    p->kill(SIGKILL);
    if (!p->wait_exit(milliseconds(5000))) {
      tally.fail("the program outlived SIGKILL");
      return;
    }
    std::lock_guard<std::mutex> g(tally.lock);
    ++tally.kills;
    if (at_random) ++tally.at_random;
    if (temp_left(pool)) ++tally.temp_left;
    for (const char* f : kFiles) {
      const std::string now = file_bytes(pool / f);
      if (now == new_image.at(f)) {
        ++tally.found_new[f];
      } else if (now != old_image.at(f)) {
        tally.failures.push_back(std::string(f) + " is neither the old nor the new file (" +
                                 std::to_string(now.size()) + " bytes) after a kill");
        return;
      }
    }
  }
}

class CrashE2e : public ::testing::TestWithParam<int> {};

TEST_P(CrashE2e, EveryDataFileIsWholeAfterTheProgramIsKilledWhileSaving) {
  const std::string shard = "crash-" + std::to_string(GetParam());
  const fs::path pool = fresh_pool(shard);
  const Images old_image = old_images();
  write_images(pool, old_image);

  // One save of each kind without a kill: what a finished save leaves, and how long the
  // program takes from the Enter to the new file.
  Images new_image;
  microseconds longest_save{500};
  for (int path = 0; path < kPaths; ++path) {
    auto p = start(pool);
    ASSERT_TRUE(walk_to_save(*p, SavePath(path))) << path << "\n" << p->screen_dump();
    const std::string file = kPathFile[path];
    const auto sent = Clock::now();
    p->enter();
    ASSERT_TRUE(p->wait_until(
        [&] { return file_bytes(pool / file) != old_image.at(file) && !temp_left(pool); },
        milliseconds(5000)))
        << file;
    longest_save =
        std::max(longest_save, std::chrono::duration_cast<microseconds>(Clock::now() - sent));
    new_image[file] = file_bytes(pool / file);
  }

  const auto budget = std::chrono::seconds(
      std::max(1, (env_number("BRACKIVO_CRASH_SECONDS", 40) + kShards - 1) / kShards));
  const int workers = env_number("BRACKIVO_CRASH_WORKERS", 10);
  std::vector<fs::path> pools;
  for (int w = 0; w < workers; ++w)
    pools.push_back(fresh_pool(shard + "-" + std::to_string(w)));
  Tally tally;
  const auto started = Clock::now();
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w)
    threads.emplace_back(kill_repeatedly, GetParam() * workers + w, std::cref(pools[size_t(w)]),
                         std::cref(old_image), std::cref(new_image), longest_save * 2,
                         started + budget, std::ref(tally));
  for (auto& t : threads)
    t.join();
  for (const std::string& f : tally.failures)
    ADD_FAILURE() << f;
  std::printf(
      "%s: %d kills in %.1f s by %d workers (%d at a random moment), %d left a temporary "
      "file; new files found: results %d, players %d, scores %d; a save took up to %lld us\n",
      shard.c_str(), tally.kills, std::chrono::duration<double>(Clock::now() - started).count(),
      workers, tally.at_random, tally.temp_left, tally.found_new["PIKRATMS.DAT"],
      tally.found_new["PIKRAPLY.DAT"], tally.found_new["SCORES.DAT"],
      (long long)longest_save.count());
  // Some hundreds over the shards in the standing run; a shorter one asked for by hand
  // needs fewer.
  EXPECT_GE(tally.kills, std::min<int>(100 / kShards, int(budget.count()) * 2));
  // The kills landed on both sides of the saves.
  for (const char* f : kFiles)
    EXPECT_GT(tally.found_new[f], 0) << f;

  // After the kills, with whatever they left in a pool, every save works as ever and takes
  // away its own leftover temporary file; another file's stays until that file is saved.
  const fs::path& last = pools.front();
  // As a kill in the middle of each rewrite leaves them: half written.
  for (int path = 0; path < kPaths; ++path) {
    const std::string& image = new_image.at(kPathFile[path]);
    put_file(last / kTempFiles[path == kScores    ? 2
                               : path == kResults ? 0
                                                  : 1],
             image.substr(0, image.size() / 2));
  }
  for (int path = 0; path < kPaths; ++path) {
    write_images(last, old_image);
    auto p = start(last);
    ASSERT_TRUE(walk_to_save(*p, SavePath(path))) << p->screen_dump();
    p->enter();
    const std::string file = kPathFile[path];
    const fs::path temp = last / (file.substr(0, file.size() - 3) + "TMP");
    EXPECT_TRUE(p->wait_until(
        [&] { return file_bytes(last / file) == new_image.at(file) && !fs::exists(temp); },
        milliseconds(5000)))
        << file;
  }
  EXPECT_FALSE(temp_left(last));
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashE2e, ::testing::Range(0, kShards));

}  // namespace
}  // namespace brackivo::e2e
