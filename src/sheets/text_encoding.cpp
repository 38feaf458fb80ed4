#include "sheets/text_encoding.h"

#include <cstdint>

#include "platform/cp437.h"

namespace brackivo {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0xA0 to 0xFF are Latin-1, the same code points as the
// bytes. The five bytes the code page leaves out stand for the control codes of their
// number, as Windows reads them; they have no place in a name or a team.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

std::string from_windows_1252(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const uint8_t b = uint8_t(c);
    if (b < 0x80)
      out += c;
    else
      out += utf8_encode(b < 0xA0 ? kWindows1252High[b - 0x80] : b);
  }
  return out;
}

// Units from `start`; a lone surrogate or a last odd byte becomes U+FFFD, which no name or
// team takes, so that the row it stands on is the one blamed.
std::string from_utf16(const std::string& bytes, size_t start, bool little_endian) {
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  auto unit = [&](size_t i) -> char32_t {
    const uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
    return little_endian ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
  };
  size_t i = start;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out += utf8_encode(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    out += utf8_encode(u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
  }
  if (i < bytes.size()) out += utf8_encode(kReplacement);
  return out;
}

// UTF-16 saved without a byte order mark still shows itself: text of Latin letters has a
// zero byte beside every letter.
int utf16_without_mark(const std::string& bytes) {
  if (bytes.size() < 4) return 0;
  if (bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0) return 1;  // LE
  if (bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0) return 2;  // BE
  return 0;
}

}  // namespace

std::pair<char32_t, size_t> decode_utf8(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return uint8_t(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF8 || length == 0 || i + length > text.size()) return {0, 0};
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {0, 0};
  return {cp, length};
}

bool valid_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = decode_utf8(text, i).second;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

DecodedText decode_text(const std::string& bytes) {
  DecodedText text;
  const bool le_mark = bytes.compare(0, 2, "\xFF\xFE") == 0;
  const bool be_mark = bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (le_mark || be_mark || utf16_without_mark(bytes)) {
    const bool little = le_mark || (!be_mark && utf16_without_mark(bytes) == 1);
    text.encoding = little ? "UTF-16LE" : "UTF-16BE";
    text.utf8 = from_utf16(bytes, le_mark || be_mark ? 2 : 0, little);
    return text;
  }
  if (bytes.find('\0') != std::string::npos) {
    text.error = "it holds zero bytes, as no text does";
    return text;
  }
  const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // A UTF-8 byte order mark is taken at its word: a bad sequence after it is blamed where
  // it stands.
  if (start == 3 || valid_utf8(bytes)) {
    text.encoding = "UTF-8";
    text.utf8 = bytes.substr(start);
  } else {
    text.encoding = "Windows-1252";
    text.utf8 = from_windows_1252(bytes);
  }
  return text;
}

}  // namespace brackivo
