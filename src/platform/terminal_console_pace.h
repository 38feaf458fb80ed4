#pragma once
// The pace of an effect's frames on the link to the terminal. A status query goes after the
// frames, and the terminal's answers tell how fast the link carries what is sent: each
// answered frame is a measurement (its time less the link's delay, the quickest answer seen),
// and the estimate follows the link whichever way it changes. Whether a frame of an effect goes out
// or is left out (the next carries its changes) is decided here; the times are the console's clock,
// so a test drives it on a virtual one.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace brackivo {

class LinkPace {
 public:
  // A frame this large tells the link's speed either way; a smaller one's time is mostly the
  // link's delay.
  static constexpr size_t kMeasuredFrameBytes = 128;

  // Whether a frame of `bytes` (timed: an effect's) sent at `now` should carry a status
  // query: a timed one unless the link is fast and answered lately, any other while no
  // answer is awaited.
  bool wants_query(bool timed, size_t bytes, uint64_t now) const;
  // A frame of `bytes` went out at `now`, with a status query after it or not.
  void frame_sent(uint64_t now, size_t bytes, bool with_query);
  // The terminal answered a status query.
  void answered(uint64_t now);
  // Whether a frame of an effect waits for the next one: the frame before went out less than a
  // display refresh ago and the next comes within one (no terminal shows frames faster).
  bool too_soon(uint64_t now, uint64_t deadline) const;
  // The most bytes a frame should take (0: no limit). When the link has not been heard from
  // for a while it may have slowed meanwhile: the first frame of an effect (with a next one
  // near, by `deadline`) goes out small, and its answer tells whether the link carries the
  // rest in time.
  size_t frame_budget(bool timed, uint64_t now, uint64_t deadline) const;
  static constexpr size_t kProbeBytes = 512;
  // Whether a frame of an effect is left out at `now`: the terminal has not taken the last
  // one (`queued`: the system still holds bytes for it), or the link could not carry
  // `least_bytes` before `deadline`.
  bool leave_out(uint64_t now, double least_bytes, uint64_t deadline, bool queued) const;
  // The link's speed as the answers showed it, 0 while not known.
  double bytes_per_ns() const { return bytes_per_ns_; }

 private:
  bool behind(uint64_t now) const;

  struct Query {
    uint64_t sent;
    size_t bytes;  // the frame's
  };
  bool pacing_ = false;  // the terminal answers status queries
  // Sent and not yet answered, the oldest first; at first the start-up query, sent as the
  // clock starts, whose answer starts the pacing.
  std::deque<Query> open_{{0, 0}};
  uint64_t last_answer_ = 0;
  uint64_t least_took_ = ~uint64_t(0);
  uint64_t last_frame_ = 0;
  double bytes_per_ns_ = 0;
};

}  // namespace brackivo
