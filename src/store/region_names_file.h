#pragma once
// The regions' real names on file.

#include "model/region_names.h"
#include "platform/save_status.h"

namespace brackivo {

// REGIONS.DAT keeps them, one a line in the bracket's order of regions (EAST, WEST, SOUTH,
// MID); a pool without the file has none.
inline constexpr const char* kRegionNamesFile = "REGIONS.DAT";
// The names on file; a line that names no region as region_name_problem says, or no file,
// leaves that region without a name.
RegionNames load_region_names();
// Writes the names through the pool's writer; no names removes the file.
SaveStatus save_region_names(const RegionNames& names);

}  // namespace brackivo
