#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_layer.h"

namespace brackivo {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string too_big(const std::string& path, const std::string& what_limit) {
  return path + " is too big: " + what_limit;
}

}  // namespace

InputFile read_input_file(const std::string& path, size_t limit, const std::string& what_limit) {
  InputFile file;
  // Not blocking: opening a FIFO no one writes to returns at once, to be refused below.
  Descriptor fd(::open(pool_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    file.error = "cannot read " + path + ": " + std::strerror(errno);
    return file;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    file.error = "cannot read " + path + ": " + std::strerror(errno);
    return file;
  }
  if (S_ISDIR(st.st_mode)) {
    file.error = path + " is a folder, not a file";
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    file.error = path +
                 " is not a regular file (a device, a pipe or a socket); save the data "
                 "in a file and name that";
    return file;
  }
  if (st.st_size > 0 && size_t(st.st_size) > limit) {
    file.error = too_big(path, what_limit);
    return file;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.bytes.clear();
      file.error = "cannot read " + path + ": " + std::strerror(errno);
      return file;
    }
    if (n == 0) return file;
    if (file.bytes.size() + size_t(n) > limit) {
      file.bytes.clear();
      file.error = too_big(path, what_limit);
      return file;
    }
    file.bytes.append(buffer.data(), size_t(n));
  }
}

}  // namespace brackivo
