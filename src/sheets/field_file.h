#pragma once
// The starting field as a spreadsheet file: a header row naming Region, Seed and Team (any
// letter case, any order, other columns ignored), then a row a team, 4 regions x seeds 1-16,
// the rows in any order. A column named Rating may give teams their ratings (model/
// team_rating.h); a team whose cell is blank has none.
//
// Seeds take the places a bracket draws: a region's first game is seeds 1 v 16, then 8 v 9,
// 5 v 12, 4 v 13, 6 v 11, 3 v 14, 7 v 10, 2 v 15. The bracket's national semi-finals pair
// EAST with SOUTH and WEST with MID, so the file's regions go where they meet as they do in
// the real tournament: the first region named takes EAST, the second (the one it meets)
// SOUTH, the third WEST and the fourth MID.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/region_names.h"
#include "model/seed_odds.h"
#include "model/tournament.h"
#include "sheets/pick_import.h"

namespace brackivo {

// The bracket's regions in the order a field file names them.
inline constexpr int kFileRegionOrder[kRegions] = {1, 3, 2, 4};

// A team of the file that is neither built in nor one of the pool's own yet.
struct AddedTeam {
  std::string name;  // code page 437
  std::string near;  // a built-in name it may have been meant to be, or ""
  std::string why;   // what makes it near: "one letter off", ...
  int row = 0;
};

struct FieldPlan {
  FieldList field = make_field_list();  // the 64 teams in the field entry's order
  RegionNames regions;                  // the file's names, in the bracket's regions
  std::vector<AddedTeam> added;         // in the file's order
  std::vector<ImportProblem> problems;  // nothing may be written unless empty
  std::string refusal;                  // set when the file is no field file at all
  std::vector<std::string> notes;       // how the file was read, where the user may want to know
  // The Rating column's ratings by team (the field's spelling); nullopt when the file has no
  // such column or not one rating in it.
  std::optional<std::map<std::string, double>> ratings;
};

// Reads a field file as the picks import reads a form (CSV with commas, semicolons or tabs in
// UTF-8, UTF-16 or Windows-1252, or the first sheet of an .xlsx or .ods workbook). A team's
// name matches a built-in or an own team in any letter case and takes its spelling.
FieldPlan plan_field(const std::string& file_bytes, const TeamCatalogue& catalogue,
                     const std::vector<std::string>& own_teams);

// The field on file as a field file (UTF-8, CR LF): the regions in the order that reads back
// into the same places, each region's seeds 1 to 16; places without a team are left out. With
// ratings, a Rating column after the team (blank for a team without one); without, none.
std::string field_csv(const BracketSlots& results, const RegionNames& names,
                      const std::map<std::string, double>& ratings = {});

// The results table after the field is saved as the field entry saves it: the 64 places
// take the field, "" stored as " ", every later place as it was.
void place_field(const FieldList& field, BracketSlots& results);

}  // namespace brackivo
