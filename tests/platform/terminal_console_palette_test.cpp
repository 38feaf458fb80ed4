#include "platform/terminal_console_palette.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brackivo {
namespace {

int channel_distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0}) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    most = std::max(most, d < 0 ? -d : d);
  }
  return most;
}

TEST(PcPalette, EachPcColourHasItsOwnNearby256Colour) {
  // Brown is brown (not the dark yellow of a terminal's palette), and the greys come from
  // the grey ramp.
  EXPECT_EQ(pc_colour_rgb(6), 0xAA5500u);
  EXPECT_EQ(nearest_256_colour(pc_colour_rgb(6)), 130);
  EXPECT_EQ(nearest_256_colour(pc_colour_rgb(7)), 248);
  EXPECT_EQ(nearest_256_colour(pc_colour_rgb(8)), 240);
  EXPECT_EQ(nearest_256_colour(0x000000), 16);
  EXPECT_EQ(nearest_256_colour(0xFFFFFF), 231);
  int used[256] = {};
  for (int pc = 0; pc < 16; ++pc) {
    const int index = nearest_256_colour(pc_colour_rgb(pc));
    EXPECT_GE(index, 16) << pc;
    EXPECT_LE(channel_distance(colour_256_rgb(index), pc_colour_rgb(pc)), 12) << pc;
    EXPECT_EQ(used[index]++, 0) << "two PC colours share index " << index;
  }
}

TEST(PcPalette, AnsiNumbersNameThePcColourOfTheSameName) {
  const int pc_of_ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int ansi = 0; ansi < 16; ++ansi)
    EXPECT_EQ(pc_colour_of_ansi(ansi), pc_of_ansi[ansi]) << ansi;
  EXPECT_EQ(pc_colour_rgb(pc_colour_of_ansi(3)), 0xAA5500u);  // ANSI yellow: the PC's brown
}

}  // namespace
}  // namespace brackivo
