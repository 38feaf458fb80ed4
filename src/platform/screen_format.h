#pragma once
// The screen-library file, shared by the program that reads it and the host tools that
// build and show it: a 7-byte prefix, the header slot (count of screens, format tag), one
// 14-byte directory entry per screen, then the packed images. Positions in the directory
// are 16-bit words counted from the end of the prefix.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brackivo::qsl {

inline constexpr int64_t kPrefixBytes = 7;
inline constexpr int kHeaderBytes = 4;  // count, tag
inline constexpr int kEntryBytes = 14;  // image word, image length, display word, name
inline constexpr int kEntryNameOffset = 6;
inline constexpr unsigned kFormatTag = 26;
// In a packed image a word whose character byte is this marks a run: its attribute byte is
// the count - 1, and the cell repeated follows.
inline constexpr uint8_t kRunMarker = 7;
inline constexpr int kImageRows = 50, kImageColumns = 80;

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

struct Header {
  unsigned count = 0;
  unsigned tag = 0;
};
// From the kHeaderBytes bytes at kPrefixBytes.
Header read_header(const uint8_t* bytes);

struct Entry {
  unsigned image_word = 0;   // where the image starts
  unsigned image_words = 0;  // its length
  int16_t display_word = 0;
  std::array<char, 8> name{};  // padded with bytes 0
};
// From the kEntryBytes bytes of a directory entry.
Entry read_entry(const uint8_t* bytes);
// Where entry i (from 1) and an image starting at a word lie in the file.
constexpr int64_t entry_offset(unsigned i) {
  return kPrefixBytes + int64_t(kEntryBytes) * i;
}
constexpr int64_t image_offset(unsigned word) {
  return kPrefixBytes + 2 * int64_t(word);
}

// What is wrong with a packed image.
enum class ImageFault { kNone, kNoHeader, kRectangle, kCutShort, kCutShortInRun, kRunOverflows };
const char* describe(ImageFault fault);

// A packed image: top, left, bottom, right bytes, then the cells, runs of equal cells coded
// as a marker word and the cell. Decodes it into its cells, row by row; refuses a rectangle
// outside rows 1..max_rows and columns 1..80 or reversed, and cells that run short or
// overflow the rectangle (then `cells` is unspecified).
ImageFault decode_image(const uint8_t* data, size_t size, int max_rows, int& top, int& left,
                        int& bottom, int& right, std::vector<uint16_t>& cells);

std::vector<uint8_t> pack_image(const Screen& screen);
// Decodes a packed image of the 80x50 screen; false with a message on a fault.
bool unpack_image(const std::vector<uint8_t>& packed, Screen& screen, std::string& error);

// Fails when the file would outgrow the 16-bit word positions of its directory.
bool write_library(const std::vector<Screen>& screens, std::string& bytes, std::string& error);
// Reads every screen of a library, checking every position against the file.
bool read_library(const std::string& bytes, std::vector<Screen>& screens, std::string& error);

}  // namespace brackivo::qsl
