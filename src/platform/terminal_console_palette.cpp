#include "platform/terminal_console_palette.h"

#include <initializer_list>
#include <limits>

namespace brackivo {

namespace {

// The PC's text-mode palette: two levels of each of red, green and blue, and brown with its
// green halved.
constexpr uint32_t kPcColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The six levels of each channel in the 256-colour table's cube.
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int channel(uint32_t rgb, int shift) {
  return int((rgb >> shift) & 0xFF);
}

}  // namespace

uint32_t pc_colour_rgb(int pc_colour) {
  return kPcColours[pc_colour & 15];
}

int pc_colour_of_ansi(int ansi_colour) {
  // Blue and red, and cyan and brown, trade places; the order is its own inverse.
  constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[ansi_colour & 7] | (ansi_colour & 8);
}

uint32_t colour_256_rgb(int index) {
  if (index >= 232) {
    const uint32_t grey = uint32_t(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int cube = index - 16;
  return uint32_t(kCubeLevels[cube / 36]) << 16 | uint32_t(kCubeLevels[cube / 6 % 6]) << 8 |
         uint32_t(kCubeLevels[cube % 6]);
}

int nearest_256_colour(uint32_t rgb) {
  // The squared distance adds up channel by channel, so the cube's nearest colour takes each
  // channel's nearest level (the lower of two as near, which is the lower index), and a grey
  // wins only when strictly nearer: the first of the nearest in the table's order.
  int cube = 0, cube_distance = 0;
  for (int shift : {16, 8, 0}) {
    const int value = channel(rgb, shift);
    int level = 0, level_distance = std::numeric_limits<int>::max();
    for (int l = 0; l < 6; ++l) {
      const int d = value - kCubeLevels[l];
      if (d * d < level_distance) {
        level = l;
        level_distance = d * d;
      }
    }
    cube = cube * 6 + level;
    cube_distance += level_distance;
  }
  int best = 16 + cube;
  int best_distance = cube_distance;
  for (int index = 232; index < 256; ++index) {
    const int grey = int(channel(colour_256_rgb(index), 0));
    int distance = 0;
    for (int shift : {16, 8, 0}) {
      const int d = channel(rgb, shift) - grey;
      distance += d * d;
    }
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace brackivo
