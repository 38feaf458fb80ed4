#include "store/region_names_file.h"

#include "store/data_files.h"

namespace brackivo {

CheckedRead read_region_names(RegionNames& names, const std::string& path) {
  names = RegionNames();
  std::vector<std::string> values;
  CheckedRead read = read_values_checked(DataKind::kRegionNames, values, path);
  for (size_t i = 0; i < values.size(); ++i)
    names.real[i + 1] = values[i];
  return read;
}

RegionNames load_region_names() {
  RegionNames names;
  read_region_names(names);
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
