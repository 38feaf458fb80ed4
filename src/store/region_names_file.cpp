#include "store/region_names_file.h"

#include "store/data_files.h"

namespace brackivo {

RegionNames load_region_names() {
  RegionNames names;
  auto values = read_values(kRegionNamesFile, size_t(kRegions));
  if (!values) return names;
  for (size_t i = 0; i < values->size(); ++i)
    if (region_name_problem((*values)[i]).empty()) names.real[i + 1] = (*values)[i];
  return names;
}

SaveStatus save_region_names(const RegionNames& names) {
  if (!names.on_file()) return remove_data_file(kRegionNamesFile);
  std::string bytes;
  for (int r = 1; r <= kRegions; ++r)
    append_value(bytes, names.real[size_t(r)]);
  return write_data_file(kRegionNamesFile, bytes);
}

}  // namespace brackivo
