// Only async-signal-safe calls in the handlers: they set flags and write to a pipe, or, for
// a fatal signal, write bytes prepared beforehand.
#include "platform/terminal_console_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace brackivo {

namespace {

volatile sig_atomic_t g_quit_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_asked = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_restore_armed = 0;
int g_wake_read = -1;
int g_wake_write = -1;
char g_restore[512];
size_t g_restore_len = 0;
struct termios g_saved_termios;
bool g_have_termios = false;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous_quit[std::size(kQuitSignals)];
struct sigaction g_previous_fatal[std::size(kFatalSignals)];
struct sigaction g_previous_winch;
struct sigaction g_previous_stop;
struct sigaction g_previous_continue;

void wake() {
  int saved = errno;
  if (g_wake_write >= 0) {
    char c = 0;
    ssize_t ignored = ::write(g_wake_write, &c, 1);
    (void)ignored;
  }
  errno = saved;
}

void on_quit_signal(int sig) {
  g_quit_signal = sig;
  wake();
}

void on_winch(int) {
  g_resized = 1;
  wake();
}

void on_stop_signal(int) {
  g_stop_asked = 1;
  wake();
}

void on_continue_signal(int) {
  g_continued = 1;
  wake();
}

void on_fatal_signal(int sig) {
  if (g_restore_armed) {
    write_all(STDOUT_FILENO, g_restore, g_restore_len);
    if (g_have_termios) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
    g_restore_armed = 0;
  }
  // Hand the signal to whoever had it before (the default action, or a sanitizer's report).
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &g_previous_fatal[i], nullptr);
  raise(sig);
}

}  // namespace

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

int install_terminal_signals() {
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  g_wake_read = wake[0];
  g_wake_write = wake[1];
  g_have_termios = tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
  g_quit_signal = 0;
  g_resized = 0;
  g_stop_asked = 0;
  g_continued = 0;

  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_quit_signal;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &sa, &g_previous_quit[i]);
  sa.sa_handler = on_winch;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &g_previous_winch);
  sa.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &sa, &g_previous_stop);
  sa.sa_handler = on_continue_signal;
  sigaction(SIGCONT, &sa, &g_previous_continue);

  // A stack of its own, so that a stack overflow still restores the terminal.
  static std::array<char, 1 << 16> alt_stack;
  stack_t old{};
  if (sigaltstack(nullptr, &old) == 0 && (old.ss_flags & SS_DISABLE)) {
    stack_t ss{};
    ss.ss_sp = alt_stack.data();
    ss.ss_size = alt_stack.size();
    sigaltstack(&ss, nullptr);
  }
  sa.sa_handler = on_fatal_signal;
  sa.sa_flags = SA_NODEFER | SA_ONSTACK;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &sa, &g_previous_fatal[i]);
  return g_wake_read;
}

void remove_terminal_signals() {
  for (size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &g_previous_quit[i], nullptr);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &g_previous_fatal[i], nullptr);
  sigaction(SIGWINCH, &g_previous_winch, nullptr);
  sigaction(SIGTSTP, &g_previous_stop, nullptr);
  sigaction(SIGCONT, &g_previous_continue, nullptr);
  int w = g_wake_write;
  g_wake_write = -1;
  if (w >= 0) close(w);
  if (g_wake_read >= 0) close(g_wake_read);
  g_wake_read = -1;
}

void arm_fatal_restore(const std::string& restore) {
  g_restore_armed = 0;
  size_t n = restore.size() < sizeof g_restore ? restore.size() : sizeof g_restore;
  std::memcpy(g_restore, restore.data(), n);
  g_restore_len = n;
  g_restore_armed = 1;
}

void disarm_fatal_restore() {
  g_restore_armed = 0;
}

void restore_saved_terminal_modes() {
  if (g_have_termios) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_termios);
}

void enter_raw_mode() {
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_lflag &= tcflag_t(~(ICANON | ISIG | IEXTEN | ECHO | ECHONL));
  t.c_iflag &= tcflag_t(~(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP));
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &t);
}

int pending_quit_signal() {
  return g_quit_signal;
}

void set_quit_signal(int number) {
  g_quit_signal = number;
}

bool take_resize_signal() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool take_stop_signal() {
  if (!g_stop_asked) return false;
  g_stop_asked = 0;
  return true;
}

bool take_continue_signal() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

void drain_wake_pipe(int read_fd) {
  char buf[256];
  while (::read(read_fd, buf, sizeof buf) > 0) {
  }
}

}  // namespace brackivo
