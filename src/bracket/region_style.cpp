#include "bracket/region_style.h"

namespace brackivo {

namespace {

// A region's colours: its names bright white on the region's colour, a pick that equals the
// result yellow on it, the cursor bar in the region's light colour on blue, the pop-up's
// frame in that light colour on the region's colour and its lines black on it.
constexpr RegionStyle region_colours(Colour colour, Colour light) {
  return {on(Colour::kWhite, colour), on(Colour::kYellow, colour), on(light, Colour::kBlue),
          on(light, colour), on(Colour::kBlack, colour)};
}

constexpr Attribute kPlain = on(Colour::kLightGrey, Colour::kBlack);

}  // namespace

const RegionStyle& region_style(int region) {
  static constexpr RegionStyle kStyles[5] = {
      {kPlain, kPlain, kPlain, kPlain, kPlain},
      region_colours(Colour::kCyan, Colour::kLightCyan),        // EAST
      region_colours(Colour::kMagenta, Colour::kLightMagenta),  // WEST
      region_colours(Colour::kBrown, Colour::kLightRed),        // SOUTH
      region_colours(Colour::kGreen, Colour::kLightGreen),      // MID
  };
  return kStyles[region >= 1 && region <= 4 ? region : 0];
}

}  // namespace brackivo
