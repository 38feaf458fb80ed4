#include "bracket/region_style.h"

namespace brackivo {

const RegionStyle& region_style(int region) {
  static constexpr RegionStyle kStyles[5] = {
      {7, 7, 7, 7, 7},         {63, 62, 27, 59, 48},  // EAST: cyan
      {95, 94, 29, 93, 80},                           // WEST: magenta
      {111, 110, 28, 108, 96},                        // SOUTH: brown
      {47, 46, 26, 42, 32},                           // MID: green
  };
  return kStyles[region >= 1 && region <= 4 ? region : 0];
}

}  // namespace brackivo
