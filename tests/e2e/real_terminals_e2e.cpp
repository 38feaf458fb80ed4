// The program in real terminals, not only in the emulator library: GNU screen and a real
// xterm under Xvfb show, cell by cell, what the program shows in the pseudo-terminal harness
// (characters, colours and attributes), on the main menu, a bracket screen and the pop-up
// list. Each is skipped, saying so, where its packages are not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "e2e/dialog_tour.h"
#include "e2e/pty_harness.h"
#include "platform/cp437.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

using Screen = std::vector<std::vector<Cell>>;  // rows of cells

Screen screen_of(const PtyProcess& p) {
  Screen s(size_t(p.rows()));
  for (int r = 1; r <= p.rows(); ++r)
    for (int c = 1; c <= p.cols(); ++c)
      s[size_t(r - 1)].push_back(p.cell(r, c));
  return s;
}

// Where two screens differ, the first few, "" when they agree. A terminal that prints
// bright colours as bold of the plain colour (xterm's print) is compared that way.
std::string differences(const Screen& want, const Screen& got, bool bright_as_bold,
                        bool attributes = true) {
  std::ostringstream out;
  int n = 0;
  for (size_t r = 0; r < want.size() && r < got.size(); ++r)
    for (size_t c = 0; c < want[r].size() && c < got[r].size(); ++c) {
      const Cell &a = want[r][c], &b = got[r][c];
      bool same = a.ch == b.ch;
      if (!attributes) {
        if (!same && ++n <= 8)
          out << "row " << r + 1 << " col " << c + 1 << ": want '" << a.utf8 << "', got '" << b.utf8
              << "'\n";
        continue;
      }
      same = same && a.bg == b.bg && a.reverse == b.reverse && a.blink == b.blink &&
             a.underline == b.underline;
      // Bold on a blank shows nothing: terminals differ in what they report for it.
      const bool blank = a.ch == U' ' && b.ch == U' ';
      if (bright_as_bold)
        same = same && (a.fg & 7) == (b.fg & 7) &&
               (blank || (a.bold || a.fg >= 8) == (b.bold || b.fg >= 8));
      else
        same = same && a.fg == b.fg && (blank || a.bold == b.bold);
      if (same) continue;
      if (++n <= 8)
        out << "row " << r + 1 << " col " << c + 1 << ": want '" << a.utf8 << "' fg " << a.fg
            << " bg " << a.bg << (a.bold ? " bold" : "") << (a.reverse ? " reverse" : "")
            << ", got '" << b.utf8 << "' fg " << b.fg << " bg " << b.bg << (b.bold ? " bold" : "")
            << (b.reverse ? " reverse" : "") << "\n";
    }
  if (want.size() != got.size()) out << want.size() << " rows against " << got.size() << "\n";
  if (n > 8) out << "... " << n << " cells in all\n";
  return out.str();
}

fs::path pool_for(const std::string& name) {
  return stocked_pool("real-" + name);
}

// The three screens, reached the same way in any terminal driven through a PtyProcess. In
// monochrome the lit box is not told by its colour: each key then waits for the screen to
// rest instead.
struct Stage {
  const char* name;
  std::function<bool(PtyProcess&, bool colour)> reach;  // from the one before
};
bool rested(PtyProcess& p, const char* caption) {
  if (!p.wait_for_text(caption, milliseconds(15000))) return false;
  p.settle(milliseconds(400), milliseconds(8000));
  return true;
}
std::vector<Stage> stages() {
  return {
      {"main menu",
       [](PtyProcess& p, bool colour) {
         p.up();  // ends the title's pause
         if (!colour) {
           if (!rested(p, kMainMenuCaption)) return false;
           p.down();
           p.settle(milliseconds(400));
           return true;
         }
         if (!walk_to(p, kMainMenuCaption, kMainMenuBoxes, 2, milliseconds(15000))) return false;
         p.settle(milliseconds(300));
         return true;
       }},
      {"bracket screen",
       [](PtyProcess& p, bool colour) {
         p.enter();
         if (!colour) {
           if (!rested(p, kUpdateMenuCaption)) return false;
           p.enter();
           if (!rested(p, kChooserCaption)) return false;
         } else if (!choose(p, kUpdateMenuCaption, kUpdateMenuBoxes, 1) ||
                    !walk_to(p, kChooserCaption, kChooserBoxes, 1)) {
           return false;
         }
         p.enter();
         if (!p.wait_until([&] { return !p.screen_contains(kChooserCaption); })) return false;
         p.settle(milliseconds(400));
         return true;
       }},
      {"pop-up list",
       [](PtyProcess& p, bool) {
         p.enter();
         p.settle(milliseconds(400));
         return true;
       }},
  };
}

TEST(RealTerminals, GnuScreenShowsWhatTheProgramShows) {
  if (!fs::exists("/usr/bin/screen"))
    GTEST_SKIP() << "GNU screen is not installed (tools/install-deps.sh installs the package "
                    "screen); not checked in it";
  const fs::path pool = pool_for("screen");
  const fs::path socket_dir = pool / "screen-sockets";
  fs::create_directories(socket_dir);
  fs::permissions(socket_dir, fs::perms::owner_all);
  put_file(pool / "screenrc", "startup_message off\nterm screen-256color\n");

  // Each copy in a pool folder of its own: a pool has one writing copy.
  PtyProcess direct(in_pool(pool_for("screen-direct")));
  LaunchOptions through = in_pool(pool);
  through.path = "/usr/bin/screen";
  const std::string session = "brackivo-test-" + std::to_string(getpid());
  through.args = {"-U", "-c", (pool / "screenrc").string(), "-S", session, BRACKIVO_BINARY};
  through.env.push_back({"SCREENDIR", socket_dir.string()});
  // The session outlives its client: it is ended by name however the test ends.
  struct SessionEnd {
    std::string command;
    void now() {
      if (!command.empty()) {
        EXPECT_EQ(std::system(command.c_str()), 0);
      }
      command.clear();
    }
    ~SessionEnd() { now(); }
  } session_end{"SCREENDIR='" + socket_dir.string() + "' /usr/bin/screen -S " + session +
                " -X quit"};
  PtyProcess in_screen(through);
  for (const Stage& stage : stages()) {
    ASSERT_TRUE(stage.reach(direct, true)) << stage.name << "\n" << direct.screen_dump();
    ASSERT_TRUE(stage.reach(in_screen, true)) << stage.name << " in screen\n"
                                              << in_screen.screen_dump();
    EXPECT_EQ(differences(screen_of(direct), screen_of(in_screen), false), "")
        << stage.name << "\n"
        << in_screen.screen_dump();
  }
  session_end.now();
  in_screen.wait_exit(milliseconds(5000));
  direct.kill(SIGTERM);
}

// ---- a real xterm under Xvfb ----

// One X server for the tests of this file, on a display number it picks itself.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
            "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n')));
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

std::string command_output(const std::string& command) {
  return e2e::run_shell(command).output;
}

char32_t utf8_decode(const std::string& s) {
  if (s.empty()) return 0;
  unsigned char b = static_cast<unsigned char>(s[0]);
  if (s.size() == 1) return b;
  char32_t cp = b & (0xFF >> (s.size() + 1));
  for (size_t k = 1; k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  return cp;
}

// The VT100 line-drawing set as Unicode, as a terminal shows it.
std::string line_drawing(char letter) {
  static const std::pair<char, const char*> kSet[] = {
      {'j', "\u2518"}, {'k', "\u2510"}, {'l', "\u250c"}, {'m', "\u2514"}, {'n', "\u253c"},
      {'q', "\u2500"}, {'t', "\u251c"}, {'u', "\u2524"}, {'v', "\u2534"}, {'w', "\u252c"},
      {'x', "\u2502"}, {'a', "\u2592"}, {'`', "\u25c6"}, {'f', "\u00b0"}, {'g', "\u00b1"},
      {'~', "\u00b7"}, {'y', "\u2264"}, {'z', "\u2265"}, {'{', "\u03c0"}, {'|', "\u2260"},
      {'}', "\u00a3"}, {',', "\u2190"}, {'+', "\u2192"}, {'.', "\u2193"}, {'-', "\u2191"},
      {'h', "\u2591"}, {'0', "\u2588"}, {'o', "\u23ba"}, {'p', "\u23bb"}, {'r', "\u23bc"},
      {'s', "\u23bd"}};
  for (const auto& [l, u] : kSet)
    if (l == letter) return u;
  return std::string(1, letter);
}

// Cells from xterm's print of the screen with its attributes: each line "ESC # 5", then
// each cell as an SGR sequence and its character; line drawing between SO and SI.
Screen parse_print(const std::string& text) {
  Screen screen;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Cell> row;
    Cell look;
    bool shifted = false;
    size_t i = line.rfind("\x1b#5", 0) == 0 ? 3 : 0;
    while (i < line.size()) {
      if (line[i] == '\x0e' || line[i] == '\x0f') {
        shifted = line[i] == '\x0e';
        ++i;
        continue;
      }
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        size_t end = line.find('m', i);
        if (end == std::string::npos) break;
        std::string params = line.substr(i + 2, end - i - 2);
        std::stringstream ps(params);
        for (std::string item; std::getline(ps, item, ';');) {
          int v = item.empty() ? 0 : std::stoi(item);
          if ((v == 38 || v == 48) && item.find(':') != std::string::npos) {
            // A colour of the 256-colour table (38:5:N) or RGB (38:2::R:G:B), as the PC
            // colour it stands for.
            std::vector<int> sub;
            std::stringstream ss(item);
            for (std::string part; std::getline(ss, part, ':');)
              sub.push_back(part.empty() ? 0 : std::stoi(part));
            uint32_t rgb = 0;
            if (sub.size() >= 3 && sub[1] == 5)
              rgb = sub[2] < 16 ? pc_colour_rgb_of_ansi(sub[2]) : standard_256_colour_rgb(sub[2]);
            else if (sub.size() >= 5 && sub[1] == 2)
              rgb = uint32_t(sub[sub.size() - 3]) << 16 | uint32_t(sub[sub.size() - 2]) << 8 |
                    uint32_t(sub[sub.size() - 1]);
            (v == 38 ? look.fg : look.bg) = pc_colour_near(rgb);
            (v == 38 ? look.fg_rgb : look.bg_rgb) = rgb;
            continue;
          }
          if (v == 0)
            look = Cell();
          else if (v == 1)
            look.bold = true;
          else if (v == 4)
            look.underline = true;
          else if (v == 5)
            look.blink = true;
          else if (v == 7)
            look.reverse = true;
          else if (v >= 30 && v <= 37)
            look.fg = v - 30;
          else if (v >= 40 && v <= 47)
            look.bg = v - 40;
          else if (v >= 90 && v <= 97)
            look.fg = v - 90 + 8;
          else if (v >= 100 && v <= 107)
            look.bg = v - 100 + 8;
        }
        i = end + 1;
        continue;
      }
      // One UTF-8 character.
      size_t len = 1;
      unsigned char b = static_cast<unsigned char>(line[i]);
      if (b >= 0xF0)
        len = 4;
      else if (b >= 0xE0)
        len = 3;
      else if (b >= 0xC0)
        len = 2;
      Cell cell = look;
      cell.utf8 = shifted && len == 1 ? line_drawing(line[i]) : line.substr(i, len);
      cell.ch = utf8_decode(cell.utf8);
      row.push_back(cell);
      i += len;
    }
    screen.push_back(row);
  }
  return screen;
}

std::string dump(const Screen& s) {
  std::string out;
  for (const auto& row : s) {
    for (const Cell& c : row)
      out += c.utf8;
    out += "\n";
  }
  return out;
}

// The program in an xterm of 80x50: keys typed into its terminal, its screen printed.
class Xterm {
 public:
  Xterm(const XServer& x, const fs::path& pool, const std::string& name,
        const std::vector<std::pair<std::string, std::string>>& env)
      : dir_(pool / ("xterm-" + name)), display_(x.display()) {
    fs::create_directories(dir_);
    const fs::path printer = dir_ / "print.sh";
    put_file(printer, "#!/bin/sh\ncat >> '" + (dir_ / "print.txt").string() + "'\n");
    fs::permissions(printer, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string run = "tty > '" + (dir_ / "tty").string() + "'; cd '" + pool.string() +
                            "' && exec '" BRACKIVO_BINARY "'";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", x.display().c_str(), 1);
      setenv("BRACKIVO_PRINTER", "/dev/null", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("NO_COLOR");
      for (const auto& [k, v] : env)
        setenv(k.c_str(), v.c_str(), 1);
      int log = open((dir_ / "xterm.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(log, 1);
      dup2(log, 2);
      const std::string print_command = "XTerm*printerCommand: " + printer.string();
      execl("/usr/bin/xterm", "xterm", "-tn", "xterm-256color", "-geometry", "80x50+0+0", "-xrm",
            print_command.c_str(), "-xrm", "XTerm*printAttributes: 2", "-xrm",
            "XTerm*printerAutoClose: true", "-xrm", "XTerm*printerExtent: false", "-e", "/bin/sh",
            "-c", run.c_str(), (char*)nullptr);
      _exit(127);
    }
    // A loaded machine (a parallel test run, a checked build) can take long to start an
    // xterm; it is not the program's speed that is measured here.
    for (auto end = Clock::now() + milliseconds(60000); Clock::now() < end;) {
      std::string tty = file_bytes(dir_ / "tty");
      if (!tty.empty() && tty.back() == '\n') {
        tty.pop_back();
        tty_ = open(tty.c_str(), O_RDWR | O_NOCTTY);
        break;
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  ~Xterm() {
    if (tty_ >= 0) close(tty_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return tty_ >= 0; }
  // What xterm said, for a failure's message.
  std::string log() const { return file_bytes(dir_ / "xterm.log"); }

  // Typed into the terminal through the X server, as the keyboard would (xdotool sends the
  // keys through the XTEST extension, which needs no rights over the terminal), once the
  // xterm's window has the input focus. The keys are the bytes of arrows and Enter.
  bool type(std::string_view keys) {
    const std::string x = "DISPLAY='" + display_ + "' ";
    if (window_.empty()) {
      window_ = command_output(x + "timeout 30 xdotool search --sync --pid " +
                               std::to_string(pid_) + " | head -n 1");
      while (!window_.empty() && window_.back() == '\n')
        window_.pop_back();
      if (window_.empty() ||
          std::system((x + "xdotool windowfocus --sync " + window_).c_str()) != 0)
        return false;
    }
    std::string names;
    for (size_t i = 0; i < keys.size();) {
      if (keys.substr(i, 3) == "\x1b[A") {
        names += " Up";
        i += 3;
      } else if (keys.substr(i, 3) == "\x1b[B") {
        names += " Down";
        i += 3;
      } else if (keys[i] == '\r') {
        names += " Return";
        ++i;
      } else {
        return false;
      }
    }
    return std::system((x + "xdotool key --delay 20" + names).c_str()) == 0;
  }
  // The screen as xterm shows it, through its print function.
  Screen print() {
    const fs::path file = dir_ / "print.txt";
    const size_t before = fs::exists(file) ? fs::file_size(file) : 0;
    const char kPrintScreen[] = "\x1b[i";
    if (write(tty_, kPrintScreen, 3) != 3) return {};
    for (auto end = Clock::now() + milliseconds(5000); Clock::now() < end;) {
      std::string all = file_bytes(file);
      if (all.size() > before) {
        std::string part = all.substr(before);
        if (std::count(part.begin(), part.end(), '\n') >= 50) return parse_print(part);
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
    return {};
  }
  // Prints until the screen shows the text and two prints in a row agree.
  bool rested(const std::string& text, milliseconds timeout = milliseconds(15000)) {
    Screen last;
    for (auto end = Clock::now() + timeout; Clock::now() < end;) {
      Screen now = print();
      if (dump(now).find(text) != std::string::npos && differences(now, last, false).empty() &&
          now.size() == last.size())
        return true;
      last = now;
      std::this_thread::sleep_for(milliseconds(150));
    }
    return false;
  }
  // Prints until two prints in a row agree with `want`; the last print.
  Screen until_showing(const Screen& want, milliseconds timeout, bool attributes) {
    Screen last;
    for (auto end = Clock::now() + timeout; Clock::now() < end;) {
      last = print();
      if (differences(want, last, true, attributes).empty()) return last;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return last;
  }

 private:
  fs::path dir_;
  std::string display_;
  std::string window_;
  pid_t pid_ = -1;
  int tty_ = -1;
};

// The same three screens in an xterm, for one setting: the program's screen in the harness
// with the same setting is what the xterm must show.
void check_in_xterm(const XServer& x, const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& env, bool colour) {
  // In monochrome libvterm and xterm disagree on the attributes of some cells (xterm shows
  // bold reverse where libvterm reports none), so there the characters are compared, and
  // the attributes are left to the highlight tests of the cell looks.
  SCOPED_TRACE(name);
  const fs::path pool = pool_for("xterm-" + name);
  LaunchOptions o = in_pool(pool_for("xterm-direct-" + name));
  for (const auto& [k, v] : env)
    o.env.push_back({k, v});
  PtyProcess direct(o);
  Xterm xterm(x, pool, name, env);
  ASSERT_TRUE(xterm.started()) << "the xterm did not start on " << x.display() << ":\n"
                               << xterm.log();
  // The keys each stage sends, each typed into the xterm once it shows the screen that
  // takes it (a menu drops keys typed while it draws).
  struct Key {
    const char* wait_for;  // nullptr: at once
    const char* bytes;
  };
  const std::vector<Key> keys[] = {
      {{nullptr, "\x1b[A"}, {kMainMenuCaption, "\x1b[B"}},
      {{nullptr, "\r"}, {kUpdateMenuCaption, "\r"}, {kChooserCaption, "\r"}},
      {{nullptr, "\r"}},
  };
  std::vector<Stage> all = stages();
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_TRUE(all[i].reach(direct, colour)) << all[i].name << "\n" << direct.screen_dump();
    const Screen want = screen_of(direct);
    for (const Key& k : keys[i]) {
      if (k.wait_for) {
        ASSERT_TRUE(xterm.rested(k.wait_for)) << all[i].name << ": " << k.wait_for;
      }
      ASSERT_TRUE(xterm.type(k.bytes)) << all[i].name << ": the keys did not reach the xterm";
    }
    const Screen got = xterm.until_showing(want, milliseconds(15000), colour);
    EXPECT_EQ(differences(want, got, true, colour), "") << all[i].name << "\n" << dump(got);
    if (colour && all[i].name == std::string("bracket screen")) {
      // The PC's brown (SOUTH's places) as the 256-colour table's nearest.
      bool brown = false;
      for (const auto& row : got)
        for (const Cell& c : row)
          brown = brown || c.bg_rgb == standard_256_colour_rgb(130);
      EXPECT_TRUE(brown) << "no brown in the xterm\n" << dump(got);
    }
  }
  direct.kill(SIGTERM);
}

TEST(RealTerminals, XtermShowsWhatTheProgramShowsInEachSetting) {
  if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xterm") ||
      !fs::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "xvfb, xterm and xdotool are not all installed (tools/install-deps.sh test "
                    "installs them); not checked in a real xterm";
  XServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  check_in_xterm(x, "default", {}, true);
  check_in_xterm(x, "no-colour", {{"NO_COLOR", "1"}}, false);
  check_in_xterm(x, "not-utf8", {{"LC_ALL", "C"}, {"LANG", "C"}}, true);
}

}  // namespace
}  // namespace brackivo::e2e
