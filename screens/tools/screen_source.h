#pragma once
// The readable screen sources from which the host tools build NCAA.QSL (see
// screens/README.md), over the library format the program reads, and the code page 437
// glyphs the sources are written in.

#include <cstdint>
#include <string>

#include "platform/screen_format.h"

namespace brackivo::qsl {

// Code page 437 glyphs: the Unicode character shown for a byte, and the byte for a Unicode
// character (-1 when it has none).
char32_t glyph_of(uint8_t byte);
int byte_of(char32_t glyph);

// Parses a screen source. On a fault returns false and sets error to a message naming the
// line.
bool parse_source(const std::string& text, Screen& screen, std::string& error);
// Writes a screen as a source that parse_source reads back to the same screen.
std::string write_source(const Screen& screen);

// The whole of a file, for the tools' inputs; false when it cannot be read.
bool read_whole_file(const std::string& path, std::string& bytes);

}  // namespace brackivo::qsl

namespace qsl = brackivo::qsl;
