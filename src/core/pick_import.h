#pragma once
// Players' picks on a spreadsheet form: the form for the field on file, the players as
// forms, and a filled form checked as the pick screens would check each pick, all of it,
// before anything is written.
//
// The form: a header row "Name" plus one column per game, in the order the games' places
// stand in the data files (per region EAST, WEST, SOUTH, MID: the first round's 8 games,
// the second round's 4, the regional semi-finals' 2, the regional final; then the national
// semi-finals EAST v SOUTH and WEST v MID; then the final), then a row per player. The
// template's second row names each first-round game's teams; a reader skips it.

#include <array>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/game_table.h"
#include "core/outlook.h"
#include "core/tournament.h"

namespace brackivo {

// The first cell of the template's hint row.
inline constexpr const char* kHintRowName = "(teams)";

// Empty when every first-round place of the field holds a team; else which does not.
std::string field_gap(const BracketSlots& field);

// The blank form for the field (UTF-8, CR LF).
std::string template_csv(const BracketSlots& field);
// The players as a filled form, one row per record in file order (UTF-8, CR LF).
std::string players_csv(const std::vector<PlayerRecord>& players);

// The bracket the full-screen program saves for a player added with this name (code page
// 437, outer blanks removed) who picked `picks` (one per game column, "" for none) on this
// field: the name as the 21-cell name field holds it, the field copied, and "" turned into
// " " where the round screens a player passes through to make these picks paint it.
PlayerBracket bracket_for(const std::string& name, const BracketSlots& field,
                          const std::vector<std::string>& picks);

struct ImportProblem {
  int row = 0;         // 1-based, the header is row 1
  std::string column;  // the column's label
  std::string message;
};

struct ImportPlan {
  std::vector<PlayerBracket> brackets;  // in the file's order
  int added = 0;
  int replaced = 0;
  std::vector<ImportProblem> problems;  // nothing may be written unless empty
};

// Reads a filled form (UTF-8 with or without a byte order mark, or ASCII) against the field
// on file and the players on file. Names on file are problems unless `replace`.
ImportPlan plan_import(const std::string& csv_text, const BracketSlots& field,
                       const std::vector<PlayerRecord>& on_file, bool replace);

// "FILE:ROW: column LABEL: what is wrong"
std::string format_problem(const std::string& file, const ImportProblem& problem);

}  // namespace brackivo
