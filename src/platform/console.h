#pragma once
// The console is what the emulated PC is shown on and fed from: the real terminal, or a
// script in tests. Only a console knows about time and about the outside world.

#include <cstdint>

namespace brackivo {

class Machine;

// A wait with no deadline ends only with input.
constexpr uint64_t kNoDeadline = UINT64_MAX;

enum class WaitKind {
  kIdle,   // the program looked for input and found none
  kSleep,  // a timed wait (a tone, a pause step of an effect): input is only typed ahead
};

class Console {
 public:
  virtual ~Console() = default;
  // Monotonic time since the console started, in nanoseconds.
  virtual uint64_t now_ns() = 0;
  // Present the active page if it changed, then block until the deadline passes or, for
  // kIdle, until input has been put into the machine. Never spins, and wakes for nothing
  // else: a wait with kNoDeadline wakes only for input.
  virtual void wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) = 0;
  // The console bell (character 7 written to the screen).
  virtual void bell() = 0;
  // Whether a pointing device reaches the program.
  virtual bool has_mouse() const = 0;
  // Whether the display shows colours (false: a monochrome rendering).
  virtual bool has_colour() const = 0;
  // Whether the console has left out a frame of a timed wait since the program last waited
  // for input, because the display could not take it in time (a slow link): an effect then
  // does best to show its final picture at once.
  virtual bool dropping_frames() const { return false; }
};

}  // namespace brackivo
