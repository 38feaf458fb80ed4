// SCRNDISP: finds a named screen in a screen library, switches the display to the lines it
// needs, draws it with its transition effect and adds the drop shadow.
//
// The library is read with raw handle reads: the directory is searched one 8-byte name at a
// time, then the whole image is read at once. Every position the file gives is checked
// against its size before it is used, and the image is checked cell by cell before anything
// is drawn, so a damaged library can never make the reader step outside the file, the image
// or the screen: such a screen is reported as not in the library.

#include "ui/screen_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/machine.h"
#include "ui/keyboard_mouse.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

constexpr int64_t kPrefix = 7;   // bytes before word 0 of the file
constexpr int kEntryBytes = 14;  // one directory slot
constexpr int kFormatTag = 26;
// Effects that the PC paced only by the speed of its copies show their steps here through
// a few short presentation pauses; the whole effect stays near 120 ms.
constexpr int kFramesPerEffect = 8;
constexpr uint64_t kEffectNs = 120'000'000;

// A library file opened for reading, closed when it goes out of scope.
class LibraryFile {
 public:
  explicit LibraryFile(const std::string& name) {
    do {
      fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    struct stat st;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
    if (fd_ >= 0) size_ = int64_t(st.st_size);
  }
  ~LibraryFile() { close(); }
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Reads exactly count bytes at offset; false when the file holds fewer there.
  bool read_at(int64_t offset, void* target, size_t count) {
    if (fd_ < 0 || offset < 0 || offset + int64_t(count) > size_) return false;
    auto* p = static_cast<uint8_t*>(target);
    while (count > 0) {
      ssize_t got = ::pread(fd_, p, count, off_t(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got;
      offset += got;
      count -= size_t(got);
    }
    return true;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

unsigned word_at(const uint8_t* p) {
  return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

// Checks that a packed image names a rectangle inside the 80x50 screen and that its cells
// fill that rectangle exactly, without a run spilling over or the data ending early.
bool image_is_sound(const std::vector<uint8_t>& image) {
  if (image.size() < 4) return false;
  int top = image[0], left = image[1], bottom = image[2], right = image[3];
  if (top < 1 || left < 1 || top > bottom || left > right || bottom > kMaxRows || right > kColumns)
    return false;
  size_t need = size_t(bottom - top + 1) * size_t(right - left + 1), have = 0, pos = 4;
  while (have < need) {
    if (pos + 2 > image.size()) return false;
    bool run = image[pos] == 7;
    size_t count = run ? size_t(image[pos + 1]) + 1 : 1;
    pos += run ? 4 : 2;
    if (pos > image.size() || have + count > need) return false;
    have += count;
  }
  return true;
}

// Blank-trimmed, upper-cased, first 8 characters, padded with bytes 0.
std::array<char, 8> search_key(const std::string& screen) {
  std::array<char, 8> key{};
  size_t first = screen.find_first_not_of(' ');
  if (first == std::string::npos) return key;
  size_t last = screen.find_last_not_of(' ');
  std::string name = screen.substr(first, last - first + 1);
  for (size_t i = 0; i < name.size() && i < key.size(); ++i) {
    char c = name[i];
    key[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  return key;
}

int adapter_max_rows(int rows) {
  int code = pc().adapter_code != 0 ? pc().adapter_code : detect_adapter();
  if (code == 6 || code == 7 || code == 11) return min_int(rows, 50);
  if (code == 4 || code == 5) return min_int(rows, 43);
  return 25;
}

// Copies a rectangle of a full-width (80-column) buffer to the same place on the screen.
void copy_from(const CellBuffer& buffer, int top, int left, int bottom, int right) {
  if (left > right || top > bottom) return;
  restore_rect_stride(top, left, bottom, right, kColumns, buffer,
                      size_t(top - 1) * kColumns + size_t(left - 1));
}

// Copies columns from a buffer to other screen columns, rows 1 .. rows.
void copy_columns(const CellBuffer& buffer, int rows, int screen_left, int screen_right,
                  int buffer_left) {
  if (screen_left > screen_right) return;
  restore_rect_stride(1, screen_left, rows, screen_right, kColumns, buffer,
                      size_t(buffer_left - 1));
}

// Lets the terminal show a step of an effect that has no waiting of its own.
class Frames {
 public:
  explicit Frames(int steps)
      : every_(std::max(1, (steps + kFramesPerEffect - 1) / kFramesPerEffect)) {}
  void step() {
    if (++count_ % every_ == 0) pc().sleep_ns(kEffectNs / kFramesPerEffect);
  }

 private:
  int every_;
  int count_ = 0;
};

uint32_t calibration(uint32_t& kept) {
  if (kept == 0) kept = calibrate_delay();
  return kept;
}

void draw_with_effect(const std::vector<uint8_t>& image, int effect, int colour_mode) {
  if (effect <= 0) {
    show_packed_screen(image, colour_mode);
    return;
  }
  if (effect == 1 || effect > 11) {
    clear_screen();
    show_packed_screen(image, colour_mode);
    return;
  }
  const int top = image[0], left = image[1], bottom = image[2], right = image[3];
  const int B = bottom;
  CellBuffer fresh(size_t(kColumns) * size_t(B)), old;
  save_rect(1, 1, B, kColumns, fresh);
  if (effect == 2 || effect == 9) old = fresh;
  if (!unpack_screen(image, fresh, colour_mode)) return;

  switch (effect) {
    case 2: {  // doors opening from the centre
      uint32_t cal = calibration(pc().memory.door_calibration);
      for (int k = 40; k >= 2; --k) {
        delay_units(k, cal);
        copy_columns(old, B, 1, k - 1, 42 - k);
        copy_columns(old, B, 82 - k, 80, 41);
        copy_columns(fresh, B, k, 81 - k, k);
      }
      copy_from(fresh, 1, 1, B, kColumns);
      break;
    }
    case 3: {  // diagonal dissolve, a quarter of the cells at a time
      for (int a = 3; a >= 0; --a) {
        for (int r0 = 1; r0 <= B; r0 += 4)
          for (int b = 3; b >= 0; --b) {
            int r = r0 + b;
            if (r > B) continue;
            for (int c0 = 1; c0 <= 77; c0 += 4) {
              int c = c0 + a + b;
              if (c > 80) c -= 80;
              copy_from(fresh, r, c, r, c);
            }
          }
        pc().sleep_ns(kEffectNs / 4);
      }
      break;
    }
    case 4: {  // explosion from the centre of the image
      int cr = top + (bottom - top) / 2, cc = left + (right - left) / 2;
      int step = min_int(150 / cr, 480 / cc);
      uint32_t cal = calibrate_delay();
      for (int c = cc; c >= left; c -= 2) {
        int rt = max_int(c * cr / cc, top);
        copy_from(fresh, rt, c, 2 * cr - rt, 2 * cc - c);
        delay_units(step, cal);
      }
      copy_from(fresh, top, left, bottom, right);
      break;
    }
    case 5: {  // pushes down from the top edge
      mouse_hide();
      for (int i = 1; i <= B - 1; ++i) {
        scroll_rect_down(i, 1, B, kColumns, 1, 0);
        restore_rect_stride(1, 1, i, kColumns, kColumns, fresh, size_t(B - i) * kColumns);
        wait_ticks(1);
      }
      copy_from(fresh, 1, 1, B, kColumns);
      mouse_show();
      break;
    }
    case 6: {  // pushes in from the left edge
      mouse_hide();
      Frames frames(40);
      for (int j = 1; j <= 79; j += 2) {
        scroll_rect_right(1, j, B, kColumns, 1, 0);
        copy_columns(fresh, B, 1, j, 81 - j);
        frames.step();
      }
      copy_from(fresh, 1, 1, B, kColumns);
      mouse_show();
      break;
    }
    case 7: {  // pushes in from the right edge
      mouse_hide();
      Frames frames(39);
      for (int j = 77; j >= 1; j -= 2) {
        scroll_rect_left(1, 1, B, j + 2, 1, 0);
        copy_columns(fresh, B, j, 80, 1);
        frames.step();
      }
      mouse_show();
      break;
    }
    case 8: {  // pushes up from the bottom edge
      mouse_hide();
      for (int i = B; i >= 2; --i) {
        scroll_rect_up(1, 1, i, kColumns, 1, 0);
        restore_rect_stride(i, 1, B, kColumns, kColumns, fresh, 0);
        wait_ticks(1);
      }
      copy_from(fresh, 1, 1, B, kColumns);
      mouse_show();
      break;
    }
    case 9: {  // wipe from the right, the old picture squeezed to the left
      mouse_hide();
      uint32_t cal = calibration(pc().memory.wipe_calibration);
      for (int k = 79; k >= 1; --k) {
        copy_columns(old, B, k, k, k + 1);
        delay_units(9, cal);
        if (k > 2) {
          int c = clamp_int(81 - k, 1, 10);
          scroll_rect_left(1, max_int(1, k - c), B, k, 2, 0);
        }
        copy_columns(fresh, B, k, k + 1, k);
      }
      mouse_show();
      break;
    }
    case 10: {  // blinds opening in 8 strips of 10 columns
      for (int a = 0; a <= 9; ++a) {
        for (int c0 = 1; c0 <= 71; c0 += 10)
          copy_columns(fresh, B, c0, c0 + a, c0);
        wait_ticks(1);
      }
      break;
    }
    case 11: {  // slides in from the left edge
      Frames frames(40);
      for (int a = 2; a <= 80; a += 2) {
        copy_columns(fresh, B, 1, a, 81 - a);
        frames.step();
      }
      break;
    }
  }
}

}  // namespace

void display_screen(std::string& library, const std::string& screen, int colour_mode,
                    int16_t& display_word, int16_t& error) {
  error = -1;
  if (library.find('.') == std::string::npos) library += ".QSL";

  LibraryFile file(library);
  if (!file.is_open()) return;
  uint8_t header[4];
  if (!file.read_at(kPrefix, header, sizeof header)) return;
  if (word_at(header + 2) != kFormatTag) return;
  const unsigned count = word_at(header);

  // Offsets in 64-bit arithmetic from the unsigned 16-bit words, so that entries and
  // images anywhere in a file up to 128 KB are found.
  const std::array<char, 8> key = search_key(screen);
  int64_t entry = -1;
  for (unsigned i = 1; i <= count; ++i) {
    char name[8];
    int64_t at = kPrefix + int64_t(kEntryBytes) * i;
    if (!file.read_at(at + 6, name, sizeof name)) break;  // the directory ends with the file
    if (std::equal(key.begin(), key.end(), name)) {
      entry = at;
      break;
    }
  }
  uint8_t fields[6];
  if (entry < 0 || !file.read_at(entry, fields, sizeof fields)) {
    error = 1;
    return;
  }
  const unsigned w = word_at(fields), l = word_at(fields + 2);
  const int16_t d = int16_t(word_at(fields + 4));
  std::vector<uint8_t> image(size_t(l) * 2);
  if (!file.read_at(kPrefix + 2 * int64_t(w), image.data(), image.size()) ||
      !image_is_sound(image)) {
    // A screen whose image does not fit in the file or does not decode cannot be shown;
    // the callers that check report it as missing.
    error = 1;
    return;
  }
  file.close();
  display_word = d;

  const int top = image[0], left = image[1], bottom = image[2], right = image[3];
  const int rows = d / 256, effect = d % 256;
  const int max_rows = adapter_max_rows(rows);
  if (bottom > max_rows) {
    error = 2;
    return;
  }

  const int lines = get_video_state().rows;
  if (lines < max_rows || d == -1 || d == -3) {
    mouse_hide();
    set_screen_rows(max_rows);
    mouse_limit(1, 1, max_rows, kColumns);
    mouse_show();
  }

  draw_with_effect(image, effect, colour_mode);

  if (d > -2) {
    // The shadow follows the line count from before any switch; it never leaves the
    // screen as it is now.
    const int now = get_video_state().rows;
    if (right < 79) {
      int last = min_int(min_int(bottom + 1, lines), now);
      if (top + 1 <= last) paint_rect(top + 1, right + 1, last, right + 2, 8);
    }
    if (lines > bottom && bottom + 1 <= now && left + 2 <= right)
      paint_rect(bottom + 1, left + 2, bottom + 1, right, 8);
  }
}

std::string find_screen_library(const std::string& name, const std::string& program_path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto usable = [&](const fs::path& p) { return fs::is_regular_file(p, ec); };
  if (usable(name)) return name;
  if (!program_path.empty()) {
    fs::path beside = fs::path(program_path).parent_path() / name;
    if (program_path.find('/') == std::string::npos) {
      // Started through PATH: the running binary tells where it lies.
      fs::path self = fs::read_symlink("/proc/self/exe", ec);
      if (!ec) beside = self.parent_path() / name;
    }
    if (usable(beside)) return beside.string();
  }
#ifdef BRACKIVO_DATADIR
  fs::path installed = fs::path(BRACKIVO_DATADIR) / name;
  if (usable(installed)) return installed.string();
#endif
  return "";
}

ScreenError display_library_screen(std::string& library, const std::string& screen,
                                   int colour_mode) {
  int16_t display_word = 0, error = -1;
  display_screen(library, screen, colour_mode, display_word, error);
  return error == 1   ? ScreenError::kNotFound
         : error == 2 ? ScreenError::kTooTall
                      : ScreenError::kNone;
}

void show_library_screen(std::string& library, const std::string& screen) {
  display_library_screen(library, screen, kColourStored);
}

}  // namespace brackivo
