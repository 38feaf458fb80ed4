// Start and finish on the real terminal: the checks that the terminal can show the program
// at all, its description read from terminfo, raw mode, and the restore on every way out.
#include "platform/terminal_console.h"

#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/machine.h"
#include "platform/terminal_console_device.h"
#include "platform/terminal_console_signals.h"
#include "platform/terminal_console_terminfo.h"

namespace brackivo {

namespace {

// Mouse reports with exact cells (1002 with 1006), and Alt sent as Esc in xterm (1036).
constexpr const char* kModesOn[] = {"\033[?1002h", "\033[?1006h", "\033[?1036h"};
// Each mode off on its own: some terminals apply only the first mode of a list.
constexpr const char kModesOff[] = "\033[?1006l\033[?1002l\033[?1000l\033[?1036l";

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return !(no_colour && *no_colour);
}

// The terminal says it takes 24-bit colour sequences, whatever its description says.
bool direct_colour_offered() {
  const char* colourterm = std::getenv("COLORTERM");
  return colourterm &&
         (std::strcmp(colourterm, "truecolor") == 0 || std::strcmp(colourterm, "24bit") == 0);
}

}  // namespace

int run_on_terminal(const std::function<int()>& body) {
  setlocale(LC_ALL, "");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "brackivo: this is a full-screen program; standard input and output must both be a "
        "terminal.\n",
        stderr);
    return 2;
  }
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    std::fputs("brackivo: TERM is not set; set it to the type of this terminal.\n", stderr);
    return 2;
  }
  std::string unusable = terminal_unusable_reason(term);
  if (!unusable.empty()) {
    std::fprintf(stderr, "brackivo: %s.\n", unusable.c_str());
    return 2;
  }

  int wake_read = install_terminal_signals();
  if (wake_read < 0) {
    std::perror("brackivo: pipe");
    return 2;
  }
  struct winsize ws {};
  int rows = 24, cols = 80;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  const std::string restore = std::string(kModesOff) + terminfo_string("sgr0") +
                              terminfo_string("cnorm") + terminfo_string("rmcup");
  std::string enter = terminfo_string("smcup");
  for (const char* mode : kModesOn)
    enter += mode;
  enter_raw_mode();
  arm_fatal_restore(restore);

  int status = 0;
  int quit_signal = 0;
  std::string error;
  {
    std::string start = enter + terminfo_string("sgr0") + terminfo_string("clear");
    start += TerminalConsole::start_queries();
    if (cols < kColumns || rows < kMaxRows)
      start += "\033[8;50;80t";  // honoured only where window operations are allowed
    write_all(STDOUT_FILENO, start.data(), start.size());
    std::string ring = terminfo_string("bel");
    TerminalConsole console(
        wake_read,
        read_terminal_capabilities(locale_is_utf8(), colour_wanted(), direct_colour_offered()),
        ring.empty() ? "\a" : ring, rows, cols, enter, restore);
    try {
      Machine machine(console);
      MachineScope scope(machine);
      status = body();
    } catch (const QuitSignal& q) {
      quit_signal = q.number;
    } catch (const NoticeQuit&) {
      status = 0;
    } catch (const std::exception& e) {
      error = e.what();
      status = 1;
    } catch (...) {
      error = "unexpected internal error";
      status = 1;
    }
  }

  write_all(STDOUT_FILENO, restore.data(), restore.size());
  restore_saved_terminal_modes();
  disarm_fatal_restore();
  remove_terminal_signals();
  if (!quit_signal && pending_quit_signal()) quit_signal = pending_quit_signal();

  if (!error.empty()) std::fprintf(stderr, "brackivo: %s\n", error.c_str());
  if (quit_signal) {
    std::fflush(nullptr);
    signal(quit_signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, quit_signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(quit_signal);
    return 128 + quit_signal;
  }
  return status;
}

}  // namespace brackivo
