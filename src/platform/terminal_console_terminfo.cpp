// Everything read from the terminal's terminfo description. Kept apart because term.h
// defines hundreds of short macro names.
#include "platform/terminal_console_terminfo.h"

#include <unistd.h>

#include <charconv>
#include <cstring>

#include "platform/terminal_console_palette.h"
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace brackivo {

namespace {

std::string capability_string(const char* s) {
  return s ? std::string(s) : std::string();
}

bool flag(const char* name) {
  return tigetflag(name) > 0;
}

// The colour capabilities nearly every 256-colour description has, each beside the three
// prefixes it puts before a colour below 8, one below 16 (less 8) and any other.
struct KnownColourCapability {
  const char* capability;
  const char* prefixes[3];
};
constexpr KnownColourCapability kKnownColourCapabilities[] = {
    {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
     {"\033[3", "\033[9", "\033[38;5;"}},
    {"\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
     {"\033[4", "\033[10", "\033[48;5;"}},
};

}  // namespace

std::string colour_sequence(const std::string& cap, int n) {
  if (cap.empty()) return "";
  if (n >= 0) {
    // Formatted here rather than through terminfo's interpreter, which costs more than the
    // rest of reading the description.
    for (const KnownColourCapability& known : kKnownColourCapabilities) {
      if (cap != known.capability) continue;
      const int kind = n < 8 ? 0 : n < 16 ? 1 : 2;
      char digits[12];
      char* end = std::to_chars(digits, digits + sizeof digits, kind == 1 ? n - 8 : n).ptr;
      return std::string(known.prefixes[kind]) + std::string(digits, end) + "m";
    }
  }
  return capability_string(tiparm(cap.c_str(), n));
}

std::string terminfo_string(const char* name) {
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

// Colour sequences for the PC's own 16 colours, by the ANSI number that stands for each.
void set_pc_palette(TerminalCapabilities& caps, const std::string& setaf, const std::string& setab,
                    int colours, bool direct) {
  constexpr int kDirectColours = 1 << 24;
  for (int ansi = 0; ansi < 16; ++ansi) {
    const uint32_t rgb = pc_colour_rgb(pc_colour_of_ansi(ansi));
    std::string fg, bg;
    if (direct) {
      const std::string values = std::to_string(rgb >> 16) + ";" +
                                 std::to_string((rgb >> 8) & 0xFF) + ";" +
                                 std::to_string(rgb & 0xFF) + "m";
      fg = "\033[38;2;" + values;
      bg = "\033[48;2;" + values;
    } else {
      // A direct-colour description takes the colour itself as its number.
      const int n = colours >= kDirectColours ? int(rgb) : nearest_256_colour(rgb);
      fg = colour_sequence(setaf, n);
      bg = colour_sequence(setab, n);
    }
    caps.foreground[size_t(ansi)] = fg;
    if (ansi < 8) caps.background[size_t(ansi)] = bg;
  }
}

TerminalCapabilities read_terminal_capabilities(bool utf8, bool colour, bool direct_colour) {
  TerminalCapabilities caps;
  caps.utf8 = utf8;
  std::string cup = terminfo_string("cup");
  if (cup == "\033[%i%p1%d;%p2%dH") {
    // The usual cursor move, as nearly every terminal has it: formatted here, since running
    // terminfo's interpreter for every move of every frame costs more than the rest of the
    // frame.
    caps.ansi_move = true;
    caps.move = [](int row, int col) {
      char buf[24] = "\033[";
      char* end = std::to_chars(buf + 2, buf + 12, row + 1).ptr;
      *end++ = ';';
      end = std::to_chars(end, buf + 22, col + 1).ptr;
      *end++ = 'H';
      return std::string(buf, size_t(end - buf));
    };
  } else {
    caps.move = [cup](int row, int col) {
      return capability_string(tiparm(cup.c_str(), row, col));
    };
  }
  caps.clear = terminfo_string("clear");
  caps.normal = terminfo_string("sgr0");
  caps.bold = terminfo_string("bold");
  caps.dim = terminfo_string("dim");
  caps.underline = terminfo_string("smul");
  caps.reverse = terminfo_string("rev");
  caps.blink = terminfo_string("blink");
  std::string setaf = terminfo_string("setaf"), setab = terminfo_string("setab");
  int colours = tigetnum("colors");
  if (!colour || setaf.empty() || setab.empty() || colours < 8) {
    caps.rendering = Rendering::kMonochrome;
  } else {
    caps.rendering =
        colours >= 16 || direct_colour ? Rendering::kSixteenColours : Rendering::kEightColours;
    if (colours >= 256 || direct_colour) {
      set_pc_palette(caps, setaf, setab, colours, direct_colour);
    } else {
      for (int c = 0; c < (colours >= 16 ? 16 : 8); ++c)
        caps.foreground[size_t(c)] = colour_sequence(setaf, c);
      for (int c = 0; c < 8; ++c)
        caps.background[size_t(c)] = colour_sequence(setab, c);
    }
  }
  caps.enter_line_drawing = terminfo_string("smacs");
  caps.leave_line_drawing = terminfo_string("rmacs");
  caps.enable_line_drawing = terminfo_string("enacs");
  std::string acsc = terminfo_string("acsc");
  for (size_t i = 0; i + 1 < acsc.size(); i += 2)
    caps.line_drawing[size_t(uint8_t(acsc[i])) & 127] = acsc[i + 1];
  caps.hide_cursor = terminfo_string("civis");
  caps.show_cursor = terminfo_string("cnorm");
  caps.show_block_cursor = terminfo_string("cvvis");
  caps.last_cell_scrolls = flag("am") && !flag("xenl");
  caps.repeats = terminfo_string("rep") == "%p1%c\033[%p2%{1}%-%db";
  return caps;
}

std::string terminal_unusable_reason(const char* term) {
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    return error == -1 ? "the terminal description database cannot be found"
                       : std::string("the terminal type \"") + term + "\" is not known here";
  }
  if (terminfo_string("cup").empty() || flag("hc") || flag("gn"))
    return std::string("the terminal type \"") + term +
           "\" cannot place the cursor; a full-screen program needs one that can, such as "
           "xterm-256color";
  return "";
}

}  // namespace brackivo
