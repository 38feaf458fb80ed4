#pragma once
// The screen-library file and its packed screens, for the host tools that build and show
// NCAA.QSL: the readable screen sources, the packed image, the library file, and the
// code page 437 glyphs the sources are written in.

#include <cstdint>
#include <string>
#include <vector>

namespace qsl {

// One screen: where its image lies on the 80-column screen and its cells (character byte,
// attribute byte, as in video memory), row by row.
struct Screen {
  std::string name;          // up to 8 characters, upper case
  int16_t display_word = 0;  // rows * 256 + effect
  int top = 1, left = 1, bottom = 1, right = 1;
  std::vector<uint16_t> cells;

  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  uint16_t& at(int row, int col) { return cells[(row - top) * width() + (col - left)]; }
  uint16_t at(int row, int col) const { return cells[(row - top) * width() + (col - left)]; }
};

constexpr int kFormatTag = 26;

// Code page 437 glyphs: the Unicode character shown for a byte, and the byte for a Unicode
// character (-1 when it has none).
char32_t glyph_of(uint8_t byte);
int byte_of(char32_t glyph);
std::string utf8(char32_t glyph);

// Parses a screen source (see screens/README.md). On a fault returns false and sets error
// to a message naming the line.
bool parse_source(const std::string& text, Screen& screen, std::string& error);
// Writes a screen as a source that parse_source reads back to the same screen.
std::string write_source(const Screen& screen);

// The packed form of a screen's image: top, left, bottom, right bytes, then the cells with
// runs of equal cells coded as a marker word (character 7, count - 1) and the cell.
std::vector<uint8_t> pack_image(const Screen& screen);
// Decodes a packed image; false when its rectangle is outside the 80x50 screen or reversed,
// or its cells run short or overflow the rectangle.
bool unpack_image(const std::vector<uint8_t>& packed, Screen& screen, std::string& error);

// The library file: a 7-byte prefix, the header slot (count, format tag), one 14-byte
// directory entry per screen, then the images. Fails when the file would outgrow the
// 16-bit word positions of its directory.
bool write_library(const std::vector<Screen>& screens, std::string& bytes, std::string& error);
// Reads every screen of a library, checking every position against the file.
bool read_library(const std::string& bytes, std::vector<Screen>& screens, std::string& error);

}  // namespace qsl
