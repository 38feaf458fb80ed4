#pragma once
// The standings as one self-contained HTML page for e-mail or an office intranet.

#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/outlook.h"
#include "core/tournament.h"

namespace brackivo {

// The page for the outlook of these results and players; `date` is shown as given.
std::string render_standings_page(const PoolOutlook& outlook, const BracketSlots& results,
                                  const std::vector<PlayerRecord>& players,
                                  const std::string& date);

}  // namespace brackivo
