#pragma once
// The key codes the toolkit reports, as on the PC: a key with a character gives the
// character (1..255), a key without one gives minus its scan code.

#include <cstdint>

namespace brackivo::keys {

inline constexpr int16_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;

inline constexpr int16_t kShiftTab = -15;
inline constexpr int16_t kHome = -71, kUp = -72, kPgUp = -73, kLeft = -75, kRight = -77;
inline constexpr int16_t kEnd = -79, kDown = -80, kPgDn = -81, kIns = -82, kDel = -83;

inline constexpr int16_t kF1 = -59, kF2 = -60, kF3 = -61, kF4 = -62, kF5 = -63;
inline constexpr int16_t kF6 = -64, kF7 = -65, kF8 = -66, kF9 = -67, kF10 = -68;
inline constexpr int16_t kF11 = -133, kF12 = -134;

// Alt with a letter reports the letter key's scan code; these two edit a field.
inline constexpr int16_t kAltC = -46, kAltR = -19;

// Alt with a letter (either case), a digit, '-' or '=' on the top row; 0 for any other.
constexpr int16_t alt_key(char c) {
  constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return int16_t(-kLetterScan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return int16_t(-kLetterScan[c - 'A']);
  if (c >= '1' && c <= '9') return int16_t(-(120 + (c - '1')));
  if (c == '0') return -129;
  if (c == '-') return -130;
  if (c == '=') return -131;
  return 0;
}
static_assert(alt_key('c') == kAltC && alt_key('R') == kAltR);

// The scan code of a key without a character.
constexpr uint8_t scan_code(int16_t key) {
  return uint8_t(-key);
}

}  // namespace brackivo::keys
