// The brackivo program: an office pool on the 64-team basketball tournament. The entry of the
// program stands on both front ends: the commands of app and the server's of net.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/pool_claim.h"
#include "app/start_up.h"
#include "net/net_commands.h"
#include "platform/job_printer.h"
#include "platform/machine.h"
#include "platform/terminal_console.h"
#include "ui/screen_library.h"

namespace {

const char kHelp[] =
    "Usage: brackivo [/B]\n"
    "       brackivo COMMAND [OPTIONS]   (brackivo COMMAND --help for each)\n"
    "\n"
    "Runs an office pool on the 64-team college basketball tournament: the starting\n"
    "field, the players and their brackets, the results round by round, the scores and\n"
    "the printed sheets. It works full-screen in a terminal of at least 80 columns and\n"
    "50 rows, on the pool folder it is started in (the current directory).\n"
    "\n"
    "Options of the full-screen program:\n"
    "  /B          monochrome colours, whatever the terminal offers (any letter case,\n"
    "              anywhere on the command line)\n"
    "  --help      this text\n"
    "  --version   the program's version\n"
    "\n"
    "Files in the pool folder:\n"
    "  BRACKIVO.CNF  settings, read only; first line LASERJET: an extra line end after\n"
    "                most lines of the printed sheets\n"
    "  PIKRATMS.DAT  the starting field and the results (via PIKRATMS.TMP)\n"
    "  PIKRAPLY.DAT  the players and their brackets (via PIKRAPLY.TMP)\n"
    "  SCORES.DAT    the last score calculation (via SCORES.TMP)\n"
    "  TEAMS.DAT     the pool's own teams beyond the built-in list (brackivo teams)\n"
    "  REGIONS.DAT   the regions' real names (brackivo field import)\n"
    "  BRACKIVO.LCK  held by the copy of the program that has the pool open\n"
    "  history/      the versions that the saves replaced (brackivo history)\n"
    "  LPT1.PRN      printed sheets, when BRACKIVO_PRINTER is not set\n"
    "  NCAA.QSL      the screens: from the pool folder if there is one, else the copy\n"
    "                installed with the program\n"
    "\n"
    "Environment:\n"
    "  BRACKIVO_PRINTER  where printed sheets go: unset, they are appended to LPT1.PRN\n"
    "                    in the pool folder; '|command' pipes each sheet to the command\n"
    "                    (through /bin/sh -c, e.g. '|lp'); anything else is a file or\n"
    "                    device that each sheet is appended to\n";

void print_help() {
  std::fputs(kHelp, stdout);
  std::fputs("\nCommands (they print and never touch the terminal's modes):\n", stdout);
  for (const brackivo::Command& c : brackivo::commands())
    std::printf("  %-11s %s\n", c.name, c.summary);
  for (const brackivo::Command& c : brackivo::net_commands())
    std::printf("  %-11s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    if (const brackivo::Command* command = brackivo::find_command(argv[1]))
      return command->run(argc - 1, argv + 1);
    for (const brackivo::Command& command : brackivo::net_commands())
      if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    // A command's name mistyped would otherwise start the full-screen program.
    const std::vector<const brackivo::Command*> near =
        brackivo::commands_near(argv[1], brackivo::net_commands());
    if (!near.empty()) {
      std::string names;
      for (size_t i = 0; i < near.size(); ++i)
        names += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + std::string(near[i]->name);
      std::fprintf(stderr, "brackivo: %s: unknown command; did you mean %s?\n", argv[1],
                   names.c_str());
      return 2;
    }
  }
  // Answer these before anything touches the terminal.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      print_help();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("brackivo %s\n", BRACKIVO_VERSION);
      return 0;
    }
  }

  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }

  std::string library = brackivo::find_screen_library("NCAA.QSL", argc > 0 ? argv[0] : "");
  if (library.empty()) {
    std::fprintf(stderr,
                 "brackivo: cannot find the screen library NCAA.QSL (neither in the pool "
                 "folder nor in %s)\n",
                 BRACKIVO_DATADIR);
    return 1;
  }
  // A library the screens cannot come from would leave a blank screen that still takes keys.
  if (!brackivo::is_screen_library(library)) {
    std::fprintf(stderr,
                 "brackivo: %s is not a screen library (it is empty or of another kind); "
                 "remove it or put the NCAA.QSL that came with the program there\n",
                 library.c_str());
    return 1;
  }
  // One writing copy per pool folder, from before the terminal is taken to the end.
  brackivo::PoolClaim claim;
  if (auto status = brackivo::claim_pool(claim)) return *status;
  // A start-up failure is shown on the program's screen, which the terminal's restore
  // wipes; it is said again on standard error, where it stays.
  std::string failure;
  const int status = brackivo::run_on_terminal([&] {
    brackivo::pc().set_printer(brackivo::make_job_printer_from_environment());
    return brackivo::run_brackivo(command_line, library, &failure);
  });
  if (!failure.empty()) std::fprintf(stderr, "brackivo: %s\n", failure.c_str());
  return status;
}
