// Costs of the terminal console, measured on toolkit_demo's box menu through a pseudo-
// terminal: CPU while the menu waits, bytes written for one highlight move against the least
// that change needs, and the time from a key to the screen showing its effect.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace {

using brackivo::e2e::Cell;
using brackivo::e2e::LaunchOptions;
using brackivo::e2e::PtyProcess;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Box i (0-based) of the demo's menu covers rows 5 + 4i .. 7 + 4i, columns 25..54; the
// highlight (63) shows its text in bright white.
bool highlighted(const PtyProcess& p, int box) {
  return p.cell(6 + 4 * box, 27).fg == 15;
}

// CPU time of a process in nanoseconds (the scheduler's account, finer than clock ticks).
double cpu_ns(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  if (in >> ns) return ns;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> f;
  size_t pos = close + 2;
  while (pos < s.size()) {
    size_t sp = s.find(' ', pos);
    f.push_back(s.substr(pos, sp - pos));
    if (sp == std::string::npos) break;
    pos = sp + 1;
  }
  double ticks = std::atof(f[11].c_str()) + std::atof(f[12].c_str());
  return ticks * 1e9 / double(sysconf(_SC_CLK_TCK));
}

long voluntary_switches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return 0;
}

// The fewest bytes that can show the change between two screens: for every run of changed
// cells in a row, one cursor move, one colour change and the characters in UTF-8.
size_t least_bytes(const std::vector<Cell>& before, const std::vector<Cell>& after, int rows,
                   int cols) {
  size_t total = 0;
  for (int r = 0; r < rows; ++r) {
    int c = 0;
    while (c < cols) {
      auto i = size_t(r * cols + c);
      const Cell &a = before[i], &b = after[i];
      bool same = a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
                  a.blink == b.blink && a.reverse == b.reverse;
      if (same) {
        ++c;
        continue;
      }
      total +=
          std::string("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H").size();
      total += std::strlen("\x1b[97m");
      while (c < cols) {
        auto j = size_t(r * cols + c);
        const Cell &x = before[j], &y = after[j];
        if (x.ch == y.ch && x.fg == y.fg && x.bg == y.bg && x.bold == y.bold) break;
        total += y.utf8.size();
        ++c;
      }
    }
  }
  return total;
}

std::vector<Cell> snapshot(const PtyProcess& p) {
  std::vector<Cell> cells;
  for (int r = 1; r <= p.rows(); ++r)
    for (int c = 1; c <= p.cols(); ++c)
      cells.push_back(p.cell(r, c));
  return cells;
}

int fail(const char* what, const PtyProcess& p) {
  std::fprintf(stderr, "terminal_bench: %s\n%s", what, p.screen_dump().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int idle_seconds = 30, latency_keys = 200;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-seconds") == 0) idle_seconds = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--keys") == 0) latency_keys = std::atoi(argv[++i]);
  }
  LaunchOptions o;
  o.path = TOOLKIT_DEMO;
  o.args = {"--menu"};
  PtyProcess p(o);
  if (!p.wait_for_text("Quit") || !p.wait_until([&] { return highlighted(p, 0); }))
    return fail("the menu did not appear", p);
  p.settle();

  // 1. CPU while the menu waits for a key.
  double cpu0 = cpu_ns(p.pid());
  long sw0 = voluntary_switches(p.pid());
  auto t0 = Clock::now();
  size_t out0 = p.output().size();
  p.pump(milliseconds(idle_seconds * 1000), milliseconds(idle_seconds * 1000 + 1000));
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  double cpu = cpu_ns(p.pid()) - cpu0;
  long wakeups = voluntary_switches(p.pid()) - sw0;
  std::printf(
      "Idle menu: %.3f %% of a core over %.1f s (%.1f ms CPU, %.1f wake-ups a second, "
      "%zu bytes written)\n",
      100.0 * cpu / (wall * 1e9), wall, cpu / 1e6, double(wakeups) / wall,
      p.output().size() - out0);

  // 2. Bytes for one highlight move, against the least that change needs.
  std::vector<size_t> sizes;
  size_t least = 0;
  int current = 0;
  for (int i = 0; i < 20; ++i) {
    std::vector<Cell> before = snapshot(p);
    size_t start = p.output().size();
    p.down();
    int next = (current + 1) % 5;
    if (!p.wait_until([&] { return highlighted(p, next) && !highlighted(p, current); }))
      return fail("the highlight did not move", p);
    p.settle(milliseconds(60));
    sizes.push_back(p.output().size() - start);
    if (i == 0) least = least_bytes(before, snapshot(p), p.rows(), p.cols());
    current = next;
  }
  std::sort(sizes.begin(), sizes.end());
  size_t bytes = sizes[sizes.size() / 2];
  std::printf(
      "Highlight move: %zu bytes written (median of %zu); the least the change needs "
      "is about %zu bytes (%.2f x)\n",
      bytes, sizes.size(), least, double(bytes) / double(least ? least : 1));

  // 3. Key-to-screen latency: from writing the key to the pty to libvterm showing the move.
  std::vector<double> ms;
  for (int i = 0; i < latency_keys; ++i) {
    int next = (current + 1) % 5;
    auto k0 = Clock::now();
    p.down();
    if (!p.wait_until([&] { return highlighted(p, next); }, milliseconds(5000)))
      return fail("a key was not shown", p);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - k0).count());
    current = next;
    p.settle(milliseconds(2));
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "Key to screen: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms over %zu "
      "keys\n",
      ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size());

  // 4. A lone Esc: the console tells it from the start of a sequence by a short silence.
  // Enter opens the chosen item's window, Esc closes it.
  std::vector<double> esc_ms;
  if (current == 4) {
    p.down();
    if (!p.wait_until([&] { return highlighted(p, 0); })) return fail("no move", p);
    current = 0;
  }
  for (int i = 0; i < 20; ++i) {
    p.enter();
    if (!p.wait_for_text("Esc closes")) return fail("the window did not open", p);
    p.settle(milliseconds(2));
    auto k0 = Clock::now();
    p.esc();
    if (!p.wait_until([&] { return !p.screen_contains("Esc closes"); }))
      return fail("Esc did not close the window", p);
    esc_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - k0).count());
    p.settle(milliseconds(2));
  }
  std::sort(esc_ms.begin(), esc_ms.end());
  std::printf("Lone Esc to screen: median %.2f ms, worst %.2f ms over %zu presses\n",
              esc_ms[esc_ms.size() / 2], esc_ms.back(), esc_ms.size());

  // The fifth item quits.
  while (!highlighted(p, 4)) {
    p.up();
    p.settle(milliseconds(20));
  }
  p.enter();
  auto status = p.wait_exit();
  return status && *status == 0 ? 0 : 1;
}
