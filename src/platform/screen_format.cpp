/*
 * Converts screens to and from a library held in one byte string: a prefix, a header, a directory
 * with entries numbered from 1, then the images. An image is four corner bytes followed by 16-bit
 * cells, with repeated cells packed as a marker word and the cell. Writing packs each screen and
 * fills in its directory entry as the image is appended. Reading checks every position against the
 * size before it decodes, and stops at the first error.
 */
#include "platform/screen_format.h"

namespace brackivo::qsl {

namespace {

unsigned word_at(const uint8_t* p) {
  // Low byte first, put together bytewise so that neither alignment nor the host's byte order
  // matters.
  return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

// Overwrites two existing bytes, so the string must already reach past them; bits above the low 16
// are dropped.
void put16(std::string& out, size_t at, unsigned v) {
  out[at] = char(v & 0xFF);
  out[at + 1] = char((v >> 8) & 0xFF);
}

}  // namespace

Header read_header(const uint8_t* bytes) {
  return {word_at(bytes), word_at(bytes + 2)};
}

Entry read_entry(const uint8_t* bytes) {
  Entry e;
  e.image_word = word_at(bytes);
  e.image_words = word_at(bytes + 2);
  // The word is signed: 0xFFFF reads as -1.
  e.display_word = int16_t(word_at(bytes + 4));
  for (size_t k = 0; k < e.name.size(); ++k)
    e.name[k] = char(bytes[kEntryNameOffset + k]);
  return e;
}

const char* describe(ImageFault fault) {
  switch (fault) {
    case ImageFault::kNone:
      return "";
    case ImageFault::kNoHeader:
      return "image shorter than its header";
    case ImageFault::kRectangle:
      return "image rectangle outside the screen or reversed";
    case ImageFault::kCutShort:
      return "image cut short";
    case ImageFault::kCutShortInRun:
      return "image cut short in a run";
    case ImageFault::kRunOverflows:
      return "a run overflows the rectangle";
  }
  return "";
}

// The corners and cells are written as decoding goes, so after a fault they may hold part of a bad
// image. Data after the last cell is ignored.
ImageFault decode_image(const uint8_t* data, size_t size, int max_rows, int& top, int& left,
                        int& bottom, int& right, std::vector<uint16_t>& cells) {
  if (size < 4) return ImageFault::kNoHeader;
  top = data[0];
  left = data[1];
  bottom = data[2];
  right = data[3];
  if (top < 1 || left < 1 || top > bottom || left > right || bottom > max_rows ||
      right > kImageColumns)
    return ImageFault::kRectangle;
  // Both corners are inclusive: rows 2 to 4 and columns 10 to 19 make 3 * 10 = 30 cells.
  const size_t total = size_t(bottom - top + 1) * size_t(right - left + 1);
  cells.clear();
  cells.reserve(total);
  size_t pos = 4;
  auto next = [&](uint16_t& w) {
    if (pos + 2 > size) return false;
    w = uint16_t(word_at(data + pos));
    pos += 2;
    return true;
  };
  while (cells.size() < total) {
    uint16_t w;
    if (!next(w)) return ImageFault::kCutShort;
    if ((w & 0xFF) != kRunMarker) {
      cells.push_back(w);
      continue;
    }
    uint16_t cell;
    if (!next(cell)) return ImageFault::kCutShortInRun;
    // The high byte holds the run length less one, so 0 means 1 cell and 255 means 256.
    const size_t count = size_t(w >> 8) + 1;
    if (cells.size() + count > total) return ImageFault::kRunOverflows;
    cells.insert(cells.end(), count, cell);
  }
  return ImageFault::kNone;
}

// The corners must fit a byte each and the cell count must match the rectangle, or decode_image
// will not accept the result.
std::vector<uint8_t> pack_image(const Screen& s) {
  std::vector<uint8_t> out = {uint8_t(s.top), uint8_t(s.left), uint8_t(s.bottom), uint8_t(s.right)};
  auto word = [&](uint16_t w) {
    out.push_back(uint8_t(w & 0xFF));
    out.push_back(uint8_t(w >> 8));
  };
  const size_t n = s.cells.size();
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    // A run stops at 256 because its length less one must fit in a byte; 300 equal cells become
    // runs of 256 and 44.
    while (i + run < n && run < 256 && s.cells[i + run] == s.cells[i])
      ++run;
    bool marker = (s.cells[i] & 0xFF) == kRunMarker;
    // A run costs two words, so two equal cells gain nothing from it and three save a word.
    if (run >= 3 || marker) {
      // A cell holding the marker's character would read as a marker, so it always goes as
      // a run.
      word(uint16_t(kRunMarker | ((run - 1) << 8)));
      word(s.cells[i]);
      i += run;
    } else {
      word(s.cells[i]);
      ++i;
    }
  }
  return out;
}

bool unpack_image(const std::vector<uint8_t>& packed, Screen& s, std::string& error) {
  ImageFault fault = decode_image(packed.data(), packed.size(), kImageRows, s.top, s.left, s.bottom,
                                  s.right, s.cells);
  if (fault == ImageFault::kNone) return true;
  error = describe(fault);
  return false;
}

bool write_library(const std::vector<Screen>& screens, std::string& bytes, std::string& error) {
  const size_t n = screens.size();
  // The prefix is free; this one names the file and stops a text dump at the DOS end mark.
  bytes = std::string("QSL1.0\x1A", kPrefixBytes);
  // Reserves the header and the whole directory, up to where an entry after the last would begin,
  // so that images can be appended while their entries are filled in.
  bytes.resize(size_t(entry_offset(unsigned(n + 1))), '\0');
  put16(bytes, kPrefixBytes, unsigned(n));
  put16(bytes, kPrefixBytes + 2, kFormatTag);
  for (size_t i = 0; i < n; ++i) {
    std::vector<uint8_t> image = pack_image(screens[i]);
    size_t offset = bytes.size();
    // Positions count words from the end of the prefix. An image always has an even length; 30
    // equal cells pack into 4 corner bytes and 4 run bytes, so l is 4.
    size_t w = (offset - kPrefixBytes) / 2, l = image.size() / 2;
    if (w > 0xFFFF || l > 0xFFFF) {
      error = "the library outgrows 16-bit word positions at screen " + screens[i].name;
      return false;
    }
    size_t entry = size_t(entry_offset(unsigned(i + 1)));
    put16(bytes, entry, unsigned(w));
    put16(bytes, entry + 2, unsigned(l));
    put16(bytes, entry + 4, uint16_t(screens[i].display_word));
    // Longer names are cut to 8 characters and shorter ones padded with zeros; a name of exactly 8
    // has no terminator, which read_library allows for.
    for (size_t k = 0; k < 8; ++k)
      bytes[entry + kEntryNameOffset + k] = k < screens[i].name.size() ? screens[i].name[k] : '\0';
    bytes.append(image.begin(), image.end());
  }
  return true;
}

// On failure the list keeps the screens read before the bad one.
bool read_library(const std::string& bytes, std::vector<Screen>& screens, std::string& error) {
  screens.clear();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < size_t(kPrefixBytes + kHeaderBytes)) {
    error = "too short for a library header";
    return false;
  }
  const Header header = read_header(data + kPrefixBytes);
  if (header.tag != kFormatTag) {
    error = "format tag is not " + std::to_string(kFormatTag);
    return false;
  }
  for (unsigned i = 1; i <= header.count; ++i) {
    size_t entry = size_t(entry_offset(i));
    if (entry + kEntryBytes > bytes.size()) {
      error = "directory entry " + std::to_string(i) + " lies past the end of the file";
      return false;
    }
    const Entry e = read_entry(data + entry);
    Screen s;
    s.display_word = e.display_word;
    for (size_t k = 0; k < e.name.size() && e.name[k]; ++k)
      s.name += e.name[k];
    size_t at = size_t(image_offset(e.image_word)), length = 2 * size_t(e.image_words);
    // Checked before the copy below. An image of zero words can pass here but then fails in
    // decode_image, which needs the four corner bytes.
    if (at + length > bytes.size()) {
      error = "the image of " + s.name + " lies past the end of the file";
      return false;
    }
    std::vector<uint8_t> image(data + at, data + at + length);
    std::string why;
    if (!unpack_image(image, s, why)) {
      error = s.name + ": " + why;
      return false;
    }
    screens.push_back(std::move(s));
  }
  return true;
}

}  // namespace brackivo::qsl
