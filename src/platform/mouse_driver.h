#pragma once
// The emulated mouse driver: pointer position in virtual pixels (8 per cell), buttons,
// press and release counters per button, confinement limits and a savable state.

#include <array>
#include <cstdint>

namespace brackivo {

struct MouseButtonLog {
  int presses = 0;  // since the last query of this button
  int releases = 0;
  int press_x = 0, press_y = 0;  // position of the last press / release, in pixels
  int release_x = 0, release_y = 0;
};

struct MouseDriver {
  static constexpr int kButtons = 3;  // 0 left, 1 right, 2 middle
  static constexpr int kCellPixels = 8;

  bool installed = false;  // a driver answers (the console decides)
  int hide_level = 1;      // the pointer is shown while this is 0
  int x = 0, y = 0;        // pixels
  int buttons = 0;         // bit 0 left, bit 1 right, bit 2 middle
  std::array<MouseButtonLog, kButtons> log{};
  int min_x = 0, max_x = 79 * kCellPixels, min_y = 0, max_y = 24 * kCellPixels;

  // Reset as the driver's reset service does: counters cleared, pointer hidden,
  // limits the whole screen of the given rows.
  void reset(int rows) {
    buttons = 0;
    log = {};
    hide_level = 1;
    min_x = 0;
    max_x = 79 * kCellPixels;
    min_y = 0;
    max_y = (rows - 1) * kCellPixels;
    x = clamp(x, min_x, max_x);
    y = clamp(y, min_y, max_y);
  }

  // Events from the console, at 0-based cells; positions are clamped to the limits.
  void move_to_cell(int col0, int row0) {
    x = clamp(col0 * kCellPixels, min_x, max_x);
    y = clamp(row0 * kCellPixels, min_y, max_y);
  }
  void button_event(int button, bool down, int col0, int row0) {
    if (button < 0 || button >= kButtons) return;
    move_to_cell(col0, row0);
    int bit = 1 << button;
    MouseButtonLog& b = log[button];
    if (down) {
      if (buttons & bit) return;  // already down: a drag report, not a press
      buttons |= bit;
      ++b.presses;
      b.press_x = x;
      b.press_y = y;
    } else {
      if (!(buttons & bit)) return;
      buttons &= ~bit;
      ++b.releases;
      b.release_x = x;
      b.release_y = y;
    }
  }
  void set_limits(int x0, int y0, int x1, int y1) {
    min_x = x0 < x1 ? x0 : x1;
    max_x = x0 < x1 ? x1 : x0;
    min_y = y0 < y1 ? y0 : y1;
    max_y = y0 < y1 ? y1 : y0;
    x = clamp(x, min_x, max_x);
    y = clamp(y, min_y, max_y);
  }

  // The bytes the driver reports it needs to save its state.
  static constexpr int kStateSize = int(sizeof(int) * (8 + kButtons * 6));

  static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
};

}  // namespace brackivo
