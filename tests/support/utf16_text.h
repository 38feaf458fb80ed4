#pragma once
// Text as a spreadsheet saves it as "Unicode text": UTF-16, little-endian, with a byte order
// mark, for the import's tests and benchmark. The forms hold no characters beyond the basic
// plane, so each character is one unit.

#include <string>

#include "sheets/text_encoding.h"

namespace brackivo::testing {

inline std::string utf16le(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    auto [cp, length] = decode_utf8(utf8, i);
    i += length;
    out += char(cp & 0xFF);
    out += char((cp >> 8) & 0xFF);
  }
  return out;
}

}  // namespace brackivo::testing
