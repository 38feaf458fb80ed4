#pragma once
// The outlook's work shared by two threads at most: the figures are the same whatever the
// machine, and two cores are what a small server gives a command.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace brackivo {

// job(i) for every i in 0..count-1, each exactly once, on up to two threads.
template <typename Job>
void share_out(size_t count, Job&& job) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < count;)
      job(i);
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads && t < count; ++t)
    helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers)
    t.join();
}

}  // namespace brackivo
