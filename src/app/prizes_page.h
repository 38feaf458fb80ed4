#pragma once
// The standings page's section on the places the pool pays: per player the best and worst
// place still possible, the chance of the money and of each paid place, and the payout
// expected. Nothing for a pool without prizes.

#include <string>

#include "outlook/outlook.h"

namespace brackivo {

// The section's HTML, in the page's ranking style; "" without prizes.
std::string prizes_page_section(const PoolOutlook& outlook);

}  // namespace brackivo
