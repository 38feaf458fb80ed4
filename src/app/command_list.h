#pragma once
// The entry of each command front end, each defined in its own *_command.cpp.

namespace brackivo {

int run_standings_command(int argc, char** argv);
int run_template_command(int argc, char** argv);
int run_import_command(int argc, char** argv);
int run_export_command(int argc, char** argv);
int run_history_command(int argc, char** argv);
int run_restore_command(int argc, char** argv);
int run_field_command(int argc, char** argv);
int run_teams_command(int argc, char** argv);
int run_odds_command(int argc, char** argv);
int run_won_command(int argc, char** argv);
int run_tiebreak_command(int argc, char** argv);
int run_prizes_command(int argc, char** argv);

}  // namespace brackivo
