#pragma once
// The text lines of the printed sheets, as the printer channel LPT1 sends them: every line
// ends with CR LF; `suffix` is PrinterLineSuffix (CR LF with LASERJET, else ""), added to
// the lines that take it. The screen copies between them come from print_screen.

#include <string>

#include "model/tournament.h"

namespace brackivo {

// One line of the printer channel: the text, then CR LF.
std::string lpt1_line(const std::string& text);
// Sends lines to the printer of the current job; false when the printer refused them.
bool lpt1_write(const std::string& lines);

// The table of points P1..P6, each with the suffix.
std::string points_table_lines(const std::string& suffix);
// Blank master sheet, after the screen copy: heading, the table of points, the total and the
// name line, then the form feed.
std::string blank_sheet_footer(const std::string& suffix);
// Results master sheet: the heading before the screen copy, the form feed after it.
std::string results_sheet_heading(const std::string& suffix);
std::string results_sheet_footer();
// Pool scores: the heading and menu[1..count] as they stand, then the form feed.
std::string pool_scores_sheet(const MenuList& menu, int count, const std::string& suffix);
// A player's sheet: the entry (the name padded to 28) underlined by as many rules as the
// trimmed name has characters, before the screen copy; the table of points and the total
// after it, with no form feed.
std::string player_sheet_heading(const std::string& entry, const std::string& suffix);
std::string player_sheet_footer(const std::string& suffix);

}  // namespace brackivo
