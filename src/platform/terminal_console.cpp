// The real terminal as the console of the emulated PC, on ncursesw. ncurses does the output
// (it sends only what differs from what the terminal shows); input is read as raw bytes from
// the terminal and decoded by our own KeyDecoder, because terminfo alone does not know the
// key variants terminals really send, and ncurses' mouse decoding merges and reorders events.
#include "platform/terminal_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/machine.h"

namespace brackivo {

namespace {

// A lone Esc is told from the start of a key sequence by this much silence, unless the user
// chose another delay with ESCDELAY (in milliseconds, as ncurses reads it).
constexpr int kEscapeMs = 25;
// Keys read while the type-ahead ring is full wait for room, up to a large paste's worth.
constexpr size_t kMaxHeldKeys = 65536;

constexpr const char* kModesOn[] = {"\033[?1002h", "\033[?1006h", "\033[?1036h"};
// Each mode off on its own: some terminals apply only the first mode of a list.
constexpr const char kModesOff[] = "\033[?1006l\033[?1002l\033[?1000l\033[?1036l";

// ---- State the signal handlers reach; only async-signal-safe use in the handlers. ----
volatile sig_atomic_t g_quit_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_terminal_active = 0;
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

void write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= size_t(w);
  }
}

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

void on_fatal_signal(int sig) {
  if (g_terminal_active) {
    write_all(STDOUT_FILENO, g_restore, g_restore_len);
    if (g_have_termios) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
    g_terminal_active = 0;
  }
  // Hand the signal to whoever had it before (the default action, or a sanitizer's report).
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &g_previous_fatal[i], nullptr);
  raise(sig);
}

void install_handlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_quit_signal;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &sa, &g_previous_quit[i]);
  sa.sa_handler = on_winch;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &g_previous_winch);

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
}

void remove_handlers() {
  for (size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &g_previous_quit[i], nullptr);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &g_previous_fatal[i], nullptr);
  sigaction(SIGWINCH, &g_previous_winch, nullptr);
}

// A terminfo string without its padding ("$<5>"), or "" when the terminal lacks it.
std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

void prepare_fatal_restore() {
  std::string s =
      std::string(kModesOff) + capability("sgr0") + capability("cnorm") + capability("rmcup");
  if (s.size() > sizeof g_restore) s.resize(sizeof g_restore);
  std::memcpy(g_restore, s.data(), s.size());
  g_restore_len = s.size();
}

uint64_t escape_delay_ms() {
  const char* v = std::getenv("ESCDELAY");
  if (v && *v) {
    char* end = nullptr;
    long ms = std::strtol(v, &end, 10);
    if (*end == '\0' && ms >= 1 && ms <= 10000) return uint64_t(ms);
  }
  return kEscapeMs;
}

// Thrown out of wait() when a quit signal arrived; unwinds the program to run_on_terminal.
struct QuitSignal {
  int number;
};

// PC colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr short kAnsiColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// Brightness order of the PC colours, for the monochrome rendering.
constexpr int kLuma[8] = {0, 1, 4, 5, 2, 3, 6, 7};

struct Rendering {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool blank = false;  // the text would be invisible: show the cell as a space
};

class TerminalConsole : public Console {
 public:
  TerminalConsole(int wake_read, bool unicode, bool colour)
      : wake_read_(wake_read),
        unicode_(unicode),
        colour_(colour),
        start_(std::chrono::steady_clock::now()) {
    if (colour_) init_colours();
  }

  uint64_t now_ns() override {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count());
  }
  void wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) override;
  void bell() override { beep(); }
  bool has_mouse() const override { return true; }
  bool has_colour() const override { return colour_; }

 private:
  void init_colours();
  Rendering render(uint8_t attr) const;
  void draw_cell(int row, int col, uint16_t cell);
  void present(Machine& machine);
  void show_size_notice(int rows_needed);
  void take_resize();
  void check_quit();
  bool deliver(Machine& machine, const std::vector<InputEvent>& events);
  bool release_held_keys(Machine& machine);

  int wake_read_;
  bool unicode_;
  bool colour_;
  bool sixteen_ = false;  // 16 colours and 129 pairs: bright colours need no bold
  std::chrono::steady_clock::time_point start_;
  KeyDecoder decoder_;
  uint64_t escape_ns_ = escape_delay_ms() * 1'000'000ULL;
  std::deque<KeyStroke> held_keys_;
  uint64_t last_input_ns_ = 0;

  // What the terminal shows, to skip presenting when nothing changed.
  bool force_ = true;
  bool notice_ = false;
  Video::Page shadow_{};
  int shadow_rows_ = 0;
  int cursor_row_ = -1, cursor_col_ = -1, cursor_visibility_ = -1;
};

void TerminalConsole::init_colours() {
  start_color();
  sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 129;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      if (sixteen_) {
        init_pair(short(1 + fg + 16 * bg), short(kAnsiColour[fg & 7] + (fg & 8)), kAnsiColour[bg]);
      } else if (fg < 8 && 1 + fg + 8 * bg < COLOR_PAIRS) {
        init_pair(short(1 + fg + 8 * bg), kAnsiColour[fg], kAnsiColour[bg]);
      }
    }
  }
}

Rendering TerminalConsole::render(uint8_t attr) const {
  Rendering r;
  int fg = attr & 15, bg = (attr >> 4) & 7;
  if (attr & 0x80) r.attrs |= A_BLINK;
  if (colour_) {
    if (sixteen_) {
      r.pair = short(1 + fg + 16 * bg);
      return r;
    }
    // Eight colours: intensity as bold. The one pair past the table (light grey on light
    // grey) looks like a blank of its background.
    if (fg & 8) r.attrs |= A_BOLD;
    int pair = 1 + (fg & 7) + 8 * bg;
    if (pair >= COLOR_PAIRS) {
      pair = 1 + 8 * bg;
      r.blank = true;
    }
    r.pair = short(pair);
    return r;
  }
  // Monochrome, as a PC monochrome display shows attributes: dark text on a light
  // background in reverse, intensity bold, foreground 1 on black underlined, and text in
  // its own background colour invisible.
  int fg_luma = kLuma[fg & 7] + (fg & 8 ? 8 : 0);
  if (kLuma[bg] > fg_luma) r.attrs |= A_REVERSE;
  if (fg & 8) r.attrs |= A_BOLD;
  if ((fg & 7) == 1 && bg == 0) r.attrs |= A_UNDERLINE;
  if (fg == bg) r.blank = true;
  return r;
}

void TerminalConsole::draw_cell(int row, int col, uint16_t cell) {
  Rendering r = render(cell_attr(cell));
  uint8_t ch = r.blank ? ' ' : cell_char(cell);
  if (unicode_) {
    wchar_t text[2] = {wchar_t(cp437_to_unicode(ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, r.attrs, r.pair, nullptr);
    mvadd_wch(row, col, &cc);
  } else {
    AsciiFallback f = cp437_ascii_fallback(ch);
    chtype c = f.acs ? NCURSES_ACS(f.acs) : chtype(uint8_t(f.ascii));
    mvaddch(row, col, c | r.attrs | COLOR_PAIR(r.pair));
  }
}

void TerminalConsole::show_size_notice(int rows_needed) {
  erase();
  std::string line1 =
      "Please make the terminal at least 80 x " + std::to_string(rows_needed) + " characters.";
  std::string line2 = "It is " + std::to_string(COLS) + " x " + std::to_string(LINES) + " now.";
  // Word-wrapped to the width there is, centred.
  std::vector<std::string> out;
  for (const std::string& text : {line1, line2}) {
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find(' ', pos);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && int(line.size() + 1 + word.size()) > COLS) {
        out.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
  }
  int top = (LINES - int(out.size())) / 2;
  for (size_t i = 0; i < out.size(); ++i) {
    int row = top + int(i);
    if (row < 0 || row >= LINES) continue;
    std::string& s = out[i];
    if (int(s.size()) > COLS) s.resize(size_t(COLS > 0 ? COLS : 0));
    mvaddstr(row, (COLS - int(s.size())) / 2, s.c_str());
  }
  curs_set(0);
  cursor_visibility_ = -1;
  refresh();
}

void TerminalConsole::present(Machine& machine) {
  Video& v = machine.video;
  int rows = v.rows < 1 ? 1 : (v.rows > kMaxRows ? kMaxRows : v.rows);
  if (COLS < kColumns || LINES < rows) {
    if (force_ || !notice_) show_size_notice(rows);
    notice_ = true;
    force_ = false;
    return;
  }
  if (notice_) force_ = true;
  notice_ = false;

  bool changed = false;
  if (force_ || rows != shadow_rows_) {
    erase();
    force_ = true;
    changed = true;
  }
  const Video::Page& page = v.pages[size_t(v.resolve(v.active_page))];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      size_t i = size_t(r * kColumns + c);
      if (!force_ && shadow_[i] == page[i]) continue;
      draw_cell(r, c, page[i]);
      shadow_[i] = page[i];
      changed = true;
    }
  }
  shadow_rows_ = rows;
  force_ = false;

  int p = v.resolve(v.active_page);
  int crow = v.cursor_row[size_t(p)], ccol = v.cursor_col[size_t(p)];
  crow = crow < 0 ? 0 : (crow >= rows ? rows - 1 : crow);
  ccol = ccol < 0 ? 0 : (ccol >= kColumns ? kColumns - 1 : ccol);
  int start = v.cursor_shape.start & 0x1F, end = v.cursor_shape.end & 0x1F;
  int visibility = v.cursor_shape.hidden() ? 0 : (end - start >= 4 ? 2 : 1);
  if (changed || crow != cursor_row_ || ccol != cursor_col_ || visibility != cursor_visibility_) {
    if (visibility != cursor_visibility_) curs_set(visibility);
    move(crow, ccol);
    cursor_row_ = crow;
    cursor_col_ = ccol;
    cursor_visibility_ = visibility;
    refresh();
  }
}

void TerminalConsole::take_resize() {
  g_resized = 0;
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resize_term(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  force_ = true;
}

void TerminalConsole::check_quit() {
  // While an exception already unwinds the program, let it finish rather than throw again.
  if (g_quit_signal && std::uncaught_exceptions() == 0) throw QuitSignal{int(g_quit_signal)};
}

bool TerminalConsole::release_held_keys(Machine& machine) {
  bool any = false;
  while (!held_keys_.empty() && machine.keyboard.push(held_keys_.front())) {
    held_keys_.pop_front();
    any = true;
  }
  return any;
}

bool TerminalConsole::deliver(Machine& machine, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::kKey:
        // Keys beyond the 15 of the type-ahead ring wait here, as they would have waited in
        // the terminal's own input buffer had we not read them yet.
        if (!held_keys_.empty() || !machine.keyboard.push(e.key)) {
          if (held_keys_.size() < kMaxHeldKeys) held_keys_.push_back(e.key);
        }
        break;
      case InputEvent::Kind::kMousePress:
        machine.mouse.button_event(e.button, true, e.col, e.row);
        break;
      case InputEvent::Kind::kMouseRelease:
        machine.mouse.button_event(e.button, false, e.col, e.row);
        break;
      case InputEvent::Kind::kMouseMove:
        machine.mouse.move_to_cell(e.col, e.row);
        break;
    }
  }
  return !events.empty();
}

void TerminalConsole::wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) {
  check_quit();
  if (g_quit_signal) return;
  if (g_resized) take_resize();
  if (release_held_keys(machine) && kind == WaitKind::kIdle) return;
  present(machine);

  std::vector<InputEvent> events;
  char buf[4096];
  for (;;) {
    uint64_t now = now_ns();
    bool escape = decoder_.pending_escape();
    if (escape && now >= last_input_ns_ + escape_ns_) {
      events.clear();
      decoder_.flush_timeout(events);
      if (deliver(machine, events) && kind == WaitKind::kIdle) return;
      continue;
    }
    uint64_t until = deadline_ns;
    if (escape && last_input_ns_ + escape_ns_ < until) until = last_input_ns_ + escape_ns_;
    if (now >= until) return;

    struct timespec ts;
    ts.tv_sec = time_t((until - now) / 1'000'000'000);
    ts.tv_nsec = long((until - now) % 1'000'000'000);
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    int ready = ppoll(fds, 2, &ts, nullptr);
    if (ready < 0 && errno != EINTR) throw QuitSignal{SIGHUP};
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      while (::read(wake_read_, buf, sizeof buf) > 0) {
      }
    }
    check_quit();
    if (g_quit_signal) return;
    if (g_resized) {
      take_resize();
      present(machine);
    }
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        last_input_ns_ = now_ns();
        events.clear();
        decoder_.feed(std::string_view(buf, size_t(n)), events);
        if (deliver(machine, events) && kind == WaitKind::kIdle) return;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal went away: end as a hang-up would.
        g_quit_signal = SIGHUP;
        check_quit();
        return;
      }
    }
  }
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return has_colors() && !(no_colour && *no_colour);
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

  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::perror("brackivo: pipe");
    return 2;
  }
  g_have_termios = tcgetattr(STDIN_FILENO, &g_saved_termios) == 0;
  g_quit_signal = 0;
  g_resized = 0;
  g_wake_write = wake[1];
  // Our handlers go in before newterm, so that ncurses installs none of its own.
  install_handlers();

  set_escdelay(kEscapeMs);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    remove_handlers();
    g_wake_write = -1;
    close(wake[0]);
    close(wake[1]);
    std::fprintf(stderr, "brackivo: cannot use the terminal type \"%s\".\n", term);
    return 2;
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never hold back output because a key is waiting: we read keys ourselves
  prepare_fatal_restore();
  g_terminal_active = 1;

  int status = 0;
  int quit_signal = 0;
  std::string error;
  {
    TerminalConsole console(wake[0], locale_is_utf8(), colour_wanted());
    refresh();  // the alternate screen, cleared, before our own modes go out
    for (const char* mode : kModesOn)
      write_all(STDOUT_FILENO, mode, std::strlen(mode));
    if (COLS < kColumns || LINES < kMaxRows) {
      const char kResize[] = "\033[8;50;80t";  // honoured only where window operations are
      write_all(STDOUT_FILENO, kResize, sizeof kResize - 1);
    }
    try {
      Machine machine(console);
      MachineScope scope(machine);
      status = body();
    } catch (const QuitSignal& q) {
      quit_signal = q.number;
    } catch (const std::exception& e) {
      error = e.what();
      status = 1;
    } catch (...) {
      error = "unexpected internal error";
      status = 1;
    }
  }

  write_all(STDOUT_FILENO, kModesOff, sizeof kModesOff - 1);
  endwin();
  g_terminal_active = 0;
  delscreen(screen);
  remove_handlers();
  g_wake_write = -1;
  close(wake[0]);
  close(wake[1]);
  if (!quit_signal && g_quit_signal) quit_signal = g_quit_signal;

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
