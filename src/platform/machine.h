#pragma once
// The emulated PC that the toolkit talks to: video, keyboard, mouse driver, clock, speaker
// and printer, shown on and fed from a console. The toolkit reaches the current machine
// through pc(), as a PC program reaches its hardware; main() and every test install their
// own with a MachineScope, so no state outlives a test.

#include <cstdint>
#include <memory>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/printer.h"
#include "platform/program_memory.h"
#include "platform/video.h"

namespace brackivo {

// The products of tick and nanosecond counts overflow 64 bits; GCC and clang have a 128-bit
// integer, which __extension__ marks as theirs so that -Wpedantic leaves it alone.
__extension__ typedef unsigned __int128 WideCount;

// 1193182 / 65536 ticks a second, about 18.2.
constexpr uint64_t kTickNumerator = 65536ULL * 1000000000ULL;  // ns per tick = this / 1193182
constexpr uint64_t kTickDenominator = 1193182ULL;
// The first nanosecond of the given tick.
constexpr uint64_t ticks_to_ns(uint64_t ticks) {
  return uint64_t((WideCount(ticks) * kTickNumerator + kTickDenominator - 1) / kTickDenominator);
}
constexpr uint64_t ns_to_ticks(uint64_t ns) {
  return uint64_t(WideCount(ns) * kTickDenominator / kTickNumerator);
}

class Machine {
 public:
  explicit Machine(Console& console);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Video video;
  KeyboardRing keyboard;
  MouseDriver mouse;

  Console& console() { return console_; }
  Printer& printer() { return *printer_; }
  void set_printer(std::unique_ptr<Printer> printer) { printer_ = std::move(printer); }

  // The BIOS tick count.
  uint32_t ticks();
  // Nanoseconds on the console's clock.
  uint64_t now_ns() { return console_.now_ns(); }

  // A poll that waits for nothing but input found none: present and block until input
  // comes, with no wake-up in between.
  void wait_for_input();
  // A poll that also watches something of its own (a print job) found nothing: present and
  // block until input or the next tick.
  void idle();
  // The same for a poll that also waits for a time: until input or the deadline.
  void idle_until(uint64_t deadline_ns);
  void idle_until_tick(uint32_t tick) { idle_until(ticks_to_ns(tick) + 1); }
  // Timed waits; input typed meanwhile goes into the type-ahead ring.
  void sleep_until_tick(uint32_t tick);
  void sleep_ns(uint64_t ns);

  // The adapter code, 0 until detect_adapter has run.
  int adapter_code = 0;
  // The mouse-present flag found by mouse_reset; mouse operations are no-ops until then.
  bool mouse_reset_done = false;
  bool mouse_present = false;
  ProgramMemory memory;

 private:
  Console& console_;
  std::unique_ptr<Printer> printer_;
};

// The machine installed by the innermost MachineScope. Calling it with none installed is a
// programming error and aborts.
Machine& pc();
bool pc_installed();

class MachineScope {
 public:
  explicit MachineScope(Machine& machine);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Machine* previous_;
};

}  // namespace brackivo
