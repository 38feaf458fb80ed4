#include "store/own_teams.h"

#include "model/team_names.h"
#include "platform/text_helpers.h"
#include "store/data_files.h"

namespace brackivo {

namespace {

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::vector<std::string> load_own_teams() {
  std::vector<std::string> names;
  auto values = read_values(kOwnTeamsFile, size_t(kMaxOwnTeams) * 2);
  if (!values) return names;
  for (std::string& value : *values) {
    if (value.size() > size_t(kTeamNameWidth)) value.resize(size_t(kTeamNameWidth));
    value = trim_blanks(value);
    if (value.empty() || !is_letter(value[0]) || listed_spelling(names, value)) continue;
    if (int(names.size()) == kMaxOwnTeams) break;
    names.push_back(value);
  }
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
