// What the terminal costs, measured on the real program through a pseudo-terminal, each
// figure beside baselines measured in the same run: the least the change needs, a trivial
// program on the terminal library (ncurses_menu), and the menus of dialog and whiptail
// where those are installed; for the start, also the floors a C++ program with the title's
// effect cannot go under (ncurses_menu_cxx, with and without the effect's frames).
//   a highlight move: write() calls and bytes;
//   waiting: wake-ups a second and CPU in every dialog of the program;
//   a screen change on a 9,600 bytes/s link: bytes and time;
//   start-up: CPU until the title (or the first screen) stands.
// Usage: terminal_bench [--idle-seconds N] [--moves N] [--runs N]
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/dialog_tour.h"

namespace {

namespace fs = std::filesystem;
using namespace brackivo::e2e;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr size_t kSlowLink = 9600;  // bytes a second

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

template <typename T>
T median(std::vector<T> v) {
  if (v.empty()) return T();
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long proc_field(pid_t pid, const char* file, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
  return -1;
}
long writes_of(pid_t pid) {
  return proc_field(pid, "io", "syscw:");
}
long bytes_of(pid_t pid) {
  return proc_field(pid, "io", "wchar:");
}
// Every time the process went to sleep and was woken.
long wakeups_of(pid_t pid) {
  return proc_field(pid, "status", "voluntary_ctxt_switches:");
}
double cpu_ms(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns / 1e6;
}

std::vector<Cell> snapshot(const PtyProcess& p) {
  std::vector<Cell> cells;
  for (int r = 1; r <= p.rows(); ++r)
    for (int c = 1; c <= p.cols(); ++c)
      cells.push_back(p.cell(r, c));
  return cells;
}
bool same_cell(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
         a.reverse == b.reverse && a.underline == b.underline;
}
bool same_screen(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!same_cell(a[i], b[i])) return false;
  return true;
}

// The SGR parameters that set one part of a cell's look, as short as they can be.
std::string colour_parameter(int index, bool background) {
  if (index < 0) return background ? "49" : "39";
  if (index < 8) return std::to_string((background ? 40 : 30) + index);
  if (index < 16) return std::to_string((background ? 100 : 90) + index - 8);
  return std::string(background ? "48;5;" : "38;5;") + std::to_string(index);
}

// The fewest bytes that change the terminal's pen from one cell's look to another's.
size_t pen_bytes(const Cell& from, const Cell& to) {
  std::vector<std::string> params;
  auto flag = [&](bool was, bool is, const char* on, const char* off) {
    if (was != is) params.push_back(is ? on : off);
  };
  flag(from.bold, to.bold, "1", "22");
  flag(from.underline, to.underline, "4", "24");
  flag(from.blink, to.blink, "5", "25");
  flag(from.reverse, to.reverse, "7", "27");
  if (from.fg_index != to.fg_index || from.fg_rgb != to.fg_rgb)
    params.push_back(to.fg_exact ? "38;2;" + std::to_string(to.fg_rgb >> 16) + ";" +
                                       std::to_string((to.fg_rgb >> 8) & 255) + ";" +
                                       std::to_string(to.fg_rgb & 255)
                                 : colour_parameter(to.fg_index, false));
  if (from.bg_index != to.bg_index || from.bg_rgb != to.bg_rgb)
    params.push_back(to.fg_exact ? "48;2;" + std::to_string(to.bg_rgb >> 16) + ";" +
                                       std::to_string((to.bg_rgb >> 8) & 255) + ";" +
                                       std::to_string(to.bg_rgb & 255)
                                 : colour_parameter(to.bg_index, true));
  if (params.empty()) return 0;
  size_t n = 3;  // ESC [ ... m
  for (const std::string& p : params)
    n += p.size() + 1;
  return n - 1;
}

// The fewest bytes that can show the change between two screens: one cursor move for every
// run of changed cells, the changed cells' UTF-8 bytes, the pen changes between them in
// their shortest form, and, where the terminal repeats a character (`repeats`), a run of one
// cell as the character and a repeat where that is shorter. The pen is taken to be the
// first changed cell's already (so the figure errs low).
size_t least_bytes(const std::vector<Cell>& before, const std::vector<Cell>& after, int rows,
                   int cols, bool repeats) {
  size_t total = 0;
  const Cell* pen = nullptr;
  for (int r = 0; r < rows; ++r) {
    int c = 0;
    while (c < cols) {
      if (same_cell(before[size_t(r * cols + c)], after[size_t(r * cols + c)])) {
        ++c;
        continue;
      }
      total += ("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H").size();
      while (c < cols && !same_cell(before[size_t(r * cols + c)], after[size_t(r * cols + c)])) {
        const Cell& cell = after[size_t(r * cols + c)];
        if (pen) total += pen_bytes(*pen, cell);
        pen = &cell;
        int run = 1;
        while (c + run < cols && same_cell(after[size_t(r * cols + c + run)], cell) &&
               !same_cell(before[size_t(r * cols + c + run)], after[size_t(r * cols + c + run)]))
          ++run;
        const size_t plain = cell.utf8.size() * size_t(run);
        const size_t repeated =
            cell.utf8.size() + (run > 1 ? 3 + std::to_string(run - 1).size() : 0);
        total += repeats ? std::min(plain, repeated) : plain;
        c += run;
      }
    }
  }
  return total;
}

// Waits until the screen differs from `before` and then rests.
bool changed_and_rested(PtyProcess& p, const std::vector<Cell>& before,
                        milliseconds rest = milliseconds(80)) {
  if (!p.wait_until([&] { return !same_screen(before, snapshot(p)); }, milliseconds(8000)))
    return false;
  p.settle(rest);
  return true;
}

struct Program {
  std::string name;
  LaunchOptions options;
  std::string ready_text;  // shown once its menu stands
};

LaunchOptions command(const std::string& path, std::vector<std::string> args) {
  LaunchOptions o;
  o.path = path;
  o.args = std::move(args);
  return o;
}

std::vector<Program> baselines() {
  std::vector<Program> out;
  out.push_back({"ncurses_menu (a plain menu)", command(NCURSES_MENU, {}), "Menu item 5"});
  const std::vector<std::string> items = {"1",      "Set up", "2",     "Rounds", "3",
                                          "Scores", "4",      "Print", "5",      "Quit"};
  for (const char* peer : {"/usr/bin/dialog", "/usr/bin/whiptail"}) {
    if (!fs::exists(peer)) continue;
    std::vector<std::string> args = {"--menu", "MAIN MENU", "20", "60", "5"};
    args.insert(args.end(), items.begin(), items.end());
    out.push_back({fs::path(peer).filename().string() + " --menu", command(peer, args), "Quit"});
  }
  return out;
}

fs::path make_pool(const std::string& name, bool players) {
  fs::path pool = fresh_pool("bench-" + name);
  put_file(pool / "PIKRATMS.DAT", field_results_lf());
  if (players) put_file(pool / "PIKRAPLY.DAT", players_lf(3));
  return pool;
}

struct MoveCost {
  long writes = 0, bytes = 0;
  size_t least = 0;
};

// Highlight moves with Down, each waited for and rested; the medians.
MoveCost moves(PtyProcess& p, int count) {
  std::vector<long> writes, bytes;
  std::vector<size_t> least;
  for (int i = 0; i < count; ++i) {
    std::vector<Cell> before = snapshot(p);
    long w0 = writes_of(p.pid()), b0 = bytes_of(p.pid());
    p.key(VTERM_KEY_DOWN);  // in the form the program's keypad mode asks for
    if (!changed_and_rested(p, before)) break;
    writes.push_back(writes_of(p.pid()) - w0);
    bytes.push_back(bytes_of(p.pid()) - b0);
    least.push_back(least_bytes(before, snapshot(p), p.rows(), p.cols(), true));
  }
  return {median(writes), median(bytes), median(least)};
}

void print_moves(const std::string& who, const MoveCost& m) {
  if (m.bytes == 0) {
    std::printf("  %-28s the highlight did not move\n", who.c_str());
    return;
  }
  std::printf("  %-28s %3ld write(s), %6ld bytes\n", who.c_str(), m.writes, m.bytes);
}

struct IdleCost {
  double wakeups_per_second = 0, cpu_percent = 0;
};
IdleCost idle(PtyProcess& p, double seconds) {
  p.settle(milliseconds(300));
  long w0 = wakeups_of(p.pid());
  double c0 = cpu_ms(p.pid());
  auto t = Clock::now();
  p.pump(milliseconds(int(seconds * 1000)), milliseconds(int(seconds * 1000) + 1000));
  double wall = seconds_since(t);
  return {double(wakeups_of(p.pid()) - w0) / wall, (cpu_ms(p.pid()) - c0) / (wall * 10.0)};
}

void print_idle(const std::string& where, const IdleCost& c) {
  std::printf("  %-28s %6.2f wake-ups/s, %.4f %% of a core\n", where.c_str(), c.wakeups_per_second,
              c.cpu_percent);
}

int fail(const char* what, const PtyProcess& p) {
  std::fprintf(stderr, "terminal_bench: %s\n%s", what, p.screen_dump().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  double idle_seconds = 3;
  int move_count = 20;
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--idle-seconds") == 0) idle_seconds = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--moves") == 0) move_count = std::atoi(argv[++i]);
  }
  const std::vector<Program> peers = baselines();
  const fs::path pool = make_pool("main", true);

  // 1. CPU until the first screen stands (the median of `runs` starts); and the title's
  // timed wait.
  std::printf("CPU to the first screen (the program: the title standing whole; median of %d)\n",
              runs);
  double program_cpu = 0;
  {
    std::vector<double> cpu;
    long wakeups = 0;
    double wait_seconds = 0;
    for (int run = 0; run < runs; ++run) {
      PtyProcess p(in_pool(pool));
      if (!p.wait_for_text("press any key")) return fail("no title", p);
      p.settle(milliseconds(100));
      cpu.push_back(cpu_ms(p.pid()));
      if (run > 0) continue;
      long w0 = wakeups_of(p.pid());
      auto t = Clock::now();
      if (!p.wait_for_text(kMainMenuCaption)) return fail("no main menu", p);
      wakeups = wakeups_of(p.pid()) - w0;
      wait_seconds = seconds_since(t);
    }
    program_cpu = median(cpu);
    std::printf("  %-28s %6.2f ms CPU\n", "brackivo", median(cpu));
    std::printf("  %-28s %6ld wake-ups over its %.2f s (a timed wait: the least is 1)\n",
                "the title's wait", wakeups, wait_seconds);
  }
  for (const Program& peer : peers) {
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
      PtyProcess p(peer.options);
      if (!p.wait_for_text(peer.ready_text)) return fail("a baseline did not start", p);
      p.settle(milliseconds(100));
      cpu.push_back(cpu_ms(p.pid()));
    }
    if (&peer == &peers.front())
      std::printf("  %-28s %6.2f ms CPU: brackivo %.2f x it (goal: at most 1.5 x)\n",
                  peer.name.c_str(), median(cpu), program_cpu / median(cpu));
    else
      std::printf("  %-28s %6.2f ms CPU\n", peer.name.c_str(), median(cpu));
  }
  // The floors under the program's figure that are no work of its own: the same plain menu
  // with the C++ runtime loaded (what any C++ program pays at start), and that menu after
  // 39 frames at the times of the title's effect, each the two columns it opens sent in one
  // write (a wake-up and a write of about the program's bytes each, next to no work).
  std::puts("  floors: the plain menu as a C++ program");
  for (const bool doors : {false, true}) {
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
      PtyProcess p(command(NCURSES_MENU_CXX, doors ? std::vector<std::string>{"--doors"}
                                                   : std::vector<std::string>{}));
      if (!p.wait_for_text("Menu item 5")) return fail("a floor did not start", p);
      p.settle(milliseconds(100));
      cpu.push_back(cpu_ms(p.pid()));
    }
    std::printf("  %-28s %6.2f ms CPU: brackivo %.2f x it\n",
                doors ? "  + the title's 39 frames" : "  with the C++ runtime", median(cpu),
                program_cpu / median(cpu));
  }

  // 2. A highlight move on the main menu.
  std::puts("A highlight move (median; the least: 1 write and the changed cells' bytes)");
  {
    PtyProcess p(in_pool(pool));
    p.up();
    if (!walk_to(p, kMainMenuCaption, kMainMenuBoxes, 1)) return fail("no main menu", p);
    p.settle(milliseconds(300));
    MoveCost m = moves(p, move_count);
    print_moves("brackivo main menu", m);
    std::printf("  %-28s %3d write(s), %6zu bytes\n", "least possible", 1, m.least);
  }
  for (const Program& peer : peers) {
    PtyProcess p(peer.options);
    if (!p.wait_for_text(peer.ready_text)) return fail("a baseline did not start", p);
    p.settle(milliseconds(200));
    MoveCost m = moves(p, move_count);
    print_moves(peer.name, m);
    std::printf("  %-28s %3d write(s), %6zu bytes\n", "  its least possible", 1, m.least);
  }

  // 3. Waiting: every dialog of the program, and the baselines' menus.
  std::printf("Waiting for a key, %.0f s in each place (the least is 0 wake-ups)\n", idle_seconds);
  for (const Dialog& d : dialogs()) {
    if (std::string(d.name) == "title") continue;
    PtyProcess p(in_pool(make_pool("idle", d.players)));
    p.up();
    if (!d.reach(p)) return fail(d.name, p);
    print_idle(d.name, idle(p, idle_seconds));
  }
  for (const Program& peer : peers) {
    PtyProcess p(peer.options);
    if (!p.wait_for_text(peer.ready_text)) return fail("a baseline did not start", p);
    print_idle(peer.name, idle(p, idle_seconds));
  }

  // 4. A screen change on a slow link: the main menu to the set-up menu, the median of
  // `runs`, on a link slow from the start and on one that was fast at start-up and slows
  // just before the key; beside them the same change on a fast link (the effect's own time)
  // and the final screen's least bytes over the link.
  std::printf(
      "A screen change at %zu bytes/s (main menu to set-up menu, with its effect; median of %d)\n",
      kSlowLink, runs);
  {
    struct Change {
      size_t bytes = 0, least = 0;
      long writes = 0;
      double seconds = 0;
      double pause = 0;  // until the change itself begins (after the menu's click)
    };
    // The whole session on the link, as over a slow ssh connection (`slows_at_key`: fast
    // until the main menu stands, then slow).
    auto change = [&](size_t rate, bool slows_at_key) -> std::optional<Change> {
      PtyProcess p(in_pool(pool));
      if (!slows_at_key) p.set_read_rate(rate);
      p.up();
      if (!walk_to(p, kMainMenuCaption, kMainMenuBoxes, 1, milliseconds(30000))) return {};
      p.settle(milliseconds(500));
      if (slows_at_key) p.set_read_rate(rate);
      std::vector<Cell> before = snapshot(p);
      size_t start = p.output().size();
      long w0 = writes_of(p.pid());
      auto t = Clock::now();
      p.enter();
      // The menu's click (a highlight and a two-tick tone, kept as a wait) comes before the
      // change: the program has nothing of the new screen to send until it ends.
      double pause = -1;
      if (rate == 0) {
        while (seconds_since(t) < 30) {
          p.pump(milliseconds(1));
          const std::vector<Cell> now = snapshot(p);
          size_t differ = 0;
          for (size_t i = 0; i < now.size() && i < before.size(); ++i)
            differ += !same_cell(now[i], before[i]);
          if (differ > 200) break;  // more than the click's item: the change has begun
          pause = seconds_since(t);
        }
      }
      if (!p.wait_for_text(kSetMenuCaption, milliseconds(30000))) return {};
      // Done when the link has been idle a while.
      double last = seconds_since(t);
      for (size_t seen = p.output().size(); seconds_since(t) < last + 1.0;) {
        p.pump(milliseconds(5));
        if (p.output().size() != seen) {
          seen = p.output().size();
          last = seconds_since(t);
        }
      }
      Change c;
      c.bytes = p.output().size() - start;
      c.least = least_bytes(before, snapshot(p), p.rows(), p.cols(), true);
      c.writes = writes_of(p.pid()) - w0;
      c.seconds = last;
      c.pause = pause;
      return c;
    };
    struct Link {
      const char* name;
      bool slows_at_key;
      std::vector<double> seconds;
      std::vector<size_t> bytes;
      std::vector<long> writes;
    } links[] = {{"brackivo, slow from the start", false, {}, {}, {}},
                 {"brackivo, slows at the key", true, {}, {}, {}}};
    std::vector<double> fast_seconds, pauses;
    std::vector<size_t> least;
    for (int run = 0; run < runs; ++run) {
      auto fast = change(0, false);
      if (!fast) {
        std::fprintf(stderr, "terminal_bench: the set-up menu did not come\n");
        return 1;
      }
      fast_seconds.push_back(fast->seconds);
      pauses.push_back(fast->pause);
      for (Link& link : links) {
        auto slow = change(kSlowLink, link.slows_at_key);
        if (!slow) {
          std::fprintf(stderr, "terminal_bench: the set-up menu did not come\n");
          return 1;
        }
        link.seconds.push_back(slow->seconds);
        link.bytes.push_back(slow->bytes);
        link.writes.push_back(slow->writes);
        least.push_back(slow->least);
      }
    }
    // The floor: the change on a fast link, or the click's pause and then the final screen's
    // least bytes over the link, whichever is longer.
    const double floor =
        std::max(median(fast_seconds), median(pauses) + double(median(least)) / double(kSlowLink));
    for (const Link& link : links)
      std::printf(
          "  %-30s %6zu bytes, %.2f s, in %ld write(s) (%.2f x the floor; goal: at most "
          "1.2 x)\n",
          link.name, median(link.bytes), median(link.seconds), median(link.writes),
          median(link.seconds) / floor);
    std::printf("  %-30s %.2f s\n", "the change on a fast link", median(fast_seconds));
    std::printf("  %-30s %6zu bytes, %.2f s\n", "the final screen's least", median(least),
                double(median(least)) / double(kSlowLink));
    std::printf("  %-30s %.2f s\n", "the click before the change", median(pauses));
    std::printf("  %-30s %.2f s (the fast change, or the click and then the least bytes)\n",
                "floor", floor);
  }
  return 0;
}
