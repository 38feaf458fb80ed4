/*
 * Ties the emulated PC to its console: ticks are derived from the console's nanosecond clock, and
 * every wait hands the machine to the console. The idle calls wait once and may return before
 * their deadline, while the sleeps loop until theirs has passed. One global pointer holds the
 * current machine, and nested scopes replace it and put it back.
 */
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

namespace brackivo {

namespace {
Machine* g_current = nullptr;
}

Machine::Machine(Console& console)
    : console_(console), printer_(std::make_unique<MemoryPrinter>()) {
  mouse.installed = console.has_mouse();
}

uint32_t Machine::ticks() {
  return uint32_t(ns_to_ticks(console_.now_ns()));
}

void Machine::wait_for_input() {
  console_.wait(*this, kNoDeadline, WaitKind::kIdle);
}

void Machine::idle() {
  uint64_t next = ticks_to_ns(uint64_t(ticks()) + 1);
  // Land just past the boundary so that the tick has surely changed on return.
  console_.wait(*this, next + 1, WaitKind::kIdle);
}

void Machine::idle_until(uint64_t deadline_ns) {
  console_.wait(*this, deadline_ns, WaitKind::kIdle);
}

void Machine::sleep_until_tick(uint32_t tick) {
  uint64_t deadline = ticks_to_ns(tick) + 1;
  // Typed input can end a wait early, so the clock is checked again after each one.
  while (console_.now_ns() < deadline)
    console_.wait(*this, deadline, WaitKind::kSleep);
}

void Machine::sleep_ns(uint64_t ns) {
  uint64_t deadline = console_.now_ns() + ns;
  while (console_.now_ns() < deadline)
    console_.wait(*this, deadline, WaitKind::kSleep);
}

Machine& pc() {
  if (!g_current) {
    std::fputs("internal error: no machine installed\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool pc_installed() {
  return g_current != nullptr;
}

MachineScope::MachineScope(Machine& machine) : previous_(g_current) {
  g_current = &machine;
}
MachineScope::~MachineScope() {
  // Scopes must end in reverse order of creation, or an outdated pointer is put back.
  g_current = previous_;
}

}  // namespace brackivo
