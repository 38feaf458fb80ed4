#include "model/region_names.h"

namespace brackivo {

std::string region_name_problem(const std::string& name) {
  if (name.empty()) return "no region";
  if (name.size() > size_t(kRegionNameWidth))
    return "has " + std::to_string(name.size()) + " characters; a region's name has at most " +
           std::to_string(kRegionNameWidth);
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9'))
      return "a region's name is one word of letters and digits";
  }
  return {};
}

std::string region_name(const RegionNames& names, int region) {
  if (region < 1 || region > kRegions) return "";
  const std::string& real = names.real[size_t(region)];
  return real.empty() ? kRegionNames[region] : real;
}

std::string game_label(const Game& game, const RegionNames& names) {
  if (!names.on_file()) return game.label;
  std::array<std::string, kRegions + 1> regions;
  for (int r = 1; r <= kRegions; ++r)
    regions[size_t(r)] = region_name(names, r);
  return game_label_in(game, regions);
}

}  // namespace brackivo
