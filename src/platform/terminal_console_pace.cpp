#include "platform/terminal_console_pace.h"

#include <algorithm>

namespace brackivo {

namespace {

// A terminal that has not answered a status query by then is taken to have caught up.
constexpr uint64_t kStatusPatienceNs = 1'000'000'000;
// On a link that has shown itself fast, an effect never goes quiet for longer than this: a
// busy terminal (or one that answers late) still sees the effect move, one frame at a time.
constexpr uint64_t kFastLinkLongestQuietNs = 50'000'000;
constexpr double kFastLinkBytesPerNs = 100'000.0 / 1e9;
// A display shows a frame so often at most: an effect's frames closer together wait for the
// next.
constexpr uint64_t kDisplayRefreshNs = 16'000'000;
// On a link that has shown itself fast, an effect's frames ask the terminal for an answer
// this often: enough to see the link slow down, without waking the program for an answer
// to every frame.
constexpr uint64_t kFastLinkQueryNs = 100'000'000;
// A link not heard from for this long may have slowed meanwhile.
constexpr uint64_t kLinkHeardLatelyNs = 250'000'000;
// A frame held to the probe's size is one whose next frame comes within this.
constexpr uint64_t kProbeNextFrameNs = 100'000'000;
// Queries whose answers never came are forgotten beyond so many.
constexpr size_t kMostOpenQueries = 64;

}  // namespace

bool LinkPace::wants_query(bool timed, size_t bytes, uint64_t now) const {
  if (!pacing_) return false;
  if (!timed) return bytes > 0 && open_.empty();
  const bool fast = bytes_per_ns_ >= kFastLinkBytesPerNs;
  return !fast || (open_.empty() && now - last_answer_ >= kFastLinkQueryNs);
}

size_t LinkPace::frame_budget(bool timed, uint64_t now, uint64_t deadline) const {
  const bool next_near = deadline > now && deadline - now < kProbeNextFrameNs;
  const bool heard_lately = now - last_answer_ < kLinkHeardLatelyNs;
  return timed && pacing_ && open_.empty() && next_near && !heard_lately ? kProbeBytes : 0;
}

bool LinkPace::too_soon(uint64_t now, uint64_t deadline) const {
  return last_frame_ > 0 && now - last_frame_ < kDisplayRefreshNs && deadline > now &&
         deadline - now < kDisplayRefreshNs;
}

void LinkPace::frame_sent(uint64_t now, size_t bytes, bool with_query) {
  last_frame_ = now;
  if (!with_query) return;
  open_.push_back({now, bytes});
  if (open_.size() > kMostOpenQueries) open_.pop_front();
}

void LinkPace::answered(uint64_t now) {
  pacing_ = true;
  if (open_.empty()) return;
  const Query q = open_.front();
  open_.pop_front();
  // The link carried the frame from when it was sent, or from when the frame before it was
  // through, whichever came later: frames queued behind each other are not counted twice.
  const uint64_t from = std::max(q.sent, last_answer_);
  last_answer_ = now;
  if (now <= from) return;
  const uint64_t took = now - from;
  // The quickest answer tells the link's delay, which a frame's time holds besides its bytes.
  least_took_ = std::min(least_took_, took);
  if (q.bytes == 0) return;
  const double carried = double(q.bytes) / double(std::max<uint64_t>(took - least_took_, 1));
  if (q.bytes >= kMeasuredFrameBytes) {
    bytes_per_ns_ = carried;  // large enough to tell, either way
  } else {
    // A small frame's time is mostly the delay, and its jitter: it shows the link at least
    // so fast, never slower.
    bytes_per_ns_ = std::max(bytes_per_ns_, double(q.bytes) / double(took));
  }
}

bool LinkPace::behind(uint64_t now) const {
  return pacing_ && !open_.empty() && now - open_.back().sent < kStatusPatienceNs;
}

bool LinkPace::leave_out(uint64_t now, double least_bytes, uint64_t deadline, bool queued) const {
  const bool too_slow =
      bytes_per_ns_ > 0 && deadline > now && least_bytes / bytes_per_ns_ > double(deadline - now);
  // Overdue on a fast link: one frame goes out, but never a second while the one before it
  // is still on its way.
  const bool overdue = bytes_per_ns_ >= kFastLinkBytesPerNs &&
                       now - last_frame_ >= kFastLinkLongestQuietNs && open_.size() <= 1;
  return (queued || behind(now) || too_slow) && !overdue;
}

}  // namespace brackivo