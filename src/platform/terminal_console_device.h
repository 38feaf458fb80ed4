#pragma once
// The terminal console itself: presents the active page when the program waits and feeds
// the machine from the bytes the terminal sends. Started and finished by run_on_terminal.

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_console_frame.h"
#include "platform/terminal_console_pace.h"
#include "platform/terminal_console_viewport.h"

namespace brackivo {

// Thrown out of a wait when the user leaves from the size notice.
struct NoticeQuit {};

class TerminalConsole : public Console {
 public:
  // enter puts the terminal into the program's modes (alternate screen, mouse reports),
  // leave gives them back; both are sent again around a stop.
  TerminalConsole(int wake_read, TerminalCapabilities caps, std::string bell, int rows, int cols,
                  std::string enter, std::string leave);

  uint64_t now_ns() override;
  void wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) override;
  void bell() override;
  bool has_mouse() const override { return true; }
  bool has_colour() const override { return colour_; }
  bool dropping_frames() const override { return dropping_frames_; }

  // Sent once at start: the queries whose answers decide synchronized output and pacing.
  static const char* start_queries();

 private:
  void present(Machine& machine, WaitKind kind, uint64_t deadline_ns);
  void show_size_notice(int rows_needed);
  // The system still holds bytes of the last frame for the terminal.
  bool output_queued();
  void take_resize();
  // A stop request: the terminal as it was found, the process stopped until continued.
  void stop();
  // Going on after a stop, whoever stopped it: the program's modes and a whole frame again.
  void take_continue();
  // Both, for the signals that arrived since the last look; true when the screen must be
  // presented again.
  bool take_stop_and_continue();
  void check_quit();
  bool deliver(Machine& machine, const std::vector<InputEvent>& events);
  bool release_held_keys(Machine& machine);
  void send(const std::string& bytes);

  int wake_read_;
  bool colour_;
  std::string bell_;
  std::string enter_, leave_;
  int rows_, cols_;
  std::chrono::steady_clock::time_point start_;
  KeyDecoder decoder_;
  uint64_t escape_ns_;
  std::deque<KeyStroke> held_keys_;
  uint64_t last_input_ns_ = 0;

  FrameEncoder encoder_;
  std::string frame_;
  // A terminal shorter than the screen: the window, its cells, its first row (0 when the
  // whole screen shows), and the page as it was at the last wait for a key.
  Viewport viewport_;
  std::vector<uint16_t> window_;
  int window_top_ = 0;
  std::vector<uint16_t> idle_page_;
  bool notice_ = false;
  bool notice_drawn_ = false;
  // Pacing of timed frames: a status query goes after each, and while its answer has not
  // come the terminal is behind. Only once the terminal has answered the start-up query.
  LinkPace pace_;
  bool partial_frame_ = false;  // the last frame held to its budget: the rest is still due
  bool dropping_frames_ = false;
};

}  // namespace brackivo
