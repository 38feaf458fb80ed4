#pragma once
// The standings as one self-contained HTML page for e-mail or an office intranet.

#include <string>
#include <vector>

#include "model/region_names.h"
#include "model/tournament.h"
#include "outlook/outlook.h"
#include "store/data_files.h"

namespace brackivo {

// The page for the outlook of these results and players; `when` (the date and time of day)
// is shown as given. Regions and games go by the regions' real names where the pool has them.
// `title` (UTF-8), the pool's name, heads the page; without one the page is "Pool standings".
std::string render_standings_page(const PoolOutlook& outlook, const BracketSlots& results,
                                  const std::vector<PlayerRecord>& players, const std::string& when,
                                  const RegionNames& names = RegionNames(),
                                  const std::string& title = "");

}  // namespace brackivo
