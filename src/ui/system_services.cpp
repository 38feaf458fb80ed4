#include "ui/system_services.h"

#include "platform/machine.h"

namespace brackivo {

namespace {

// The fixed delay calibration: passes of the delay loop per tick. Delays are timed waits
// here, so the value only has to be the same every time.
constexpr uint32_t kDelayCalibration = 44u * 1000u;

}  // namespace

int16_t detect_adapter() {
  Machine& m = pc();
  if (m.adapter_code == 0) m.adapter_code = m.console().has_colour() ? 7 : 6;
  return int16_t(m.adapter_code);
}

bool mouse_available() {
  return pc().mouse_reset_done && pc().mouse_present;
}

int16_t mouse_reset() {
  Machine& m = pc();
  m.mouse_reset_done = true;
  m.mouse_present = m.mouse.installed;
  if (!m.mouse_present) return 0;
  m.mouse.reset(m.video.rows);
  return -1;
}

void mouse_show() {
  if (!mouse_available()) return;
  // The driver never lets the pointer become "more than shown".
  if (pc().mouse.hide_level > 0) --pc().mouse.hide_level;
}

void mouse_hide() {
  if (!mouse_available()) return;
  ++pc().mouse.hide_level;
}

uint32_t read_ticks() {
  return pc().ticks();
}

void wait_ticks(int n) {
  if (n <= 0) return;
  Machine& m = pc();
  m.sleep_until_tick(m.ticks() + uint32_t(n));
}

uint32_t calibrate_delay() {
  // The PC counts loop passes between two tick boundaries; only the wait for the first
  // boundary is kept, so the call costs what it costs there.
  Machine& m = pc();
  m.sleep_until_tick(m.ticks() + 1);
  return kDelayCalibration;
}

void delay_units(int n, uint32_t /*calibration*/) {
  if (n <= 0) return;
  // One unit is 1/44 of a tick, whatever machine the calibration came from.
  uint64_t ns = uint64_t(WideCount(uint64_t(n)) * kTickNumerator / (kTickDenominator * 44ULL));
  if (ns == 0) ns = 1;
  pc().sleep_ns(ns);
}

void play_tone(int frequency, int ticks) {
  if (frequency < 37) return;
  // No speaker on a terminal: the tone keeps its length so that the timing stays.
  wait_ticks(ticks);
}

int last_filled_item(const std::vector<std::string>& items, int first, int count) {
  for (int pos = count; pos >= 1; --pos) {
    long index = long(first) + pos - 1;
    if (index >= 0 && index < long(items.size()) && !items[size_t(index)].empty()) return pos;
  }
  return 0;
}

void pause_ticks_or_key(int ticks) {
  Machine& m = pc();
  uint32_t start = m.ticks();
  // One wait to the end, cut short only by input.
  while (m.keyboard.empty() && int64_t(m.ticks() - start) < int64_t(ticks))
    m.idle_until_tick(start + uint32_t(ticks));
}

}  // namespace brackivo
