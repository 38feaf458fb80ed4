// The real program under a storm of resizes and a flood of random input: it never crashes,
// every data file stays whole, the terminal is restored when it ends, and afterwards it
// still answers the keys. BRACKIVO_STRESS_SECONDS sets how long the flood goes on (10 by
// default), BRACKIVO_STRESS_SEED its random input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const char* const kDataFiles[] = {"PIKRATMS.DAT", "PIKRAPLY.DAT", "SCORES.DAT"};

// Each file is as the test left it or whole in the program's own form.
void expect_files_whole(const fs::path& pool) {
  const std::string before[] = {field_results_lf(), players_lf(3), ""};
  for (int i = 0; i < 3; ++i) {
    if (!fs::exists(pool / kDataFiles[i])) continue;
    const std::string now = file_bytes(pool / kDataFiles[i]);
    if (now == before[i]) continue;
    EXPECT_EQ(torn_data_file(kDataFiles[i], now), "");
  }
}

// One piece of input: now noise, now what a user's terminal sends (keys, text, clicks).
std::string random_input(std::mt19937& random) {
  static const char* const kKeys[] = {"\r",
                                      "\r",
                                      "\x1b",
                                      "\x1b[A",
                                      "\x1b[B",
                                      "\x1b[C",
                                      "\x1b[D",
                                      "\x1b[H",
                                      "\x1b[F",
                                      "\x1b[5~",
                                      "\x1b[6~",
                                      "\x1b[2~",
                                      "\x1b[3~",
                                      "\t",
                                      "\x1b[Z",
                                      "\x7f",
                                      "y",
                                      "n",
                                      "Y",
                                      "N",
                                      "p",
                                      "\x1bOP",
                                      "\x1b[15~",
                                      "\x1b[1;5A",
                                      "\x1b"
                                      "c",
                                      "Z\xc3\xbc"
                                      "rich \xc2\xbd",
                                      "\x1b[<",
                                      "\x1b[<0;",
                                      "\x1b[1;",
                                      "\x1bO",
                                      "\xe2\x94",
                                      "\xff\xfe"};
  std::string out;
  switch (random() % 4) {
    case 0: {  // noise
      int n = 1 + int(random() % 24);
      for (int i = 0; i < n; ++i)
        out += char(random() % 256);
      break;
    }
    case 1: {  // a click somewhere, sometimes past the screen's edge
      int row = 1 + int(random() % 60), col = 1 + int(random() % 100);
      int button = int(random() % 3);
      out = "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
            std::to_string(row) + "M";
      out += "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
             std::to_string(row) + "m";
      break;
    }
    default:
      out = kKeys[random() % (sizeof kKeys / sizeof kKeys[0])];
  }
  return out;
}

int stress_seconds() {
  const char* v = std::getenv("BRACKIVO_STRESS_SECONDS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 10;
}

TEST(TerminalStress, FloodOfRandomInputAndResizes) {
  const fs::path pool = stocked_pool("flood");
  const char* seed = std::getenv("BRACKIVO_STRESS_SEED");
  std::mt19937 random(seed ? unsigned(std::atoi(seed)) : 20260324u);
  const auto end = Clock::now() + std::chrono::seconds(stress_seconds());
  const int sizes[][2] = {{50, 80}, {24, 80}, {60, 132}, {50, 79}, {10, 20}, {51, 81}};
  int starts = 0, normal_ends = 0;
  size_t bytes = 0;
  while (Clock::now() < end) {
    PtyProcess p(in_pool(pool));
    ++starts;
    // Until the program has the terminal in raw mode, Ctrl+C or Ctrl+\ in the noise would
    // be the line discipline's signals, not keys.
    ASSERT_TRUE(p.wait_until([&] { return p.alt_screen(); })) << p.screen_dump();
    while (p.running() && Clock::now() < end) {
      for (int i = 0; i < 8; ++i) {
        std::string piece = random_input(random);
        bytes += piece.size();
        p.send(piece);
      }
      if (random() % 40 == 0) {
        const auto& s = sizes[random() % (sizeof sizes / sizeof sizes[0])];
        p.resize(s[0], s[1]);
      }
      p.pump(milliseconds(3));
      if (auto status = p.wait_exit(milliseconds(0))) {
        // The exit item was chosen, or q on the size notice: an ordinary end. Noise that
        // goes on after the terminal's modes were given back is the line discipline's again:
        // a Ctrl+C or Ctrl+\\ there ends the ending program as it would any other.
        const bool ordinary = WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        const bool by_noise =
            WIFSIGNALED(*status) && (WTERMSIG(*status) == SIGINT || WTERMSIG(*status) == SIGQUIT);
        ASSERT_TRUE(ordinary || by_noise) << "status " << *status << "\n" << p.screen_dump();
        EXPECT_EQ(terminal_left_unrestored(p), "");
        ++normal_ends;
      }
    }
    if (p.running()) {
      p.resize(50, 80);
      p.kill(SIGTERM);
      auto status = p.wait_exit(milliseconds(5000));
      ASSERT_TRUE(status) << "SIGTERM did not end the program\n" << p.screen_dump();
      // A program already ending by the exit item when the time ran out may have been ended
      // first by a Ctrl+C or Ctrl+\\ of the noise, as above.
      const int signal = WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
      EXPECT_TRUE(signal == SIGTERM || signal == SIGINT || signal == SIGQUIT) << *status;
      EXPECT_EQ(terminal_left_unrestored(p), "");
    }
    expect_files_whole(pool);
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("flood: %zu bytes of input in %d s, %d starts, %d left by the exit item\n", bytes,
              stress_seconds(), starts, normal_ends);
}

TEST(TerminalStress, AStormOfResizesLeavesTheMenuWorking) {
  const fs::path pool = stocked_pool("resize");
  PtyProcess p(in_pool(pool));
  ASSERT_TRUE(walk_to(p, kMainMenuCaption, kMainMenuBoxes, 1)) << p.screen_dump();
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    p.resize(5 + int(random() % 70), 10 + int(random() % 150));
    if (i % 10 == 0) p.pump(milliseconds(1));
  }
  p.resize(20, 60);
  ASSERT_TRUE(p.wait_for_text("80")) << "no notice for a small terminal\n" << p.screen_dump();
  p.resize(50, 80);
  // The menu comes back whole and still walks: the exit item ends the program.
  ASSERT_TRUE(walk_to(p, kMainMenuCaption, kMainMenuBoxes, 5)) << p.screen_dump();
  p.enter();
  auto status = p.wait_exit(milliseconds(5000));
  ASSERT_TRUE(status) << p.screen_dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(terminal_left_unrestored(p), "");
}

}  // namespace
}  // namespace brackivo::e2e
