/*
 * Feeds scripted input to the machine and moves a virtual clock, one wait at a time. The front of
 * the queue decides what a wait does: typed-ahead keys go first, a pause holds back what follows,
 * and other steps need an idle wait.
 */
#include "platform/scripted_console.h"

#include "platform/machine.h"

namespace brackivo {

void ScriptedConsole::deliver(Machine& machine, const Script::Step& step) {
  switch (step.kind) {
    case Script::Kind::kKey:
    case Script::Kind::kTypeAhead:
      machine.keyboard.push(KeyStroke::from_code(step.code));
      break;
    case Script::Kind::kPress:
      machine.mouse.button_event(step.button - 1, true, step.col - 1, step.row - 1);
      break;
    case Script::Kind::kRelease:
      machine.mouse.button_event(step.button - 1, false, step.col - 1, step.row - 1);
      break;
    case Script::Kind::kMove:
      machine.mouse.move_to_cell(step.col - 1, step.row - 1);
      break;
    case Script::Kind::kPause:
      break;
  }
}

void ScriptedConsole::wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) {
  ++waits_;
  // A deadline already past still moves the clock by 1 ns, so repeated polling uses up the
  // patience.
  if (deadline_ns <= now_ns_) deadline_ns = now_ns_ + 1;
  auto& steps = script_.steps;

  // Keys typed ahead reach the ring during a timed wait, or at once when the program idles.
  while (!steps.empty() && steps.front().kind == Script::Kind::kTypeAhead) {
    deliver(machine, steps.front());
    steps.pop_front();
    if (kind == WaitKind::kIdle) return;
  }

  if (!steps.empty() && steps.front().kind == Script::Kind::kPause) {
    // The end is fixed once, so short waits add up: a 2-tick pause outlasts a first 1-tick wait
    // and ends in the second.
    if (!pause_running_) {
      pause_running_ = true;
      pause_end_ns_ = now_ns_ + ticks_to_ns(uint64_t(steps.front().code));
    }
    if (pause_end_ns_ <= deadline_ns) {
      now_ns_ = pause_end_ns_ > now_ns_ ? pause_end_ns_ : now_ns_;
      steps.pop_front();
      pause_running_ = false;
      return;
    }
    now_ns_ = deadline_ns;
    return;
  }

  if (!steps.empty() && kind == WaitKind::kIdle) {
    starved_ns_ = 0;
    deliver(machine, steps.front());
    steps.pop_front();
    return;
  }

  if (steps.empty()) {
    starved_ns_ += deadline_ns - now_ns_;
    if (starved_ns_ > ticks_to_ns(patience_ticks_)) {
      // Cleared so that waiting can resume with full patience after the throw.
      starved_ns_ = 0;
      throw ScriptExhausted();
    }
  }
  now_ns_ = deadline_ns;
}

}  // namespace brackivo
