#include "model/tournament.h"

namespace brackivo {

int region_number(const std::string& name) {
  for (int r = 1; r <= kRegions; ++r)
    if (name == kRegionNames[r]) return r;
  return 0;
}

}  // namespace brackivo
