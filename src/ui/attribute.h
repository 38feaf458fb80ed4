#pragma once
// A colour attribute of the text screen: the background colour in the high nibble, the
// foreground in the low one. The dialogs and painters name theirs by colour, on(fore, back),
// never as bare numbers.

#include <cstdint>

namespace brackivo {

using Attribute = uint8_t;

// The sixteen colours of the text screen; the last eight are foregrounds only.
enum class Colour : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

constexpr Attribute on(Colour fore, Colour back) {
  return Attribute(uint8_t(back) << 4 | uint8_t(fore));
}

}  // namespace brackivo
