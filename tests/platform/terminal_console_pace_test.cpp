#include "platform/terminal_console_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace brackivo {
namespace {

constexpr uint64_t kMs = 1'000'000;

// A link to a terminal on a virtual clock: it carries so many bytes a second (a rate that
// may change at a given time), and the terminal answers a status query as soon as the
// bytes before it have arrived.
class SimulatedLink {
 public:
  SimulatedLink(LinkPace& pace, double fast_rate, double slow_rate, uint64_t slows_at)
      : pace_(pace), fast_(fast_rate), slow_(slow_rate), slows_at_(slows_at) {}

  uint64_t now() const { return now_; }

  // Runs the clock to `until`, the terminal taking bytes and answering as it goes.
  void run_to(uint64_t until) {
    constexpr uint64_t kStep = 10'000;  // 10 µs
    while (now_ < until) {
      const uint64_t step = std::min(kStep, until - now_);
      double room = rate() * double(step) / 1e9 + carry_;
      carry_ = 0;
      while (!queue_.empty() && room > 0) {
        Chunk& c = queue_.front();
        const double taken = std::min(room, c.bytes);
        c.bytes -= taken;
        room -= taken;
        if (c.bytes > 0) break;
        const bool query = c.query;
        queue_.pop_front();
        if (queue_.empty()) carry_ = 0;
        if (query) pace_.answered(now_ + step);
      }
      now_ += step;
      if (!queue_.empty()) busy_until_ = now_;
    }
  }

  void send(size_t bytes, bool query) {
    if (queue_.empty()) busy_until_ = now_;
    queue_.push_back({double(bytes), query});
  }
  // Runs on until the terminal has everything; the time it got the last byte.
  uint64_t drain() {
    while (!queue_.empty())
      run_to(now_ + 1 * kMs);
    return busy_until_;
  }

 private:
  double rate() const { return now_ >= slows_at_ ? slow_ : fast_; }
  struct Chunk {
    double bytes;
    bool query;
  };
  LinkPace& pace_;
  double fast_, slow_;
  uint64_t slows_at_;
  uint64_t now_ = 0, busy_until_ = 0;
  double carry_ = 0;
  std::deque<Chunk> queue_;
};

// A screen change through an effect like the opening doors: 39 timed frames, the first
// longest (6 ms down to 0.3: about 120 ms in all), each moving the doors (every door cell changes)
// and showing more of the new screen; when the console leaves a frame out the effect ends at once
// with the final picture, which always goes out.
struct EffectRun {
  uint64_t took = 0;  // from the key to the terminal's last byte
  int frames_sent = 0;
  bool cut_short = false;  // a frame was left out, and the effect ended there
};
constexpr int kScreenCells = 1000;  // cells the new screen differs from the old in
constexpr int kDoorCells = 300;     // door cells that change when the doors move
constexpr size_t kBytesPerCell = 4;

EffectRun run_effect(LinkPace& pace, SimulatedLink& link) {
  const uint64_t key = link.now();
  EffectRun run;
  int shown = 0;  // cells of the new screen the terminal has been sent
  bool dropping = false;
  for (int k = 40; k >= 2 && !dropping; --k) {
    const int revealed = kScreenCells * (41 - k) / 40;
    const int changed = kDoorCells + revealed - shown;
    const uint64_t next = link.now() + uint64_t(k) * 150'000;  // about 120 ms in all
    if (pace.too_soon(link.now(), next)) {
      // Left for the next frame, which carries its changes.
    } else if (pace.leave_out(link.now(), double(changed) * 3, next, false)) {
      dropping = run.cut_short = true;
    } else {
      size_t bytes = size_t(changed) * kBytesPerCell;
      // A frame held to a budget carries only part of the change: the rest stays due.
      const size_t budget = pace.frame_budget(true, link.now(), next);
      const bool partial = budget > 0 && bytes > budget;
      if (partial) bytes = budget;
      const bool query = pace.wants_query(true, bytes, link.now());
      link.send(bytes, query);
      pace.frame_sent(link.now(), bytes, query);
      if (!partial) shown = revealed;
      ++run.frames_sent;
    }
    link.run_to(next);
  }
  const int changed = kScreenCells - shown + (run.frames_sent > 0 ? kDoorCells : 0);
  const size_t bytes = size_t(changed) * kBytesPerCell;
  const bool query = pace.wants_query(false, bytes, link.now());
  link.send(bytes, query);
  pace.frame_sent(link.now(), bytes, query);
  run.took = link.drain() - key;
  return run;
}

TEST(LinkPace, FramesCloserThanADisplayRefreshWaitForTheNextOne) {
  struct Case {
    const char* when;
    uint64_t last_frame, now, deadline;
    bool waits;
  } cases[] = {
      {"the frame before 5 ms ago, the next in 5 ms", 100 * kMs, 105 * kMs, 110 * kMs, true},
      {"the frame before 20 ms ago", 100 * kMs, 120 * kMs, 125 * kMs, false},
      {"the next only in a second (a screen that stays)", 100 * kMs, 105 * kMs, 1105 * kMs, false},
      {"no frame before", 0, 5 * kMs, 10 * kMs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    LinkPace pace;
    if (c.last_frame > 0) pace.frame_sent(c.last_frame, 500, false);
    EXPECT_EQ(pace.too_soon(c.now, c.deadline), c.waits);
  }
}

TEST(LinkPace, AnEffectCostsLittleMoreThanTheLinkMustCarryWhicheverWayTheLinkGoes) {
  constexpr double kFast = 10e6, kSlow = 9600;
  constexpr uint64_t kNever = ~uint64_t(0);
  struct Case {
    const char* link;
    double before, after;
    uint64_t slows_at;   // on the virtual clock; the key comes at 1 s
    double most_floors;  // the effect's time at most this many times the floor
  } cases[] = {
      {"fast", kFast, kFast, kNever, 1.2},
      {"slow from the start", kSlow, kSlow, 0, 1.2},
      {"fast, then slow a while before the key", kFast, kSlow, 500 * kMs, 1.2},
      {"slow, then fast before the key", kSlow, kFast, 800 * kMs, 1.2},
      {"fast, then slow from the key on", kFast, kSlow, 1000 * kMs, 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    LinkPace pace;
    SimulatedLink link(pace, c.before, c.after, c.slows_at);
    // Start-up: the terminal answers the start-up query, then the first screen goes out
    // and a few small frames (the menu's highlight) follow as the user looks about.
    link.send(10, true);
    link.run_to(20 * kMs);
    for (size_t bytes : {size_t(kScreenCells * kBytesPerCell), size_t(300), size_t(300)}) {
      const bool query = pace.wants_query(false, bytes, link.now());
      link.send(bytes, query);
      pace.frame_sent(link.now(), bytes, query);
      link.run_to(link.now() + 600 * kMs);
    }
    link.run_to(1000 * kMs);
    const double rate = link.now() >= c.slows_at ? c.after : c.before;
    const EffectRun run = run_effect(pace, link);
    // The floor: the effect's own time (on a fast link), or the final picture's bytes over
    // the link, whichever is longer.
    LinkPace fast_pace;
    SimulatedLink fast_link(fast_pace, kFast, kFast, kNever);
    fast_link.send(10, true);
    fast_link.run_to(20 * kMs);
    const double fast_seconds = double(run_effect(fast_pace, fast_link).took) / 1e9;
    const double floor = std::max(fast_seconds, double(kScreenCells * kBytesPerCell) / rate);
    EXPECT_LE(double(run.took) / 1e9, c.most_floors * floor)
        << run.frames_sent << " frame(s) sent, floor " << floor << " s";
    if (rate == kFast) {
      EXPECT_FALSE(run.cut_short);    // a fast link shows the whole effect
      EXPECT_GE(run.frames_sent, 6);  // about one a display refresh
    }
  }
}

}  // namespace
}  // namespace brackivo
