/*
 * Saves the driver state as a flat row of ints in the host's own layout and reads it back. The
 * blob carries no field tags, so both functions must keep the same order: eight general values,
 * then six for each button. The installed flag is not part of it.
 */
#include "platform/mouse_driver.h"

#include <cstring>

namespace brackivo {

namespace {
struct Writer {
  std::string out;
  void put(int v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
};
struct Reader {
  const std::string& in;
  size_t pos = 0;
  int get() {
    int v = 0;
    if (pos + sizeof v <= in.size()) std::memcpy(&v, in.data() + pos, sizeof v);
    pos += sizeof v;
    return v;
  }
};
}  // namespace

std::string MouseDriver::save_state() const {
  Writer w;
  for (int v : {hide_level, x, y, buttons, min_x, max_x, min_y, max_y})
    w.put(v);
  for (const MouseButtonLog& b : log)
    for (int v : {b.presses, b.releases, b.press_x, b.press_y, b.release_x, b.release_y})
      w.put(v);
  return w.out;
}

void MouseDriver::restore_state(const std::string& blob) {
  // A short blob changes nothing; bytes beyond the needed size are ignored. With 4-byte ints the
  // 26 values take 104 bytes.
  if (int(blob.size()) < kStateSize) return;
  Reader r{blob};
  hide_level = r.get();
  x = r.get();
  y = r.get();
  // The buttons as they are now stay what the hardware says; only the counters go back.
  r.get();
  min_x = r.get();
  max_x = r.get();
  min_y = r.get();
  max_y = r.get();
  for (MouseButtonLog& b : log) {
    b.presses = r.get();
    b.releases = r.get();
    b.press_x = r.get();
    b.press_y = r.get();
    b.release_x = r.get();
    b.release_y = r.get();
  }
}

}  // namespace brackivo
