/*
 * Runs a program on a pseudo-terminal and plays the terminal's part with libvterm. Bytes read from
 * the master side go both into a raw log and into the emulator, whose callbacks keep the mode
 * flags and the bell count; the cell and text queries then read the emulator's screen. Nothing is
 * read in the background: the screen advances only while pump, or a wait built on it, is running,
 * so a test has to wait before it looks. Input goes the other way, either as ready-made escape
 * sequences or through libvterm's encoder, whose output callback writes to the same master. Once
 * the exit status has been collected it is kept, and the process is not signalled again.
 */
#include "e2e/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/cp437.h"

namespace brackivo::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Carries on after partial writes and interruptions. When the descriptor is full it waits up to
// 100 ms for room and tries again; any other error drops the rest without a report.
void write_fully(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        struct pollfd pfd = {fd, POLLOUT, 0};
        poll(&pfd, 1, 100);
        continue;
      }
      return;
    }
    p += w;
    n -= size_t(w);
  }
}

// The PC's 16 colours as a terminal that shows any colour shows them, by ANSI number.
constexpr uint32_t kPcColoursByAnsi[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// Gives the ANSI number and fills rgb. A default colour returns -1 and leaves rgb as it was.
// Indexes 0 to 15 are returned as they are, while higher indexes and direct RGB are matched
// against the PC's colours. The colour is taken by value because the conversion below overwrites
// it.
int colour_index(VTermScreen* screen, VTermColor c, bool is_fg, uint32_t& rgb) {
  if (is_fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx >= 16) {
    // libvterm's own table is not the one terminals share.
    rgb = standard_256_colour_rgb(c.indexed.idx);
    return pc_colour_near(rgb);
  }
  // Read before the conversion, which turns c into an RGB colour and loses the index.
  const bool low_index = VTERM_COLOR_IS_INDEXED(&c);
  const int index = low_index ? c.indexed.idx : -1;
  vterm_screen_convert_color_to_rgb(screen, &c);
  rgb = uint32_t(c.rgb.red) << 16 | uint32_t(c.rgb.green) << 8 | c.rgb.blue;
  if (low_index) return index;
  return pc_colour_near(rgb);
}

}  // namespace

int pc_colour_near(uint32_t rgb) {
  // The 256-colour table's nearest colours lie within 12 of each channel of the PC's.
  constexpr int kNear = 12;
  // Two PC colours differ by at least 0x55 in some channel, far more than twice the tolerance, so
  // at most one entry can match. For example 0xAF5F00 is off by 5, 10 and 0 from 0xAA5500 and
  // gives 3.
  for (int ansi = 0; ansi < 16; ++ansi) {
    bool near = true;
    for (int shift : {16, 8, 0}) {
      const int d = int((rgb >> shift) & 0xFF) - int((kPcColoursByAnsi[ansi] >> shift) & 0xFF);
      near = near && d >= -kNear && d <= kNear;
    }
    if (near) return ansi;
  }
  return -2;
}

// Valid from 16 up, as lower indexes are not part of the cube. Index 130 is cube number 114, with
// levels 3, 1 and 0, so 0xAF5F00; index 244 is a grey of 8 + 10 * 12 = 128, so 0x808080.
uint32_t standard_256_colour_rgb(int index) {
  if (index >= 232) {
    const uint32_t grey = uint32_t(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  static constexpr uint32_t kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

uint32_t pc_colour_rgb_of_ansi(int ansi) {
  return kPcColoursByAnsi[ansi & 15];
}

// The emulator is set up first, while master_ is still -1, so anything it sends during the reset
// is dropped by on_vterm_output. Throws when no pseudo-terminal can be made.
PtyProcess::PtyProcess(const LaunchOptions& o) : rows_(o.rows), cols_(o.cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtyProcess::on_vterm_output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer and not a copy.
  static const VTermScreenCallbacks callbacks = {
      nullptr, nullptr, nullptr, &PtyProcess::on_output_prop, &PtyProcess::on_bell,
      nullptr, nullptr, nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  struct winsize ws {};
  ws.ws_row = (unsigned short)rows_;
  ws.ws_col = (unsigned short)cols_;
  // Everything the child needs is prepared before the fork.
  std::vector<std::string> argv_s;
  argv_s.push_back(o.path);
  argv_s.insert(argv_s.end(), o.args.begin(), o.args.end());
  std::vector<char*> argv;
  // The pointers refer into argv_s, so it must not grow or change from here on.
  for (std::string& a : argv_s)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child starts with the slave side as its controlling terminal and standard streams, already
  // at the requested size.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Removed because they could change how the program draws or reads keys depending on where the
    // tests run. The options come afterwards, so a test can still set NO_COLOR itself.
    for (const char* v : {"NO_COLOR", "LINES", "COLUMNS", "ESCDELAY", "TMUX", "STY"})
      unsetenv(v);
    for (const auto& [name, value] : o.env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    // The child leaves with _exit so that it does not flush buffers or run exit handlers copied
    // from the test process. Status 126 means the folder could not be entered, 127 that the
    // program could not be started.
    if (!o.working_dir.empty() && chdir(o.working_dir.c_str()) != 0) _exit(126);
    // Ignored signals and the signal mask survive execv, so both are reset; otherwise the program
    // would inherit the test runner's settings.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGWINCH, SIGCHLD})
      signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Non-blocking, so that read_available can read until nothing is left and then return.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
  // Skipped once the status has been collected, because the system may have given the pid to
  // another process. Otherwise waitpid follows the kill so that no zombie stays behind.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int st;
    waitpid(pid_, &st, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// Carries the emulator's answers to the program's queries as well as the keys and mouse reports
// that libvterm encodes.
void PtyProcess::on_vterm_output(const char* s, size_t len, void* user) {
  auto* self = static_cast<PtyProcess*>(user);
  if (self->master_ >= 0) write_fully(self->master_, s, len);
}

int PtyProcess::on_output_prop(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<PtyProcess*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      self->alt_screen_ = val->boolean;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      self->cursor_visible_ = val->boolean;
      break;
    case VTERM_PROP_CURSORBLINK:
      self->cursor_blink_ = val->boolean;
      break;
    case VTERM_PROP_MOUSE:
      self->mouse_mode_ = val->number;
      break;
    default:
      break;
  }
  return 1;
}

int PtyProcess::on_bell(void* user) {
  ++static_cast<PtyProcess*>(user)->bells_;
  return 1;
}

void PtyProcess::send(std::string_view bytes) {
  write_fully(master_, bytes.data(), bytes.size());
}

void PtyProcess::alt(char letter) {
  // Escape and the letter go out in one write, so the program is not left with a lone Escape while
  // the letter is on its way.
  char s[2] = {'\x1b', letter};
  send(std::string_view(s, 2));
}

void PtyProcess::f_key(int n) {
  static const char* const kKeys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                      "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                      "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  // Numbers outside 1 to 12 send nothing.
  if (n >= 1 && n <= 12) send(kKeys[n - 1]);
}

void PtyProcess::key(VTermKey key, VTermModifier mod) {
  // The bytes leave through on_vterm_output, and their form follows the keyboard modes the program
  // has set.
  vterm_keyboard_key(vt_, key, mod);
}

// The report counts buttons from 0 and puts the column first: a left press at row 12, column 38 is
// "\x1b[<0;38;12M". It is sent whether or not the program asked for mouse reports. A release
// differs only in its final small m.
void PtyProcess::mouse_press(int row, int col, int button) {
  send("\x1b[<" + std::to_string(button - 1) + ";" + std::to_string(col) + ";" +
       std::to_string(row) + "M");
}

void PtyProcess::mouse_release(int row, int col, int button) {
  send("\x1b[<" + std::to_string(button - 1) + ";" + std::to_string(col) + ";" +
       std::to_string(row) + "m");
}

// Adding 32 marks the report as motion with the button held.
void PtyProcess::mouse_drag(int row, int col, int button) {
  send("\x1b[<" + std::to_string(32 + button - 1) + ";" + std::to_string(col) + ";" +
       std::to_string(row) + "M");
}

void PtyProcess::vterm_mouse_move(int row, int col) {
  ::vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
}

void PtyProcess::vterm_mouse_button(int button, bool pressed) {
  ::vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
}

// The allowance is counted from this call, so earlier output does not use it up.
void PtyProcess::set_read_rate(size_t bytes_per_second) {
  read_rate_ = bytes_per_second;
  rate_start_ = Clock::now();
  rate_read_ = 0;
}

// Reads until the pty is empty, the rate allows no more, or the program's side is closed, which
// sets eof_. A sequence split between two reads is fine, since libvterm keeps its parser state.
void PtyProcess::read_available() {
  char buf[65536];
  for (;;) {
    size_t room = sizeof buf;
    if (read_rate_ > 0) {
      double seconds = std::chrono::duration<double>(Clock::now() - rate_start_).count();
      // At 5000 bytes a second, 10000 are allowed after two idle seconds. The buffer is 100, so
      // rate_read_ is raised to 9900 and only 100 bytes may be read at once.
      size_t allowed = size_t(seconds * double(read_rate_));
      // A link that was quiet has no bytes saved up beyond its small buffer.
      const size_t buffer = read_rate_ / 50;
      if (allowed > rate_read_ + buffer) rate_read_ = allowed - buffer;
      room = allowed > rate_read_ ? std::min(room, allowed - rate_read_) : 0;
      // Data may be waiting, in which case poll returns immediately; without the sleep the caller
      // would spin until the next bytes are allowed.
      if (room == 0) {
        // Let the link carry the next few bytes.
        struct timespec ts = {0, 5'000'000};
        nanosleep(&ts, nullptr);
        break;
      }
    }
    ssize_t n = ::read(master_, buf, room);
    if (n > 0) rate_read_ += size_t(n);
    if (n > 0) {
      output_.append(buf, size_t(n));
      vterm_input_write(vt_, buf, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) eof_ = true;  // EIO: every slave fd closed
    break;
  }
  vterm_screen_flush_damage(screen_);
}

// With quiet at zero it returns after the first output. Otherwise each read starts a new quiet
// period, and max limits the whole.
void PtyProcess::pump(milliseconds max, milliseconds quiet) {
  auto end = Clock::now() + max;
  bool got = false;
  while (!eof_) {
    auto now = Clock::now();
    if (now >= end) break;
    auto left = std::chrono::duration_cast<milliseconds>(end - now);
    if (got && quiet.count() > 0 && left > quiet) left = quiet;
    struct pollfd pfd = {master_, POLLIN, 0};
    // The cast rounds down, so the extra millisecond keeps a last fraction from becoming a zero
    // timeout and a busy loop.
    int r = poll(&pfd, 1, int(left.count()) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      if (got && quiet.count() > 0) break;
      continue;
    }
    size_t before = output_.size();
    read_available();
    if (output_.size() > before) got = true;
    if (quiet.count() == 0 && got) break;
  }
}

bool PtyProcess::wait_until(const std::function<bool()>& pred, milliseconds timeout) {
  auto end = Clock::now() + timeout;
  for (;;) {
    if (pred()) return true;
    auto now = Clock::now();
    // Tested once more because the last pump may have brought the output it was waiting for. After
    // eof_ the screen cannot change, so waiting on is pointless.
    if (now >= end || eof_) return pred();
    // Without a quiet time, pump returns at the first output, so the condition is tested again as
    // the screen builds up.
    pump(std::chrono::duration_cast<milliseconds>(end - now));
  }
}

bool PtyProcess::wait_for_text(std::string_view text, milliseconds timeout) {
  return wait_until([&] { return screen_contains(text); }, timeout);
}

void PtyProcess::settle(milliseconds quiet, milliseconds max) {
  auto end = Clock::now() + max;
  while (!eof_ && Clock::now() < end) {
    size_t before = output_.size();
    // Returns early when output arrives, so an unchanged size means that a whole quiet period
    // passed in silence. The limit is checked only between pumps and can be overrun by about one
    // quiet period.
    pump(quiet);
    if (output_.size() == before) return;
  }
}

Cell PtyProcess::cell(int row, int col) const {
  Cell c;
  VTermScreenCell vc;
  VTermPos pos{row - 1, col - 1};
  // A position outside the screen gives a default Cell with an empty utf8.
  if (!vterm_screen_get_cell(screen_, pos, &vc)) return c;
  c.ch = vc.chars[0] ? char32_t(vc.chars[0]) : U' ';
  c.utf8 = utf8_encode(c.ch);
  std::optional<uint8_t> b = unicode_to_cp437(c.ch);
  c.cp437 = b ? *b : -1;
  c.fg = colour_index(screen_, vc.fg, true, c.fg_rgb);
  c.bg = colour_index(screen_, vc.bg, false, c.bg_rgb);
  c.fg_exact = VTERM_COLOR_IS_RGB(&vc.fg);
  // The default flag is separate from the colour's type, so the test against -1 keeps a default
  // colour from being reported by an index.
  if (VTERM_COLOR_IS_INDEXED(&vc.fg) && c.fg != -1) c.fg_index = vc.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&vc.bg) && c.bg != -1) c.bg_index = vc.bg.indexed.idx;
  c.bold = vc.attrs.bold;
  c.blink = vc.attrs.blink;
  c.reverse = vc.attrs.reverse;
  c.underline = vc.attrs.underline != 0;
  return c;
}

std::string PtyProcess::row_text(int row) const {
  std::string s;
  int last = 0;
  std::vector<std::string> cells;
  for (int col = 1; col <= cols_; ++col) {
    Cell c = cell(row, col);
    cells.push_back(c.utf8);
    if (c.ch != U' ') last = col;
  }
  // Trimmed by cells, not bytes, because one cell may take several bytes of UTF-8.
  for (int i = 0; i < last; ++i)
    s += cells[size_t(i)];
  return s;
}

// Each row is searched by itself, so text that wraps is not found. Trailing blanks are already
// cut, so a search text ending in spaces fails at the end of a row.
bool PtyProcess::screen_contains(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r)
    if (row_text(r).find(text) != std::string::npos) return true;
  return false;
}

std::string PtyProcess::screen_dump() const {
  std::string s = "---- screen " + std::to_string(cols_) + "x" + std::to_string(rows_) + " ----\n";
  for (int r = 1; r <= rows_; ++r) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", r);
    s += num + row_text(r) + "\n";
  }
  return s;
}

std::pair<int, int> PtyProcess::cursor_position() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

void PtyProcess::kill(int sig) {
  if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

void PtyProcess::resize(int rows, int cols) {
  // The members, the emulator and the pty must agree on the size: the row and column loops use the
  // members to ask the emulator for cells.
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  struct winsize ws {};
  ws.ws_row = (unsigned short)rows;
  ws.ws_col = (unsigned short)cols;
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

// Keeps reading while it waits, since a program blocked on a full pty would never get to its exit.
// A status already collected is returned at once by later calls.
std::optional<int> PtyProcess::wait_exit(milliseconds timeout) {
  auto end = Clock::now() + timeout;
  while (!status_) {
    int st;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // A child can be waited for only once, so the result is kept for later calls, kill and the
      // destructor.
      status_ = st;
      break;
    }
    auto now = Clock::now();
    if (now >= end) return std::nullopt;
    if (eof_) {
      // At eof_ pump returns immediately, so this pause is what keeps the loop from spinning.
      struct timespec ts = {0, 5'000'000};
      nanosleep(&ts, nullptr);  // output is over; only the exit status is still to come
    } else {
      // Short slices, so that an exit is noticed even when the program writes nothing.
      pump(std::min(milliseconds(50), std::chrono::duration_cast<milliseconds>(end - now)));
    }
  }
  // What the program wrote last is still in the pty.
  if (!eof_) read_available();
  return status_;
}

PlainRun run_without_terminal(const std::string& path, const std::vector<std::string>& args) {
  PlainRun result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  std::vector<std::string> argv_s{path};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_s)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv("TERM", "xterm-256color", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent's copy of the write end has to go, or the read loop would never see the end of the
  // output.
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) result.output.append(buf, size_t(n));
  close(fds[0]);
  // Waits only after the output is drained; a program that writes more than the pipe holds would
  // otherwise block, with both sides waiting.
  waitpid(pid, &result.status, 0);
  return result;
}

PlainRun run_shell(const std::string& command) {
  PlainRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  // pclose waits for the shell and gives its wait status, not the bare exit code.
  run.status = ::pclose(pipe);
  return run;
}

}  // namespace brackivo::e2e
