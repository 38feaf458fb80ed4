#pragma once
// Code page 437 as the screen shows it: every byte has a glyph, including 0x01-0x1F and
// 0x7F, so a data byte can never reach the terminal as a control code.

#include <cstdint>
#include <optional>
#include <string>

namespace brackivo {

// The Unicode form of a CP437 byte's glyph (0x00 shows as a blank).
char32_t cp437_to_unicode(uint8_t byte);

// The CP437 byte whose glyph is the code point, if there is one. ASCII maps to itself,
// control code points have no glyph form and give nothing.
std::optional<uint8_t> unicode_to_cp437(char32_t code_point);

// The UTF-8 bytes of a code point.
std::string utf8_encode(char32_t code_point);
// Every byte of code page 437 text as its glyph in UTF-8, so that no byte of a data file
// reaches a terminal or a page as a control code.
std::string cp437_to_utf8(const std::string& text);

// How a byte is shown where the terminal cannot take Unicode: a VT100 line-drawing
// character (the letter of the alternate character set, as acs_map is indexed), or else an
// ASCII look-alike. Exactly one of the two is non-zero.
struct AsciiFallback {
  char acs = 0;
  char ascii = 0;
};
AsciiFallback cp437_ascii_fallback(uint8_t byte);

}  // namespace brackivo
