#pragma once
// The test console: a script of keystrokes, mouse events and pauses, fed to the machine as
// the program waits, on a virtual clock. Waiting advances the clock instead of sleeping.
// When the script is used up and the program keeps waiting, wait() throws ScriptExhausted,
// so the test regains control and inspects the screen and the files.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/console.h"
#include "platform/keys.h"

namespace brackivo {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the script is used up and the program still waits") {}
};

class Script {
 public:
  enum class Kind { kKey, kTypeAhead, kPress, kRelease, kMove, kPause };
  struct Step {
    Kind kind;
    int16_t code = 0;                  // key code, or the pause in ticks
    int row = 0, col = 0, button = 0;  // 1-based cell; button 1 left, 2 right, 3 middle
  };

  // A keystroke, delivered when the program next looks for input and finds none.
  Script& key(int16_t code) { return add({Kind::kKey, code}); }
  Script& keys(std::initializer_list<int16_t> codes) {
    for (int16_t c : codes)
      key(c);
    return *this;
  }
  // Each byte a keystroke (code page 437).
  Script& text(std::string_view s) {
    for (unsigned char c : s)
      key(int16_t(c));
    return *this;
  }
  // A keystroke typed while the program is busy: delivered during its next timed wait.
  Script& type_ahead(int16_t code) { return add({Kind::kTypeAhead, code}); }
  Script& press(int row, int col, int button = 1) {
    return add({Kind::kPress, 0, row, col, button});
  }
  Script& release(int row, int col, int button = 1) {
    return add({Kind::kRelease, 0, row, col, button});
  }
  Script& click(int row, int col, int button = 1) {
    return press(row, col, button).release(row, col, button);
  }
  Script& move(int row, int col) { return add({Kind::kMove, 0, row, col}); }
  // Let the virtual clock run this many ticks before the next step.
  Script& pause(int ticks) { return add({Kind::kPause, int16_t(ticks)}); }
  Script& then(const Script& more) {
    steps.insert(steps.end(), more.steps.begin(), more.steps.end());
    return *this;
  }

  std::deque<Step> steps;

 private:
  Script& add(Step s) {
    steps.push_back(s);
    return *this;
  }
};

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(Script script = {}) : script_(std::move(script)) {}

  void feed(const Script& more) { script_.then(more); }
  bool script_done() const { return script_.steps.empty(); }

  uint64_t now_ns() override { return now_ns_; }
  void wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) override;
  void bell() override { ++bells_; }
  bool has_mouse() const override { return mouse_; }
  bool has_colour() const override { return colour_; }
  bool dropping_frames() const override { return dropping_frames_; }

  void set_mouse(bool present) { mouse_ = present; }
  void set_colour(bool colour) { colour_ = colour; }
  // As a display on a link too slow for an effect's frames.
  void set_dropping_frames(bool on) { dropping_frames_ = on; }
  // How long the program may wait with the script used up before wait() throws.
  void set_patience_ticks(uint32_t ticks) { patience_ticks_ = ticks; }

  int bells() const { return bells_; }
  uint64_t waits() const { return waits_; }
  void advance_ns(uint64_t ns) { now_ns_ += ns; }

 private:
  void deliver(Machine& machine, const Script::Step& step);

  Script script_;
  uint64_t now_ns_ = 1000;  // not at a tick boundary, as a real clock never is
  uint64_t pause_end_ns_ = 0;
  bool pause_running_ = false;
  uint64_t starved_ns_ = 0;
  uint32_t patience_ticks_ = 600;  // about 33 s of virtual time
  int bells_ = 0;
  uint64_t waits_ = 0;
  bool mouse_ = true;
  bool colour_ = true;
  bool dropping_frames_ = false;
};

}  // namespace brackivo
