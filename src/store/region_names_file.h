#pragma once
// The regions' real names on file.

#include "model/region_names.h"
#include "platform/save_status.h"
#include "store/data_files.h"

namespace brackivo {

// REGIONS.DAT keeps them, one a line in the bracket's order of regions (EAST, WEST, SOUTH,
// MID); a pool without the file has none.
inline constexpr const char* kRegionNamesFile = "REGIONS.DAT";
inline constexpr const char* kRegionNamesTempFile = "REGIONS.TMP";
// The names on file, checked as ShapeCheck checks a regions file: at most 4 lines, each a
// region's name (region_name_problem) or blank for a region without one. No file: no names.
// `problem` says what is wrong with a file that is there, and then no name is taken from it.
CheckedRead read_region_names(RegionNames& names, const std::string& path = kRegionNamesFile);
// read_region_names' names; none when the file is wrong.
RegionNames load_region_names();
// Writes the names through the pool's writer; no names removes the file.
SaveStatus save_region_names(const RegionNames& names);

}  // namespace brackivo
