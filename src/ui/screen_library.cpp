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

#include "platform/file_layer.h"
#include "platform/machine.h"
#include "platform/screen_format.h"
#include "ui/keyboard_mouse.h"
#include "ui/screen_display.h"
#include "ui/screen_effects.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

// A library file opened for reading (a name without a folder in the pool folder), closed
// when it goes out of scope.
class LibraryFile {
 public:
  explicit LibraryFile(const std::string& name) {
    const std::string path = pool_path(name);
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

// Checks that a packed image names a rectangle inside the 80x50 screen and that its cells
// fill that rectangle exactly, without a run spilling over or the data ending early.
bool image_is_sound(const std::vector<uint8_t>& image) {
  int top, left, bottom, right;
  std::vector<uint16_t> cells;
  return qsl::decode_image(image.data(), image.size(), kMaxRows, top, left, bottom, right, cells) ==
         qsl::ImageFault::kNone;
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
  if (code == 6 || code == 7 || code == 11) return std::min(rows, 50);
  if (code == 4 || code == 5) return std::min(rows, 43);
  return 25;
}

}  // namespace

void display_screen(std::string& library, const std::string& screen, int colour_mode,
                    int16_t& display_word, int16_t& error) {
  error = -1;
  if (library.find('.') == std::string::npos) library += ".QSL";

  LibraryFile file(library);
  if (!file.is_open()) return;
  uint8_t header[qsl::kHeaderBytes];
  if (!file.read_at(qsl::kPrefixBytes, header, sizeof header)) return;
  const qsl::Header h = qsl::read_header(header);
  if (h.tag != qsl::kFormatTag) return;

  // Offsets in 64-bit arithmetic from the unsigned 16-bit words, so that entries and
  // images anywhere in a file up to 128 KB are found.
  const std::array<char, 8> key = search_key(screen);
  int64_t entry = -1;
  for (unsigned i = 1; i <= h.count; ++i) {
    char name[8];
    int64_t at = qsl::entry_offset(i);
    if (!file.read_at(at + qsl::kEntryNameOffset, name, sizeof name))
      break;  // the directory ends with the file
    if (std::equal(key.begin(), key.end(), name)) {
      entry = at;
      break;
    }
  }
  uint8_t fields[qsl::kEntryBytes];
  if (entry < 0 || !file.read_at(entry, fields, sizeof fields)) {
    error = 1;
    return;
  }
  const qsl::Entry found = qsl::read_entry(fields);
  const int16_t d = found.display_word;
  std::vector<uint8_t> image(size_t(found.image_words) * 2);
  if (!file.read_at(qsl::image_offset(found.image_word), image.data(), image.size()) ||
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
      int last = std::min(std::min(bottom + 1, lines), now);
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
  if (usable(pool_path(name))) return name;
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

bool is_screen_library(const std::string& path) {
  LibraryFile file(path);
  uint8_t header[qsl::kHeaderBytes];
  if (!file.is_open() || !file.read_at(qsl::kPrefixBytes, header, sizeof header)) return false;
  const qsl::Header h = qsl::read_header(header);
  if (h.tag != qsl::kFormatTag || h.count == 0) return false;
  uint8_t entry[qsl::kEntryBytes];
  return file.read_at(qsl::entry_offset(1), entry, sizeof entry);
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
