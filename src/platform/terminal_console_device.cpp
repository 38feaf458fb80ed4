// Output is ours: the frame encoder builds each frame from what differs, and it goes out in
// one write. Input is read as raw bytes and decoded by our own KeyDecoder, because terminfo
// alone does not know the key variants terminals really send.
#include "platform/terminal_console_device.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "platform/machine.h"
#include "platform/terminal_console_notice.h"
#include "platform/terminal_console_signals.h"

namespace brackivo {

namespace {

// A lone Esc is told from the start of a key sequence by this much silence, unless the user
// chose another delay with ESCDELAY (in milliseconds, as terminal libraries read it).
constexpr uint64_t kEscapeMs = 25;
// Keys read while the type-ahead ring is full wait for room, up to a large paste's worth.
constexpr size_t kMaxHeldKeys = 65536;
constexpr int kSynchronizedOutputMode = 2026;
constexpr char kStatusQuery[] = "\033[5n";
// A terminal at least this tall (and 80 wide) shows a taller screen through a window.
constexpr int kLeastWindowRows = 3;

uint64_t escape_delay_ms() {
  const char* v = std::getenv("ESCDELAY");
  if (v && *v) {
    char* end = nullptr;
    long ms = std::strtol(v, &end, 10);
    if (*end == '\0' && ms >= 1 && ms <= 10000) return uint64_t(ms);
  }
  return kEscapeMs;
}

}  // namespace

TerminalConsole::TerminalConsole(int wake_read, TerminalCapabilities caps, std::string bell,
                                 int rows, int cols, std::string enter, std::string leave)
    : wake_read_(wake_read),
      colour_(caps.rendering != Rendering::kMonochrome),
      bell_(std::move(bell)),
      enter_(std::move(enter)),
      leave_(std::move(leave)),
      rows_(rows),
      cols_(cols),
      start_(std::chrono::steady_clock::now()),
      escape_ns_(escape_delay_ms() * 1'000'000ULL),
      encoder_(std::move(caps)) {}

const char* TerminalConsole::start_queries() {
  // The synchronized-output mode's state, then a status query that tells whether the
  // terminal answers those at all.
  return "\033[?2026$p\033[5n";
}

uint64_t TerminalConsole::now_ns() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count());
}

void TerminalConsole::send(const std::string& bytes) {
  if (!write_all(STDOUT_FILENO, bytes.data(), bytes.size()) && errno != EAGAIN) {
    // The terminal went away: end as a hang-up would.
    set_quit_signal(SIGHUP);
  }
}

void TerminalConsole::bell() {
  send(bell_);
}

void TerminalConsole::show_size_notice(int rows_needed) {
  const TerminalCapabilities& caps = encoder_.capabilities();
  std::string out = caps.normal + caps.clear + caps.hide_cursor;
  std::vector<std::string> lines = size_notice_lines(rows_needed, cols_, rows_);
  int top = (rows_ - int(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    int row = top + int(i);
    if (row < 0 || row >= rows_) continue;
    out += caps.move(row, (cols_ - int(lines[i].size())) / 2);
    out += lines[i];
  }
  send(out);
  encoder_.invalidate();
}

bool TerminalConsole::output_queued() {
  int queued = 0;
  return ioctl(STDOUT_FILENO, TIOCOUTQ, &queued) == 0 && queued > 0;
}

void TerminalConsole::present(Machine& machine, WaitKind kind, uint64_t deadline_ns) {
  Video& v = machine.video;
  int rows = v.rows < 1 ? 1 : (v.rows > kMaxRows ? kMaxRows : v.rows);
  if (cols_ < kColumns || rows_ < std::min(rows, kLeastWindowRows)) {
    if (!notice_drawn_) show_size_notice(std::min(rows, kLeastWindowRows));
    notice_ = notice_drawn_ = true;
    return;
  }
  notice_ = notice_drawn_ = false;
  const int p = v.resolve(v.active_page);
  const uint16_t* cells = v.pages[size_t(p)].data();
  CursorState cursor;
  cursor.row = std::clamp(v.cursor_row[size_t(p)], 0, rows - 1);
  cursor.col = std::clamp(v.cursor_col[size_t(p)], 0, kColumns - 1);
  int start = v.cursor_shape.start & 0x1F, end = v.cursor_shape.end & 0x1F;
  cursor.visibility = v.cursor_shape.hidden() ? 0 : (end - start >= 4 ? 2 : 1);
  int shown_rows = rows;
  window_top_ = 0;
  if (rows_ < rows) {
    // A window onto the screen, as tall as the terminal.
    Viewport::Sight sight;
    sight.focus = v.focus;
    sight.cursor_row = cursor.visibility ? cursor.row : -1;
    if (kind != WaitKind::kSleep) {
      // What changed since the program last waited for a key (an effect's frames aside).
      idle_page_.resize(size_t(kMaxRows) * kColumns);
      for (int r = 0; r < rows; ++r)
        if (!std::equal(cells + size_t(r) * kColumns, cells + size_t(r + 1) * kColumns,
                        idle_page_.begin() + r * kColumns)) {
          if (sight.changed_top < 0) sight.changed_top = r;
          sight.changed_bottom = r;
        }
      std::copy(cells, cells + size_t(rows) * kColumns, idle_page_.begin());
    }
    viewport_.follow(sight, rows, rows_);
    viewport_.compose(cells, rows, rows_, window_);
    cells = window_.data();
    shown_rows = rows_;
    window_top_ = viewport_.top();
    cursor.row -= window_top_;
    if (cursor.row < 0 || cursor.row >= rows_) {
      cursor.row = std::clamp(cursor.row, 0, rows_ - 1);
      cursor.visibility = 0;
    }
  }
  // A frame of an effect is left out while the terminal has not taken the last one, or when
  // the link could not carry it before the next: the next frame carries its changes, and
  // the one the program waits on always goes out.
  if (kind == WaitKind::kSleep) {
    const uint64_t now = now_ns();
    if (!partial_frame_ && pace_.too_soon(now, deadline_ns)) return;
    const int changed = encoder_.changed_cells(cells, shown_rows);
    const double least_bytes = double(changed) * 3;
    if (pace_.leave_out(now, least_bytes, deadline_ns, output_queued())) {
      dropping_frames_ = dropping_frames_ || changed > 0;
      return;
    }
  } else {
    dropping_frames_ = false;
  }

  frame_.clear();
  const size_t budget = pace_.frame_budget(kind == WaitKind::kSleep, now_ns(), deadline_ns);
  partial_frame_ = !encoder_.encode(cells, shown_rows, cursor, frame_, budget);
  if (frame_.empty()) return;
  const uint64_t sent = now_ns();
  const bool query = pace_.wants_query(kind == WaitKind::kSleep, frame_.size(), sent);
  if (query) frame_ += kStatusQuery;
  send(frame_);
  pace_.frame_sent(sent, frame_.size(), query);
}

void TerminalConsole::take_resize() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  }
  notice_drawn_ = false;
  encoder_.invalidate();
}

void TerminalConsole::stop() {
  send(leave_);
  restore_saved_terminal_modes();
  // Stopped here; SIGCONT lets the process go on from this point.
  kill(getpid(), SIGSTOP);
}

void TerminalConsole::take_continue() {
  enter_raw_mode();
  send(enter_);
  // The window may have changed size meanwhile, and the terminal forgotten what it showed
  // and which character sets it had chosen.
  take_resize();
}

bool TerminalConsole::take_stop_and_continue() {
  bool again = false;
  if (take_stop_signal()) {
    stop();
    again = true;
  }
  if (take_continue_signal() || again) {
    take_continue();
    again = true;
  }
  return again;
}

void TerminalConsole::check_quit() {
  // While an exception already unwinds the program, let it finish rather than throw again.
  if (pending_quit_signal() && std::uncaught_exceptions() == 0)
    throw QuitSignal{pending_quit_signal()};
}

bool TerminalConsole::release_held_keys(Machine& machine) {
  bool any = false;
  while (!held_keys_.empty() && machine.keyboard.push(held_keys_.front())) {
    held_keys_.pop_front();
    any = true;
  }
  return any;
}

bool TerminalConsole::deliver(Machine& machine, const std::vector<InputEvent>& events) {
  bool input = false;
  for (const InputEvent& e : events) {
    if (notice_ && (e.kind == InputEvent::Kind::kKey || e.kind == InputEvent::Kind::kMousePress ||
                    e.kind == InputEvent::Kind::kMouseRelease)) {
      // Nothing is acted on unseen: while the notice hides the screen only its own key counts.
      if (e.kind == InputEvent::Kind::kKey && is_notice_quit_key(e.key) &&
          std::uncaught_exceptions() == 0)
        throw NoticeQuit{};
      continue;
    }
    switch (e.kind) {
      case InputEvent::Kind::kKey:
        // Keys beyond the 15 of the type-ahead ring wait here, as they would have waited in
        // the terminal's own input buffer had we not read them yet.
        if (!held_keys_.empty() || !machine.keyboard.push(e.key)) {
          if (held_keys_.size() < kMaxHeldKeys) held_keys_.push_back(e.key);
        }
        input = true;
        break;
      case InputEvent::Kind::kMousePress:
        machine.mouse.button_event(e.button, true, e.col, e.row + window_top_);
        input = true;
        break;
      case InputEvent::Kind::kMouseRelease:
        machine.mouse.button_event(e.button, false, e.col, e.row + window_top_);
        input = true;
        break;
      case InputEvent::Kind::kMouseMove:
        machine.mouse.move_to_cell(e.col, e.row + window_top_);
        input = true;
        break;
      case InputEvent::Kind::kModeReport:
        if (e.col == kSynchronizedOutputMode) encoder_.synchronize(e.row == 1 || e.row == 2);
        break;
      case InputEvent::Kind::kStatusReport:
        pace_.answered(now_ns());
        break;
    }
  }
  return input;
}

void TerminalConsole::wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) {
  check_quit();
  if (pending_quit_signal()) return;
  if (take_resize_signal()) take_resize();
  take_stop_and_continue();
  if (release_held_keys(machine) && kind == WaitKind::kIdle) return;
  present(machine, kind, deadline_ns);

  std::vector<InputEvent> events;
  char buf[4096];
  for (;;) {
    uint64_t now = now_ns();
    bool escape = decoder_.pending_escape();
    if (escape && now >= last_input_ns_ + escape_ns_) {
      events.clear();
      decoder_.flush_timeout(events);
      if (deliver(machine, events) && kind == WaitKind::kIdle) return;
      continue;
    }
    uint64_t until = deadline_ns;
    if (escape && last_input_ns_ + escape_ns_ < until) until = last_input_ns_ + escape_ns_;
    if (now >= until) return;

    // No deadline: block until something happens, with no wake-up in between.
    struct timespec ts;
    struct timespec* timeout = nullptr;
    if (until != kNoDeadline) {
      ts.tv_sec = time_t((until - now) / 1'000'000'000);
      ts.tv_nsec = long((until - now) % 1'000'000'000);
      timeout = &ts;
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    int ready = ppoll(fds, 2, timeout, nullptr);
    if (ready < 0 && errno != EINTR) throw QuitSignal{SIGHUP};
    if (ready > 0 && (fds[1].revents & POLLIN)) drain_wake_pipe(wake_read_);
    check_quit();
    if (pending_quit_signal()) return;
    const bool resized = take_resize_signal();
    if (resized) take_resize();
    if (take_stop_and_continue() || resized) present(machine, WaitKind::kIdle, kNoDeadline);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        last_input_ns_ = now_ns();
        events.clear();
        decoder_.feed(std::string_view(buf, size_t(n)), events);
        if (deliver(machine, events) && kind == WaitKind::kIdle) return;
        // The answer to a frame held small: the rest goes out now if the link keeps up.
        if (partial_frame_) present(machine, kind, deadline_ns);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        set_quit_signal(SIGHUP);
        check_quit();
        return;
      }
    }
  }
}

}  // namespace brackivo
