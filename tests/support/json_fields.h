#pragma once
// The fields a JSON output holds and the fields a README table documents, for tests that
// hold the two to each other.

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace brackivo::testing {

// Every field's path: "players", "players[].name"; the keys of an object named in
// `keyed_by_value` (whose keys are data, such as team names) become "TEAM".
inline std::set<std::string> json_field_paths(const nlohmann::json& whole,
                                              const std::set<std::string>& keyed_by_value = {}) {
  std::set<std::string> paths;
  std::function<void(const nlohmann::json&, const std::string&)> walk =
      [&](const nlohmann::json& j, const std::string& path) {
        if (j.is_object()) {
          for (auto& [key, value] : j.items()) {
            const std::string field =
                (path.empty() ? "" : path + ".") + (keyed_by_value.count(path) ? "TEAM" : key);
            paths.insert(field);
            walk(value, field);
          }
        } else if (j.is_array() && !j.empty() && j[0].is_object()) {
          for (const auto& item : j)
            walk(item, path + "[]");
        }
      };
  walk(whole, "");
  return paths;
}

// The first column of the README's table whose header row starts with `header`
// ("| JSON field |"), each cell's text between its backquotes.
inline std::set<std::string> readme_table_fields(const std::string& header) {
  std::ifstream readme(std::string(BRACKIVO_SOURCE_DIR) + "/README.md");
  std::set<std::string> documented;
  bool in_table = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind(header, 0) == 0)
      in_table = true;
    else if (in_table && line.rfind("| `", 0) == 0)
      documented.insert(line.substr(3, line.find('`', 3) - 3));
    else if (in_table && line.rfind("|", 0) != 0)
      in_table = false;
  }
  return documented;
}

}  // namespace brackivo::testing
