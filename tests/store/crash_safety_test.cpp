// A process that keeps saving is killed at random moments; every data file must then hold
// either its old contents or its new contents, never a mixture or a part.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "model/scoring.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/score_file.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
namespace fs = std::filesystem;

struct Version {
  BracketSlots results;
  PlayerBracket first_player;
};

Version make_version(const std::string& tag) {
  Version v;
  for_each_place([&](int r, int s, int c) {
    value_at(v.results, {r, s, c}) = tag + std::to_string(r * 100 + s * 2 + c);
  });
  v.first_player = v.results;
  // Long values make each file big enough that a kill can land inside a write.
  for (int s = 9; s <= 16; ++s)
    value_at(v.first_player, {2, s, 1}) = std::string(400, tag[0]);
  value_at(v.first_player, {1, 18, 2}) = "Ann";
  if (tag == "A") value_at(v.first_player, {1, 18, 1}) = "Wrong";  // so that the scores differ too
  return v;
}

// One round of saving, as the program does it: the results, a player, the scores.
void save_all(Version& v) {
  PlayerBracket buffer;
  save_results(v.results);
  save_player_bracket(v.first_player);
  score_players(v.results, buffer);
}

struct FileImages {
  std::string results, players, scores;
};

FileImages current_images() {
  return {read_file_bytes(kResultsFile), read_file_bytes(kPlayersFile),
          read_file_bytes(kScoresFile)};
}

TEST(CrashSafety, EveryDataFileIsWholeAfterAKillAtAnyMoment) {
  TempFolder folder;
  Version a = make_version("A");
  Version b = make_version("B");
  PlayerBracket other = make_version("O").first_player;
  value_at(other, {1, 18, 2}) = "Bob";

  // The two states every file may be found in.
  save_all(b);
  ASSERT_TRUE(save_player_bracket(other));
  save_all(b);
  const FileImages image_b = current_images();
  save_all(a);
  const FileImages image_a = current_images();
  ASSERT_NE(image_a.players, image_b.players);
  ASSERT_NE(image_a.scores, image_b.scores);

  // Kill within a few rounds of saving, however long a round takes on this machine (fsync
  // on a busy disk, a checked build).
  const auto timing = std::chrono::steady_clock::now();
  for (int round = 0; round < 4; ++round)
    save_all(round % 2 == 0 ? b : a);
  const long round_us = std::max<long>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - timing)
                                                  .count() /
                                              4);
  ASSERT_EQ(current_images().players, image_a.players);

  std::mt19937 random(20240321);
  std::uniform_int_distribution<long> delay_us(0, std::min<long>(3 * round_us, 100000));
  int kills = 0, saw_new = 0, saw_temp = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; ++i) {
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(6)) break;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(30);  // never outlive a lost parent
      for (bool new_one = true;; new_one = !new_one)
        save_all(new_one ? b : a);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ++kills;

    FileImages now = current_images();
    ASSERT_TRUE(now.results == image_a.results || now.results == image_b.results)
        << "kill " << i << ": PIKRATMS.DAT is neither version (" << now.results.size() << " bytes)";
    ASSERT_TRUE(now.players == image_a.players || now.players == image_b.players)
        << "kill " << i << ": PIKRAPLY.DAT is neither version (" << now.players.size() << " bytes)";
    ASSERT_TRUE(now.scores == image_a.scores || now.scores == image_b.scores)
        << "kill " << i << ": SCORES.DAT is neither version (" << now.scores.size() << " bytes)";
    if (now.players == image_b.players) ++saw_new;
    if (fs::exists(pool_path(kPlayersTempFile)) || fs::exists(pool_path(kResultsTempFile)) ||
        fs::exists(pool_path(kScoresTempFile)))
      ++saw_temp;
  }
  RecordProperty("kills", kills);
  RecordProperty("new_versions_seen", saw_new);
  RecordProperty("interrupted_rewrites_seen", saw_temp);
  RecordProperty("round_us", int(round_us));
  EXPECT_GE(kills, 30);
  EXPECT_GT(saw_new, 0);  // the saves really ran between the kills

  // A rewrite that was cut short leaves nothing in the way of the next one, in the next run
  // of the program (which has read nothing yet: the killed one was another program).
  folder.files().forget_all();
  ASSERT_TRUE(save_results(a.results));
  ASSERT_TRUE(save_player_bracket(a.first_player));
  PlayerBracket buffer;
  ASSERT_TRUE(score_players(a.results, buffer));
  EXPECT_EQ(current_images().players, image_a.players);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
}

}  // namespace
}  // namespace brackivo
