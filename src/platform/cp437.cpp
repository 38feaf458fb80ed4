#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace brackivo {

namespace {

// The IBM glyphs of the control positions, then the upper half.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr std::array<char16_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Look-alikes that people type for a glyph of the code page.
constexpr std::pair<char16_t, uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign
    {0x2211, 0xE4},  // n-ary summation
    {0x2205, 0xED},  // empty set for phi
    {0x2208, 0xEE},  // element of for epsilon
    {0x00F8, 0xED},  // o with stroke for phi
    {0x2713, 0xFB},  // check mark for the square root
};

using ReverseTable = std::vector<std::pair<char32_t, uint8_t>>;

ReverseTable build_reverse() {
  ReverseTable t;
  for (int b = 1; b < 32; ++b)
    t.emplace_back(kLowGlyphs[b], uint8_t(b));
  t.emplace_back(0x2302, 0x7F);
  for (int b = 0; b < 128; ++b)
    t.emplace_back(kHighGlyphs[b], uint8_t(0x80 + b));
  for (auto [cp, b] : kAliases)
    t.emplace_back(cp, b);
  std::sort(t.begin(), t.end());
  return t;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return 0x2302;
  return kHighGlyphs[byte - 0x80];
}

std::optional<uint8_t> unicode_to_cp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return uint8_t(cp);
  static const ReverseTable table = build_reverse();
  auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, uint8_t>{cp, 0});
  if (it != table.end() && it->first == cp) return it->second;
  return std::nullopt;
}

AsciiFallback cp437_ascii_fallback(uint8_t byte) {
  // Letters of the VT100 alternate set: l k m j corners, q x lines, t u w v tees, n cross,
  // a checker board, 0 block, ~ bullet, ` diamond, f degree, g plus-minus, y z <= >=,
  // { pi, } pound, , + . - arrows left, right, down, up.
  static constexpr char kLow[] = " oo*`**~#o#*****><|!PS-|-.+,L-^v";
  static constexpr char kLowAcs[] = "    `  ~                -.+,    ";
  static constexpr char kHigh[] =
      "CueaaaaceeeiiiAA"
      "EaAooouuyOUc}YPf"
      "aiounNao?--?"
      "?!<>"
      "aaaxuuukkuxkjjjk"
      "mvwtqnttmlvwtqnv"
      "vwwmmllnnjl00000"
      "aBG{SsutFOOd8fen"
      "=gzy()/~f~.vn2# ";
  static constexpr char kHighAcs[] =
      "                "
      "            }   "
      "                "
      "aaaxuuukkuxkjjjk"
      "mvwtqnttmlvwtqnv"
      "vwwmmllnnjl00000"
      "   {            "
      " gzy    f~      ";
  static_assert(sizeof kLow == 33 && sizeof kLowAcs == 33);
  static_assert(sizeof kHigh == 129 && sizeof kHighAcs == 129);
  if (byte < 0x20) {
    if (kLowAcs[byte] != ' ') return {kLowAcs[byte], 0};
    return {0, kLow[byte]};
  }
  if (byte < 0x7F) return {0, char(byte)};
  if (byte == 0x7F) return {0, '^'};
  int i = byte - 0x80;
  if (kHighAcs[i] != ' ') return {kHighAcs[i], 0};
  return {0, kHigh[i]};
}

std::string utf8_encode(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const uint8_t byte = uint8_t(c);
    // The printable ASCII range is itself in both, and most of any text.
    if (byte >= 0x20 && byte < 0x7F)
      out += c;
    else
      out += utf8_encode(cp437_to_unicode(byte));
  }
  return out;
}

}  // namespace brackivo
