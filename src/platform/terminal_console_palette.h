#pragma once
// The PC's 16 colours as the PC showed them, for terminals that can show any colour: as
// direct RGB, or as the nearest colour of the 256-colour table's cube and grey ramp (never
// one of its first 16, which are the terminal's own palette).

#include <cstdint>

namespace brackivo {

// 0xRRGGBB of a PC colour number (0 black, 1 blue, 6 brown, 14 yellow, 15 white).
uint32_t pc_colour_rgb(int pc_colour);

// The PC colour number a terminal's ANSI colour number stands for (ANSI red 1 is PC red 4).
int pc_colour_of_ansi(int ansi_colour);

// The index (16..255) of the 256-colour table nearest to the colour.
int nearest_256_colour(uint32_t rgb);

// 0xRRGGBB of an index 16..255 of the 256-colour table.
uint32_t colour_256_rgb(int index);

}  // namespace brackivo
