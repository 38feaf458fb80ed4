#pragma once
// The transition effects with which a library screen replaces what the screen showed.

#include <cstdint>
#include <vector>

namespace brackivo {

// Draws a sound packed image (see platform/screen_format.h) with effect 0..255: 0 draws it
// at once, 2..11 are the transitions, 1 and any other clear the screen first.
void draw_with_effect(const std::vector<uint8_t>& image, int effect, int colour_mode);

}  // namespace brackivo
