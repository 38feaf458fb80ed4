#include "ui/screen_effects.h"

#include <algorithm>

#include "platform/machine.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

// Effects that the PC paced only by the speed of its copies show their steps here through
// a few short presentation pauses; the whole effect stays near 120 ms.
constexpr int kFramesPerEffect = 8;
constexpr uint64_t kEffectNs = 120'000'000;

// Copies a rectangle of a full-width (80-column) buffer to the same place on the screen.
void copy_from(const CellBuffer& buffer, int top, int left, int bottom, int right) {
  if (left > right || top > bottom) return;
  restore_rect_stride(top, left, bottom, right, kColumns, buffer,
                      size_t(top - 1) * kColumns + size_t(left - 1));
}

// Copies columns from a buffer to other screen columns, rows 1 .. rows.
void copy_columns(const CellBuffer& buffer, int rows, int screen_left, int screen_right,
                  int buffer_left) {
  if (screen_left > screen_right) return;
  restore_rect_stride(1, screen_left, rows, screen_right, kColumns, buffer,
                      size_t(buffer_left - 1));
}

// Lets the terminal show a step of an effect that has no waiting of its own.
class Frames {
 public:
  explicit Frames(int steps)
      : every_(std::max(1, (steps + kFramesPerEffect - 1) / kFramesPerEffect)) {}
  void step() {
    if (++count_ % every_ == 0) pc().sleep_ns(kEffectNs / kFramesPerEffect);
  }

 private:
  int every_;
  int count_ = 0;
};

// The terminal cannot keep up with the effect's frames (a slow link): the rest of the
// effect is left out and the final picture shown at once, so that its bytes go out the
// sooner.
bool cut_short() {
  return pc().console().dropping_frames();
}

uint32_t calibration(uint32_t& kept) {
  if (kept == 0) kept = calibrate_delay();
  return kept;
}

}  // namespace

void draw_with_effect(const std::vector<uint8_t>& image, int effect, int colour_mode) {
  if (effect <= 0) {
    show_packed_screen(image, colour_mode);
    return;
  }
  if (effect == 1 || effect > 11) {
    clear_screen();
    show_packed_screen(image, colour_mode);
    return;
  }
  const int top = image[0], left = image[1], bottom = image[2], right = image[3];
  const int B = bottom;
  CellBuffer fresh(size_t(kColumns) * size_t(B)), old;
  save_rect(1, 1, B, kColumns, fresh);
  if (effect == 2 || effect == 9) old = fresh;
  if (!unpack_screen(image, fresh, colour_mode)) return;

  switch (effect) {
    case 2: {  // doors opening from the centre
      uint32_t cal = calibration(pc().memory.door_calibration);
      for (int k = 40; k >= 2 && !cut_short(); --k) {
        delay_units(k, cal);
        copy_columns(old, B, 1, k - 1, 42 - k);
        copy_columns(old, B, 82 - k, 80, 41);
        copy_columns(fresh, B, k, 81 - k, k);
      }
      copy_from(fresh, 1, 1, B, kColumns);
      break;
    }
    case 3: {  // diagonal dissolve, a quarter of the cells at a time
      for (int a = 3; a >= 0 && !cut_short(); --a) {
        for (int r0 = 1; r0 <= B; r0 += 4)
          for (int b = 3; b >= 0; --b) {
            int r = r0 + b;
            if (r > B) continue;
            for (int c0 = 1; c0 <= 77; c0 += 4) {
              int c = c0 + a + b;
              if (c > 80) c -= 80;
              copy_from(fresh, r, c, r, c);
            }
          }
        pc().sleep_ns(kEffectNs / 4);
      }
      break;
    }
    case 4: {  // explosion from the centre of the image
      int cr = top + (bottom - top) / 2, cc = left + (right - left) / 2;
      int step = std::min(150 / cr, 480 / cc);
      uint32_t cal = calibrate_delay();
      for (int c = cc; c >= left && !cut_short(); c -= 2) {
        int rt = std::max(c * cr / cc, top);
        copy_from(fresh, rt, c, 2 * cr - rt, 2 * cc - c);
        delay_units(step, cal);
      }
      copy_from(fresh, top, left, bottom, right);
      break;
    }
    case 5: {  // pushes down from the top edge
      mouse_hide();
      for (int i = 1; i <= B - 1 && !cut_short(); ++i) {
        scroll_rect_down(i, 1, B, kColumns, 1, 0);
        restore_rect_stride(1, 1, i, kColumns, kColumns, fresh, size_t(B - i) * kColumns);
        wait_ticks(1);
      }
      copy_from(fresh, 1, 1, B, kColumns);
      mouse_show();
      break;
    }
    case 6: {  // pushes in from the left edge
      mouse_hide();
      Frames frames(40);
      for (int j = 1; j <= 79 && !cut_short(); j += 2) {
        scroll_rect_right(1, j, B, kColumns, 1, 0);
        copy_columns(fresh, B, 1, j, 81 - j);
        frames.step();
      }
      copy_from(fresh, 1, 1, B, kColumns);
      mouse_show();
      break;
    }
    case 7: {  // pushes in from the right edge
      mouse_hide();
      Frames frames(39);
      for (int j = 77; j >= 1 && !cut_short(); j -= 2) {
        scroll_rect_left(1, 1, B, j + 2, 1, 0);
        copy_columns(fresh, B, j, 80, 1);
        frames.step();
      }
      mouse_show();
      break;
    }
    case 8: {  // pushes up from the bottom edge
      mouse_hide();
      for (int i = B; i >= 2 && !cut_short(); --i) {
        scroll_rect_up(1, 1, i, kColumns, 1, 0);
        restore_rect_stride(i, 1, B, kColumns, kColumns, fresh, 0);
        wait_ticks(1);
      }
      copy_from(fresh, 1, 1, B, kColumns);
      mouse_show();
      break;
    }
    case 9: {  // wipe from the right, the old picture squeezed to the left
      mouse_hide();
      uint32_t cal = calibration(pc().memory.wipe_calibration);
      for (int k = 79; k >= 1 && !cut_short(); --k) {
        copy_columns(old, B, k, k, k + 1);
        delay_units(9, cal);
        if (k > 2) {
          int c = std::clamp(81 - k, 1, 10);
          scroll_rect_left(1, std::max(1, k - c), B, k, 2, 0);
        }
        copy_columns(fresh, B, k, k + 1, k);
      }
      mouse_show();
      break;
    }
    case 10: {  // blinds opening in 8 strips of 10 columns
      for (int a = 0; a <= 9 && !cut_short(); ++a) {
        for (int c0 = 1; c0 <= 71; c0 += 10)
          copy_columns(fresh, B, c0, c0 + a, c0);
        wait_ticks(1);
      }
      break;
    }
    case 11: {  // slides in from the left edge
      Frames frames(40);
      for (int a = 2; a <= 80 && !cut_short(); a += 2) {
        copy_columns(fresh, B, 1, a, 81 - a);
        frames.step();
      }
      break;
    }
  }
  if (cut_short()) copy_from(fresh, 1, 1, B, kColumns);
}

}  // namespace brackivo
