// The benchmark's players: N of them join a running `brackivo serve` at once and each saves a
// whole bracket; prints how many saves were acknowledged, the whole time, and the median and
// 99th percentile of a save's answer time.
//   serve_load PORT JOIN_CODE PLAYERS
//   serve_load --free-port
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/http_client.h"

int main(int argc, char** argv) {
  // serve_load --free-port: a port of 127.0.0.1 nothing listens on, for the benchmark script.
  if (argc == 2 && std::string(argv[1]) == "--free-port") {
    std::printf("%d\n", brackivo::e2e::free_port());
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: serve_load PORT JOIN_CODE PLAYERS\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string code = argv[2];
  const int players = std::atoi(argv[3]);
  std::vector<double> times;
  std::mutex mutex;
  int acknowledged = 0;
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < players; ++i)
    threads.emplace_back([&, i] {
      const std::string secret =
          brackivo::e2e::join_pool_as(port, code, "Load player " + std::to_string(i + 1));
      if (secret.empty()) return;
      const auto before = std::chrono::steady_clock::now();
      const bool ok = brackivo::e2e::saved(brackivo::e2e::save_whole_bracket(port, secret));
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
              .count();
      std::lock_guard<std::mutex> hold(mutex);
      times.push_back(ms);
      if (ok) ++acknowledged;
    });
  for (std::thread& t : threads)
    t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::sort(times.begin(), times.end());
  auto at = [&](double q) {
    return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))];
  };
  std::printf("%d %d %.2f %.1f %.1f\n", acknowledged, players, seconds, at(0.5), at(0.99));
  return acknowledged == players ? 0 : 1;
}
