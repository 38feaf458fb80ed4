// Costs of the real program and of its arithmetic, each printed beside the least it could
// be or a plain baseline, so that the ratio reads in one run:
//   start-up to the title screen, against the title's own door effect and the time a
//   trivial menu on the terminal library takes to its first screen;
//   peak memory at the main menu and with a full pool on the score list, against that
//   trivial menu's and dialog's;
//   scoring and ranking a pool of 100 players, against the file work alone, in this process
//   and through the real program (its own CPU from the Enter on the main menu's item 3 to
//   the score list standing, beside the same with one player).
// Usage: pool_bench [--runs N]
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "e2e/stress_menus.h"
#include "model/scoring.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/score_file.h"

namespace {

namespace fs = std::filesystem;
using namespace brackivo;
using namespace brackivo::e2e;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long status_kb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
  return -1;
}

// A complete tournament: the upper team wins every game.
BracketSlots full_results() {
  BracketSlots t;
  const char* prefix[5] = {"", "East", "West", "South", "Mid"};
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 8; ++s)
      for (int c = 1; c <= 2; ++c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s %02d", prefix[r], (s - 1) * 2 + c);
        value_at(t, {r, s, c}) = buf;
      }
  for (int r = 1; r <= 4; ++r)
    for (int s = 9; s <= 16; ++s) {
      int from = s <= 12 ? (s - 9) * 2 + 1 : s <= 14 ? 9 + (s - 13) * 2 : s == 15 ? 13 : 15;
      value_at(t, {r, s, 1}) = value_at(t, {r, from, 1});
      if (s <= 15) value_at(t, {r, s, 2}) = value_at(t, {r, from + 1, 1});
    }
  value_at(t, {1, 17, 1}) = value_at(t, {1, 16, 1});
  value_at(t, {1, 17, 2}) = value_at(t, {2, 16, 1});
  value_at(t, {1, 18, 1}) = value_at(t, {1, 17, 1});
  return t;
}

// 100 players, each pick right or wrong at random.
std::string players_file(const BracketSlots& results) {
  std::mt19937 random(100);
  std::string out;
  for (int i = 1; i <= 100; ++i) {
    PlayerBracket b = results;
    for_each_place([&](int r, int s, int c) {
      if (s >= 9 && s <= 17 && !value_at(b, {r, s, c}).empty() && random() % 3 == 0)
        value_at(b, {r, s, c}) = "Wrong";
    });
    value_at(b, {1, 18, 2}) = "Player " + std::to_string(i);
    append_value(out, value_at(b, {1, 18, 2}));
    for_each_place([&](int r, int s, int c) { append_value(out, value_at(b, {r, s, c})); });
  }
  return out;
}

std::string slurp(const char* name) {
  std::string s;
  int fd = ::open(name, O_RDONLY);
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    s.append(buf, size_t(n));
  ::close(fd);
  return s;
}

void bench_scoring(int runs) {
  char folder[] = "/tmp/brackivo-bench-XXXXXX";
  if (!mkdtemp(folder)) return;
  file_layer().pool_folder = folder;
  const BracketSlots results = full_results();
  const std::string players = players_file(results);
  { std::ofstream(pool_path(kPlayersFile), std::ios::binary) << players; }

  std::vector<double> whole, baseline, arithmetic, parsing;
  for (int i = 0; i < runs; ++i) {
    PlayerBracket buffer;
    auto t = Clock::now();
    score_players(results, buffer);
    const int count = int(load_ranked_scores().size());
    whole.push_back(ms_since(t));
    if (count != 100) std::fprintf(stderr, "pool_bench: %d score lines\n", count);

    // The file work any implementation does: read the players, rewrite SCORES.DAT safely,
    // read it back.
    const std::string scores = slurp(pool_path(kScoresFile).c_str());
    t = Clock::now();
    std::string in = slurp(pool_path(kPlayersFile).c_str());
    write_file_atomically(pool_path(kScoresFile), scores, kScoresTempFile);
    std::string back = slurp(pool_path(kScoresFile).c_str());
    baseline.push_back(ms_since(t));

    // Reading the players into records, and the arithmetic alone on them.
    t = Clock::now();
    auto records = read_players();
    parsing.push_back(ms_since(t));
    t = Clock::now();
    std::vector<std::string> lines;
    for (const auto& r : *records)
      lines.push_back(make_score_line(r.name, score_bracket(r.bracket, results)));
    std::stable_sort(lines.begin(), lines.end(), score_line_ranks_above);
    arithmetic.push_back(ms_since(t));
  }
  std::printf(
      "Scoring and ranking 100 players: median %.3f ms over %d runs; the file work alone "
      "(read %zu bytes, rewrite SCORES.DAT flushed, read it back) %.3f ms (%.2f x); "
      "parsing the players into records %.3f ms, the arithmetic on them %.3f ms\n",
      median(whole), runs, players.size(), median(baseline), median(whole) / median(baseline),
      median(parsing), median(arithmetic));
  fs::remove_all(folder);
  file_layer().pool_folder.clear();
}

// The CPU time the kernel has counted for the process, in ms (to the nanosecond).
double cpu_ms(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns / 1e6;
}

// The real program's CPU for each calculation from the main menu's item 3 until the list
// stands, back to the main menu with Esc between runs; the median. -1 when it went wrong.
double scoring_cpu_in_program(const fs::path& pool, int runs) {
  PtyProcess p(in_pool(pool));
  p.up();
  if (!walk_to(p, kMainMenuCaption, kMainMenuBoxes, 3)) return -1;
  p.settle(milliseconds(300));
  std::vector<double> cpu;
  for (int i = 0; i < runs; ++i) {
    const double before = cpu_ms(p.pid());
    p.enter();
    if (!p.wait_for_text("POOL STANDINGS")) return -1;
    p.settle(milliseconds(200));
    cpu.push_back(cpu_ms(p.pid()) - before);
    p.send("\x1b");
    if (!p.wait_until([&] { return !p.screen_contains("POOL STANDINGS"); })) return -1;
    if (!p.wait_for_text(kMainMenuCaption)) return -1;
    p.settle(milliseconds(300));
  }
  return median(cpu);
}

int bench_program(int runs) {
  const fs::path pool = fs::path(BRACKIVO_BUILD_DIR) / "bench-pool";
  fs::remove_all(pool);
  fs::create_directories(pool);
  fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / "NCAA.QSL", pool / "NCAA.QSL");
  const BracketSlots results = full_results();
  {
    std::string table;
    for_each_place([&](int r, int s, int c) {
      append_value(table,
                   value_at(results, {r, s, c}).empty() ? " " : value_at(results, {r, s, c}));
    });
    std::ofstream(pool / kResultsFile, std::ios::binary) << table;
    std::ofstream(pool / kPlayersFile, std::ios::binary) << players_file(results);
  }

  // Start-up: from the start of the process to the title standing whole.
  std::vector<double> to_title, to_output, bare, bare_output, cxx_output;
  for (int i = 0; i < runs; ++i) {
    auto t = Clock::now();
    PtyProcess p(in_pool(pool));
    if (!p.wait_until([&] { return !p.output().empty(); })) return 1;
    to_output.push_back(ms_since(t));
    // The doors open from the centre: the title stands whole at its last change.
    if (!p.wait_for_text("press any key")) return 1;
    double last_change = ms_since(t);
    for (size_t seen = p.output().size(); ms_since(t) < last_change + 300;) {
      p.pump(milliseconds(5));
      if (p.output().size() != seen) {
        seen = p.output().size();
        last_change = ms_since(t);
      }
    }
    to_title.push_back(last_change);

    // The plain menu's first byte and whole first screen, in milliseconds from its start.
    auto menu_start = [](const char* path, double& first_byte, double& standing) {
      LaunchOptions plain;
      plain.path = path;
      const auto start = Clock::now();
      PtyProcess menu(plain);
      if (!menu.wait_until([&] { return !menu.output().empty(); })) return false;
      first_byte = ms_since(start);
      if (!menu.wait_for_text("Menu item 5")) return false;
      standing = ms_since(start);
      return true;
    };
    double first_byte = 0, standing = 0;
    if (!menu_start(NCURSES_MENU, first_byte, standing)) return 1;
    bare_output.push_back(first_byte);
    bare.push_back(standing);
    // The same menu with the C++ runtime loaded: the floor of a C++ program's first byte.
    if (!menu_start(NCURSES_MENU_CXX, first_byte, standing)) return 1;
    cxx_output.push_back(first_byte);
  }
  // The doors open in 39 steps of k/44 of a tick, k = 40 down to 2.
  double doors_ms = 0;
  for (int k = 40; k >= 2; --k)
    doors_ms += k / 44.0 * 65536.0 / 1193182.0 * 1000.0;
  std::printf(
      "Start-up to the title screen: median %.1f ms over %d runs; the title's door effect "
      "itself takes %.1f ms, a plain ncurses menu's first screen %.1f ms, "
      "first output after %.1f ms: the program's own share is %.1f ms\n",
      median(to_title), runs, doors_ms, median(bare), median(to_output),
      median(to_title) - doors_ms);
  std::printf(
      "  first byte: brackivo %.2f ms, the ncurses menu %.2f ms: %.2f x (goal: at most 1.2 x)\n",
      median(to_output), median(bare_output), median(to_output) / median(bare_output));
  std::printf(
      "  the floor, that menu as a C++ program (the C++ runtime loaded): %.2f ms; brackivo "
      "%.2f x it\n",
      median(cxx_output), median(to_output) / median(cxx_output));

  // Peak memory at the main menu, and with the full pool ranked on the score list.
  PtyProcess p(in_pool(pool));
  p.up();
  if (!walk_to(p, kMainMenuCaption, kMainMenuBoxes, 3)) return 1;
  p.settle(milliseconds(300));
  const long menu_peak = status_kb(p.pid(), "VmHWM:");
  p.enter();
  if (!p.wait_for_text("POOL STANDINGS")) return 1;
  p.settle(milliseconds(200));
  const long peak = status_kb(p.pid(), "VmHWM:");
  std::printf(
      "Peak memory: %ld KiB at the main menu, %ld KiB with 100 players on the score list "
      "(%+ld KiB)\n",
      menu_peak, peak, peak - menu_peak);
  struct Baseline {
    const char* name;
    LaunchOptions options;
    const char* ready;
  };
  std::vector<Baseline> baselines;
  LaunchOptions trivial;
  trivial.path = NCURSES_MENU;
  baselines.push_back({"a plain ncurses menu", trivial, "Menu item 5"});
  if (fs::exists("/usr/bin/dialog")) {
    LaunchOptions dialog;
    dialog.path = "/usr/bin/dialog";
    dialog.args = {"--menu", "MAIN MENU", "20", "60", "5", "1", "Set up", "2", "Quit"};
    baselines.push_back({"dialog --menu", dialog, "Quit"});
  }
  for (const Baseline& baseline : baselines) {
    PtyProcess b(baseline.options);
    if (!b.wait_for_text(baseline.ready)) return 1;
    b.settle(milliseconds(200));
    const long kb = status_kb(b.pid(), "VmHWM:");
    std::printf("  %s: %ld KiB; the main menu %.2f x it%s\n", baseline.name, kb,
                double(menu_peak) / double(kb),
                std::string(baseline.name).rfind("dialog", 0) == 0 ? " (goal: at most 1.5 x)" : "");
  }

  // Scoring through the real program, beside the same screens with one player; the copy
  // above has the pool until it ends.
  p.kill(SIGTERM);
  p.wait_exit(milliseconds(5000));
  const fs::path one = fs::path(BRACKIVO_BUILD_DIR) / "bench-pool-one";
  fs::remove_all(one);
  fs::create_directories(one);
  for (const char* file : {"NCAA.QSL", kResultsFile})
    fs::copy_file(pool / file, one / file);
  {
    const std::string all = players_file(results);
    size_t end = 0;
    for (size_t line = 0; line < 145; ++line)
      end = all.find('\n', end) + 1;
    std::ofstream(one / kPlayersFile, std::ios::binary) << all.substr(0, end);
  }
  const double hundred = scoring_cpu_in_program(pool, runs);
  const double single = scoring_cpu_in_program(one, runs);
  if (hundred < 0 || single < 0) return 1;
  std::printf(
      "Scoring and ranking 100 players through the program (main menu item 3 to the list "
      "standing, the program's CPU): median %.2f ms over %d runs; the same with 1 player "
      "%.2f ms: the 99 more players cost %.2f ms\n",
      hundred, runs, single, hundred - single);
  fs::remove_all(one);
  fs::remove_all(pool);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
  bench_scoring(runs * 20);
  if (bench_program(runs) != 0) {
    std::fprintf(stderr, "pool_bench: the program did not show what was expected\n");
    return 1;
  }
  return 0;
}
