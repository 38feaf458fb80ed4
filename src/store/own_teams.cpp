#include "store/own_teams.h"

#include "model/team_names.h"
#include "store/data_files.h"

namespace brackivo {

CheckedRead read_own_teams(std::vector<std::string>& names, const std::string& path) {
  names.clear();
  std::vector<std::string> values;
  CheckedRead read = read_values_checked(DataKind::kOwnTeams, values, path);
  for (const std::string& value : values)
    if (!value.empty() && !listed_spelling(names, value)) names.push_back(value);
  return read;
}

std::vector<std::string> load_own_teams() {
  std::vector<std::string> names;
  read_own_teams(names);
  return names;
}

SaveStatus save_own_teams(const std::vector<std::string>& names) {
  if (names.empty()) return remove_data_file(kOwnTeamsFile);
  std::string bytes;
  for (const std::string& name : names)
    append_value(bytes, name);
  return write_data_file(kOwnTeamsFile, bytes);
}

}  // namespace brackivo
