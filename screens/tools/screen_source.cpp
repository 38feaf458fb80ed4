#include "screen_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cp437.h"

namespace brackivo::qsl {

namespace {

constexpr const char* kColourNames[16] = {
    "black",     "blue",          "green",     "cyan",        "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue",  "light green", "light cyan",
    "light red", "light magenta", "yellow",    "bright white"};

// Letters for the colour grid of a written source, the most used attribute first.
constexpr const char* kLetters =
    ".abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "+-*/=%&@!?$^~:;,<>()[]{}|_'\"`\\";

std::string describe_attr(int attr) {
  std::string s = kColourNames[attr & 15];
  s += " on ";
  s += kColourNames[(attr >> 4) & 7];
  if (attr & 0x80) s += ", blinking";
  return s;
}

// Splits UTF-8 text into code points; false on a malformed sequence.
bool decode_utf8(const std::string& s, std::vector<char32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return false;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = s[i + k];
      if ((d >> 6) != 2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

bool parse_int(const std::string& word, long& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 0);
  return end && *end == 0;
}

}  // namespace

// The screen's own glyphs, but byte 0 is shown as the "null" symbol rather than a blank so
// that a dump packs back to the same bytes.
char32_t glyph_of(uint8_t byte) {
  return byte == 0 ? U'\u2400' : cp437_to_unicode(byte);
}

int byte_of(char32_t glyph) {
  static const std::map<char32_t, int> table = [] {
    std::map<char32_t, int> t;
    for (int b = 255; b >= 0; --b)
      t[glyph_of(uint8_t(b))] = b;
    t[U'\u00A0'] = 255;
    return t;
  }();
  auto it = table.find(glyph);
  return it == table.end() ? -1 : it->second;
}

bool parse_source(const std::string& text, Screen& screen, std::string& error) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  auto fail = [&](size_t index, const std::string& why) {
    error = "line " + std::to_string(index + 1) + ": " + why;
    return false;
  };

  screen = Screen{};
  long rows = -1, effect = -1, display = 0;
  bool have_display = false, have_area = false;
  std::map<char, int> colours;
  char first_colour = 0;
  std::vector<std::string> picture, grid;
  bool have_picture = false, have_grid = false;
  size_t picture_line = 0, grid_line = 0;  // the keyword lines of the two blocks

  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    if (key == "screen") {
      if (!(words >> screen.name) || screen.name.size() > 8)
        return fail(i, "a name of 1 to 8 characters");
      for (char& c : screen.name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    } else if (key == "rows" || key == "effect" || key == "display") {
      std::string w;
      long v;
      if (!(words >> w) || !parse_int(w, v)) return fail(i, key + " needs a number");
      if (key == "rows") {
        if (v != 25 && v != 43 && v != 50) return fail(i, "rows is 25, 43 or 50");
        rows = v;
      } else if (key == "effect") {
        if (v < 0 || v > 255) return fail(i, "effect is 0 to 255");
        effect = v;
      } else {
        if (v < -32768 || v > 32767) return fail(i, "display is a 16-bit word");
        display = v;
        have_display = true;
      }
    } else if (key == "area") {
      long t, l, b, r;
      std::string a[4];
      if (!(words >> a[0] >> a[1] >> a[2] >> a[3]) || !parse_int(a[0], t) || !parse_int(a[1], l) ||
          !parse_int(a[2], b) || !parse_int(a[3], r))
        return fail(i, "area top left bottom right");
      if (t < 1 || l < 1 || b > 50 || r > 80 || t > b || l > r)
        return fail(i, "the area lies inside rows 1-50, columns 1-80, top-left first");
      screen.top = int(t), screen.left = int(l), screen.bottom = int(b), screen.right = int(r);
      have_area = true;
    } else if (key == "colour") {
      std::string letter, w;
      long v;
      if (!(words >> letter >> w) || letter.size() != 1 || letter[0] == ' ' || !parse_int(w, v) ||
          v < 0 || v > 255)
        return fail(i, "colour <letter> <attribute 0-255> [description]");
      if (colours.count(letter[0])) return fail(i, "colour letter declared twice");
      colours[letter[0]] = int(v);
      if (!first_colour) first_colour = letter[0];
    } else if (key == "picture" || key == "colours") {
      if (!have_area) return fail(i, key + " comes after area");
      auto& block = key == "picture" ? picture : grid;
      (key == "picture" ? have_picture : have_grid) = true;
      (key == "picture" ? picture_line : grid_line) = i;
      size_t n = size_t(screen.height());
      if (i + n + 1 >= lines.size())
        return fail(i, key + " needs " + std::to_string(n) + " lines and end");
      for (size_t k = 1; k <= n; ++k)
        block.push_back(lines[i + k]);
      std::string end = lines[i + n + 1];
      while (!end.empty() && end.back() == ' ')
        end.pop_back();
      if (end != "end")
        return fail(i + n + 1, "expected end after " + std::to_string(n) + " lines");
      i += n + 1;
    } else {
      return fail(i, "unknown keyword " + key);
    }
  }
  if (screen.name.empty()) return fail(lines.size(), "no screen name");
  if (!have_area || !have_picture || !have_grid)
    return fail(lines.size(), "area, picture and colours are needed");
  if (!colours.size()) return fail(lines.size(), "no colour declared");
  if (have_display) {
    screen.display_word = int16_t(display);
  } else {
    if (rows < 0 || effect < 0)
      return fail(lines.size(), "rows and effect (or display) are needed");
    screen.display_word = int16_t(rows * 256 + effect);
  }

  const int w = screen.width(), h = screen.height();
  screen.cells.assign(size_t(w * h), 0);
  for (int r = 0; r < h; ++r) {
    std::vector<char32_t> glyphs;
    if (!decode_utf8(picture[r], glyphs))
      return fail(picture_line + 1 + r, "the picture row is not UTF-8");
    if (int(glyphs.size()) > w)
      return fail(picture_line + 1 + r, "the picture row is wider than the area (" +
                                            std::to_string(glyphs.size()) + " > " +
                                            std::to_string(w) + ")");
    if (int(grid[r].size()) > w)
      return fail(grid_line + 1 + r, "the colours row is wider than the area");
    for (int c = 0; c < w; ++c) {
      int ch = ' ';
      if (c < int(glyphs.size())) {
        ch = byte_of(glyphs[c]);
        if (ch < 0)
          return fail(picture_line + 1 + r,
                      "the picture row holds a character outside code page 437");
      }
      char letter = c < int(grid[r].size()) ? grid[r][c] : ' ';
      if (letter == ' ') letter = first_colour;
      auto it = colours.find(letter);
      if (it == colours.end())
        return fail(grid_line + 1 + r,
                    std::string("the colours row uses undeclared letter '") + letter + "'");
      screen.cells[size_t(r * w + c)] = uint16_t(ch | (it->second << 8));
    }
  }
  return true;
}

std::string write_source(const Screen& s) {
  std::map<int, size_t> uses;
  for (uint16_t cell : s.cells)
    ++uses[cell >> 8];
  std::vector<std::pair<size_t, int>> order;
  for (auto& [attr, n] : uses)
    order.push_back({n, attr});
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::map<int, char> letter;
  std::ostringstream out;
  out << "screen " << s.name << "\n";
  int rows = s.display_word / 256, effect = s.display_word % 256;
  if (s.display_word >= 0 && (rows == 25 || rows == 43 || rows == 50))
    out << "rows " << rows << "\neffect " << effect << "\n";
  else
    out << "display " << s.display_word << "\n";
  out << "area " << s.top << " " << s.left << " " << s.bottom << " " << s.right << "\n";
  size_t k = 0;
  for (auto& [n, attr] : order) {
    char l = kLetters[std::min(k++, std::char_traits<char>::length(kLetters) - 1)];
    letter[attr] = l;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", attr);
    out << "colour " << l << " " << hex << "  " << describe_attr(attr) << "\n";
  }
  out << "picture\n";
  for (int r = 0; r < s.height(); ++r) {
    for (int c = 0; c < s.width(); ++c)
      out << utf8_encode(glyph_of(uint8_t(s.cells[size_t(r * s.width() + c)] & 0xFF)));
    out << "\n";
  }
  out << "end\ncolours\n";
  for (int r = 0; r < s.height(); ++r) {
    for (int c = 0; c < s.width(); ++c)
      out << letter[s.cells[size_t(r * s.width() + c)] >> 8];
    out << "\n";
  }
  out << "end\n";
  return out.str();
}

bool read_whole_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

}  // namespace brackivo::qsl
