#pragma once
// Players' picks on a spreadsheet form: the form for the field on file, the players as
// forms, and a filled form checked as the pick screens would check each pick, all of it,
// before anything is written.
//
// The form: a header row "Name" plus one column per game, in the order the games' places
// stand in the data files (per region EAST, WEST, SOUTH, MID: the first round's 8 games,
// the second round's 4, the regional semi-finals' 2, the regional final; then the national
// semi-finals EAST v SOUTH and WEST v MID; then the final), then a row per player. The
// template's second row names each first-round game's teams; a reader skips it. A reader
// finds the columns by their labels, in any order and among columns of the user's own.
//
// A pool with a tie-breaker takes one more column after the games, "Tie-breaker": the
// player's guess of the final's total points (model/tiebreak.h), a whole number or nothing.
// A reader takes it wherever it stands, and a form without it as before.
//
// Cells that a spreadsheet would run as formulas go out defused (csv.h) and come back as
// they were.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_table.h"
#include "model/region_names.h"
#include "model/tiebreak.h"
#include "model/tournament.h"

namespace brackivo {

// The first cell of the template's hint row.
inline constexpr const char* kHintRowName = "(teams)";
// The label of the tie-breaker's column, and its cell in the hint row.
inline constexpr const char* kTiebreakLabel = "Tie-breaker";
inline constexpr const char* kTiebreakHint = "the final's total points";

// Empty when every first-round place of the field holds a team; else which does not.
std::string field_gap(const BracketSlots& field);

// The blank form for the field (UTF-8, CR LF), its games labelled with the regions' names;
// with the tie-breaker's column after them when `tiebreak`.
std::string template_csv(const BracketSlots& field, const RegionNames& names = RegionNames(),
                         bool tiebreak = false);
// The players as a filled form: the template for the field, then one row per record in file
// order (UTF-8, CR LF); with the tie-breaker's column and each player's guess when
// `tiebreak` is given.
std::string players_csv(const BracketSlots& field, const std::vector<PlayerRecord>& players,
                        const RegionNames& names = RegionNames(),
                        const Tiebreak* tiebreak = nullptr);
// One record's row of that form, appended to `out` (with the player's guess when `tiebreak`
// is given).
void append_player_row(std::string& out, const PlayerRecord& player,
                       const Tiebreak* tiebreak = nullptr);
// The same row from the record's name and each game's pick (by the game's index), as views,
// with the player's guess from `guesses` when it is given.
void append_player_row(std::string& out, std::string_view name,
                       const std::array<std::string_view, kGames>& winner,
                       const GuessLookup* guesses = nullptr);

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
  // Whether the form has the tie-breaker's column; then each bracket's guess, nullopt for a
  // blank cell (no guess).
  bool has_tiebreak = false;
  std::vector<std::optional<int>> guesses;
  int added = 0;
  int replaced = 0;
  std::vector<ImportProblem> problems;  // nothing may be written unless empty
  // Set when the file is no form at all (a kind of file the import does not read): one line
  // saying what it is and what to do. Nothing may be written then either.
  std::string refusal;
  // Said to the user whatever comes of it: how the file was read, columns left out.
  std::vector<std::string> notes;
};

// Reads a filled form, saved in any of the ways form_sheet.h reads, against the field on
// file and the players on file. The header's labels are the form's own, in any letter case,
// or the same labels in the pool's real region names. Names on file are problems unless
// `replace`.
ImportPlan plan_import(const std::string& file_bytes, const BracketSlots& field,
                       const RegionNames& names, const std::vector<PlayerRecord>& on_file,
                       bool replace);
// The same with only the names of the records on file (trimmed, one per record, in file
// order), which is all the plan needs of them: a players file of any size costs its names.
ImportPlan plan_import_on_names(const std::string& file_bytes, const BracketSlots& field,
                                const RegionNames& names,
                                const std::vector<std::string>& names_on_file, bool replace);

// A cell's text for a message: at most a few dozen characters, in quotes.
std::string quoted_cell(const std::string& utf8);

// "FILE:ROW: column LABEL: what is wrong"
std::string format_problem(const std::string& file, const ImportProblem& problem);

}  // namespace brackivo
