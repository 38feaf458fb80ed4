#pragma once
// The pool outlook as text for a terminal, as CSV and as JSON. Names and teams are code
// page 437 on file and UTF-8 here.

#include <string>

#include "core/outlook.h"

namespace brackivo {

// Columns that fit 80 characters, then the next games with the team each contender roots
// for.
std::string standings_text(const PoolOutlook& outlook);
// One row a player after a header row, RFC 4180 (CR LF, fields quoted where needed).
std::string standings_csv(const PoolOutlook& outlook);
// Everything, indented, ending in a newline.
std::string standings_json(const PoolOutlook& outlook);

}  // namespace brackivo
