// The brackivo program: an office pool on the 64-team basketball tournament.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_names.h"
#include "app/pool_claim.h"
#include "app/start_up.h"
#include "platform/job_printer.h"
#include "platform/loadable_module.h"
#include "platform/machine.h"
#include "platform/terminal_console.h"
#include "store/field_journal.h"
#include "store/pool.h"
#include "store/pool_lock.h"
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
    "  RATINGS.DAT   the teams' ratings for the chances (brackivo odds import)\n"
    "  TIEBREAK.DAT  the guesses of the final's total points (brackivo tiebreak)\n"
    "  PRIZES.DAT    the places the pool pays and the entry fee (brackivo prizes)\n"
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
  for (const brackivo::CommandName& c : brackivo::command_names())
    std::printf("  %-11s %s\n", c.name, c.summary);
}

// The commands live beside the program, so that the full-screen program carries none of their
// code: app's in a module that is loaded and run here, the server's in a program that this
// process becomes, with the same arguments.
int run_command(const brackivo::CommandName& command, int argc, char** argv) {
  if (std::strcmp(command.program, brackivo::kCommandsModule) == 0) {
    const brackivo::ModuleFunction run =
        brackivo::module_function(command.program, brackivo::kRunCommandFunction);
    if (!run.address) {
      std::fprintf(stderr, "brackivo: %s\n", run.error.c_str());
      return 1;
    }
    return reinterpret_cast<int (*)(int, char**)>(run.address)(argc, argv);
  }
  brackivo::ModuleFile helper = brackivo::module_file(command.program);
  if (helper.path.empty()) {
    std::fprintf(stderr, "brackivo: %s\n", helper.error.c_str());
    return 1;
  }
  ::execv(helper.path.c_str(), argv);
  std::fprintf(stderr, "brackivo: cannot run %s: %s\n", helper.path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    if (const brackivo::CommandName* command = brackivo::find_command_name(argv[1]))
      return run_command(*command, argc, argv);
    // A command's name mistyped would otherwise start the full-screen program.
    const std::vector<const brackivo::CommandName*> near = brackivo::commands_near(argv[1]);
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
  // A change of several files that a crash left unfinished is undone before the pool is read.
  if (!brackivo::pool_read_only())
    if (brackivo::SaveStatus undone = brackivo::undo_joint_change(); !undone) {
      std::fprintf(
          stderr,
          "brackivo: a change of several files was left unfinished and cannot be undone: %s\n",
          undone.full_message().c_str());
      return 1;
    }
  // A data file that is there but cannot be read would show as none; and the settings, the
  // region names and the pool's own teams go into every screen. Such a file, or one of those
  // of another shape, stops the program before the terminal is taken, so that nothing is
  // shown or written from it.
  {
    brackivo::Pool probe = brackivo::make_pool();
    std::string problem = brackivo::unreadable_data_file();
    if (problem.empty()) problem = brackivo::side_files_problem(probe);
    if (!problem.empty()) {
      std::fprintf(stderr,
                   "brackivo: %s; mend the file or restore a version of it (brackivo history)\n",
                   problem.c_str());
      return 1;
    }
  }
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
