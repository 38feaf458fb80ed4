#pragma once
// The pool outlook as text for a terminal, as CSV and as JSON. Names and teams are code
// page 437 on file and UTF-8 here.

#include <string>

#include "core/outlook.h"
#include "core/region_names.h"

namespace brackivo {

// Columns that fit 80 characters, then the next games with the team each contender roots
// for. Games go by the regions' real names where the pool has them.
std::string standings_text(const PoolOutlook& outlook, const RegionNames& names = RegionNames());
// One row a player after a header row, RFC 4180 (CR LF, fields quoted where needed).
std::string standings_csv(const PoolOutlook& outlook);
// Everything, indented, ending in a newline; with the regions' real names on file each next
// game has its label in them too.
std::string standings_json(const PoolOutlook& outlook, const RegionNames& names = RegionNames());

}  // namespace brackivo
