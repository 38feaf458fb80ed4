#pragma once
// Drives a real program in a pseudo-terminal, with libvterm as the terminal: starts it at
// 80x50, sends keys and SGR mouse reports, and reads the screen back cell by cell. Real time
// is used here, since a real process runs; every wait has a timeout and none is a fixed sleep.
// The timeouts are generous: a wait ends as soon as its condition holds, and a slow
// machine running the checked build must not fail a test by being slow.

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brackivo::e2e {

using std::chrono::milliseconds;

struct LaunchOptions {
  std::string path;
  std::vector<std::string> args;
  // Set in the child's environment on top of the harness's defaults (TERM=xterm-256color,
  // LC_ALL=C.UTF-8); a value of std::nullopt removes the variable.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  std::string working_dir;  // empty: the current one
  int rows = 50;
  int cols = 80;
};

struct Cell {
  char32_t ch = ' ';  // the character shown (a blank as a space)
  std::string utf8;
  int cp437 = -1;  // the code page 437 byte of the glyph, -1 if it has none
  // The colour as an ANSI number 0..15: one of the terminal's 16, or one of the PC's own 16
  // sent as a 256-colour index or as RGB; -1 the terminal's default, -2 any other colour.
  int fg = -1;
  int bg = -1;
  uint32_t fg_rgb = 0, bg_rgb = 0;   // 0xRRGGBB as the terminal shows it
  bool fg_exact = false;             // the foreground was sent as RGB
  int fg_index = -1, bg_index = -1;  // the index sent (0..255), -1 for the default or RGB
  bool bold = false, blink = false, reverse = false, underline = false;
};

class PtyProcess {
 public:
  explicit PtyProcess(const LaunchOptions& options);
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  pid_t pid() const { return pid_; }

  // ---- input ----
  void send(std::string_view bytes);
  void enter() { send("\r"); }
  void esc() { send("\x1b"); }
  void up() { send("\x1b[A"); }
  void down() { send("\x1b[B"); }
  void right() { send("\x1b[C"); }
  void left() { send("\x1b[D"); }
  void alt(char letter);
  void f_key(int n);  // F1..F12 as xterm sends them
  // libvterm's own encoding of a key (what a terminal like it sends).
  void key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  // SGR reports at 1-based cells; button 1 left, 2 middle, 3 right (terminal numbering).
  void mouse_press(int row, int col, int button = 1);
  void mouse_release(int row, int col, int button = 1);
  void mouse_drag(int row, int col, int button = 1);
  // libvterm's own mouse encoder: reports only what the program's mouse modes ask for.
  void vterm_mouse_move(int row, int col);
  void vterm_mouse_button(int button, bool pressed);

  // ---- output ----
  // Reads what the program wrote for up to `max` (returns earlier once it has read
  // something and the program has been quiet for `quiet`).
  void pump(milliseconds max, milliseconds quiet = milliseconds(0));
  // Reads output until pred() holds or the timeout passes; true when it held.
  bool wait_until(const std::function<bool()>& pred, milliseconds timeout = milliseconds(15000));
  bool wait_for_text(std::string_view text, milliseconds timeout = milliseconds(15000));
  // Reads until the program has written nothing for `quiet`, or `max` passed.
  void settle(milliseconds quiet = milliseconds(100), milliseconds max = milliseconds(3000));

  bool screen_contains(std::string_view text) const;
  // 1-based row and column.
  Cell cell(int row, int col) const;
  std::string row_text(int row) const;  // UTF-8, trailing blanks removed
  std::string screen_dump() const;      // every row, for failure messages
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Reads the program's output no faster than this (0: as fast as it comes), as a terminal
  // at the end of a slow link takes it.
  void set_read_rate(size_t bytes_per_second);

  // Every byte the program wrote so far.
  const std::string& output() const { return output_; }
  // Terminal state the program set through escape sequences.
  bool alt_screen() const { return alt_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool cursor_blink() const { return cursor_blink_; }
  std::pair<int, int> cursor_position() const;    // 1-based row and column
  int mouse_mode() const { return mouse_mode_; }  // VTERM_PROP_MOUSE_*
  int bells() const { return bells_; }

  // ---- process ----
  void kill(int sig);
  // Resizes the terminal; the kernel tells the program with SIGWINCH.
  void resize(int rows, int cols);
  // The wait status once the program has ended (its output read to the end), or nothing
  // when it still runs after the timeout.
  std::optional<int> wait_exit(milliseconds timeout = milliseconds(15000));
  bool running() const { return !status_.has_value(); }

 private:
  void read_available();
  static int on_output_prop(VTermProp prop, VTermValue* val, void* user);
  static int on_bell(void* user);
  static void on_vterm_output(const char* s, size_t len, void* user);

  pid_t pid_ = -1;
  int master_ = -1;
  bool eof_ = false;
  std::optional<int> status_;
  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  bool alt_screen_ = false;
  bool cursor_visible_ = true;
  bool cursor_blink_ = false;
  int mouse_mode_ = 0;
  int bells_ = 0;
  int mouse_row_ = 0, mouse_col_ = 0;
  size_t read_rate_ = 0;
  std::chrono::steady_clock::time_point rate_start_;
  size_t rate_read_ = 0;
};

// The ANSI number (0..15) of the PC colour within a few steps of the colour, -2 for none.
int pc_colour_near(uint32_t rgb);
// 0xRRGGBB of index 16..255 of the 256-colour table as xterm, tmux and most terminals have it.
uint32_t standard_256_colour_rgb(int index);
// The PC's RGB of the colour a terminal calls ANSI number `ansi`.
uint32_t pc_colour_rgb_of_ansi(int ansi);

// Runs a program with standard output and error going to a pipe instead of a terminal;
// returns its wait status and what it wrote.
struct PlainRun {
  int status = -1;
  std::string output;
};
PlainRun run_without_terminal(const std::string& path, const std::vector<std::string>& args);
// Runs a shell command line (through /bin/sh) and returns its wait status and its standard
// output; -1 and nothing where the shell cannot be started.
PlainRun run_shell(const std::string& command);

}  // namespace brackivo::e2e
