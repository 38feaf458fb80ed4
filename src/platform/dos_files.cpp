// File services on the pool folder: DOS-style look-ups with wildcards, raw handle reads for
// the screen library, and the crash-safe rewrite behind every data file.
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>

namespace brackivo {

namespace {

// DOS took names up to 64 characters; the limit applies to the name within its folder so
// that an installed library reached by a long absolute path still opens.
constexpr size_t kMaxName = 64;

// The program's own handles start above the five standard devices, which close_file
// never closes.
constexpr int kFirstHandle = 5;

FileFaultHook& fault_hook() {
  static FileFaultHook hook;
  return hook;
}

int injected_fault(FileStep step, const std::string& path) {
  auto& hook = fault_hook();
  return hook ? hook(step, path) : 0;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool acceptable_name(const std::string& name) {
  std::string base = base_of(name);
  return !base.empty() && base.size() <= kMaxName;
}

bool has_wildcards(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

char fold(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// "*" any run of characters, "?" any one; letter case does not count, as on DOS.
bool wildcard_match(const char* p, const char* s) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '*') {
      star = p++;
      resume = s;
    } else if (*p == '?' || (*p && fold(*p) == fold(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*')
    ++p;
  return *p == '\0';
}

bool dos_match(const std::string& pattern, const std::string& name) {
  if (wildcard_match(pattern.c_str(), name.c_str())) return true;
  // "*.*" and "NAME.*" also match names without an extension, as on DOS.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return wildcard_match(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

std::optional<struct stat> regular_file(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st;
}

// The first regular file matching the name, in directory order as DOS would find it.
std::optional<struct stat> first_match(const std::string& name) {
  if (!acceptable_name(name)) return std::nullopt;
  std::string folder = folder_of(name);
  std::string pattern = base_of(name);
  if (!has_wildcards(pattern)) return regular_file(name);
  if (has_wildcards(folder)) return std::nullopt;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<struct stat> found;
  while (dirent* entry = ::readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (!dos_match(pattern, entry_name)) continue;
    if ((found = regular_file(folder + entry_name))) break;
  }
  ::closedir(dir);
  return found;
}

void fsync_folder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems refuse fsync on a folder; the rename itself has then happened.
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool file_exists(const std::string& name) {
  return first_match(name).has_value();
}

int32_t file_size(const std::string& name) {
  auto st = first_match(name);
  if (!st) return -1;
  return st->st_size > INT32_MAX ? INT32_MAX : int32_t(st->st_size);
}

bool delete_file(const std::string& name) {
  if (name.empty()) return false;
  if (int e = injected_fault(FileStep::kDelete, name)) {
    errno = e;
    return false;
  }
  return ::unlink(name.c_str()) == 0;
}

bool rename_file(const std::string& old_name, const std::string& new_name) {
  if (old_name.empty() || new_name.empty()) return false;
  if (int e = injected_fault(FileStep::kRename, old_name)) {
    errno = e;
    return false;
  }
  // A DOS rename never replaces an existing file.
  struct stat st;
  if (::lstat(new_name.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(old_name.c_str(), new_name.c_str()) == 0;
}

int open_file(const std::string& name) {
  if (!acceptable_name(name)) return -1;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (fd >= kFirstHandle) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstHandle);
  ::close(fd);
  return moved;
}

void close_file(int handle) {
  if (handle >= kFirstHandle) ::close(handle);
}

bool seek_file(int handle, int64_t offset) {
  if (handle < 0 || offset < 0) return false;
  return ::lseek(handle, off_t(offset), SEEK_SET) == off_t(offset);
}

int read_file(int handle, void* target, int count) {
  if (handle < 0 || count <= 0 || !target) return 0;
  char* p = static_cast<char*>(target);
  int done = 0;
  while (done < count) {
    ssize_t n = ::read(handle, p + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += int(n);
  }
  return done;
}

int64_t handle_size(int handle) {
  struct stat st;
  if (handle < 0 || ::fstat(handle, &st) != 0) return -1;
  return int64_t(st.st_size);
}

SaveStatus write_file_atomically(const std::string& path, const std::string& bytes,
                                 const std::string& temp_name) {
  const std::string folder = folder_of(path);
  const std::string temp =
      temp_name.find('/') == std::string::npos ? folder + temp_name : temp_name;
  int fd = -1;
  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    ::unlink(temp.c_str());
    return SaveStatus::failure(describe_file_error(error));
  };

  if (int e = injected_fault(FileStep::kOpen, path)) return fail(e);
  // A leftover from an interrupted rewrite may be read-only or a link: start afresh.
  ::unlink(temp.c_str());
  fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return SaveStatus::failure(describe_file_error(errno));
  // The new file keeps the permissions of the one it replaces.
  if (auto old = regular_file(path)) (void)::fchmod(fd, old->st_mode & 07777);

  size_t done = 0;
  do {
    if (int e = injected_fault(FileStep::kWrite, path)) return fail(e);
    if (done == bytes.size()) break;
    size_t chunk = bytes.size() - done;
    if (chunk > (1u << 20)) chunk = 1u << 20;
    ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) return fail(ENOSPC);
    done += size_t(n);
  } while (done < bytes.size());

  if (int e = injected_fault(FileStep::kFlush, path)) return fail(e);
  if (::fsync(fd) != 0) return fail(errno);
  // Some file systems report a failed write only when the file is closed.
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);

  if (int e = injected_fault(FileStep::kRename, path)) return fail(e);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  fsync_folder(folder);
  return {};
}

void set_file_fault_hook(FileFaultHook hook) {
  fault_hook() = std::move(hook);
}

std::string describe_file_error(int error) {
  switch (error) {
    case ENOSPC:
      return "Disk full";
    case EDQUOT:
      return "Disk quota exceeded";
    case EROFS:
      return "Folder is read-only";
    case EACCES:
    case EPERM:
      return "No permission to write";
    case EIO:
      return "Disk error";
    case ENOENT:
    case ENOTDIR:
      return "Folder not found";
    case EISDIR:
      return "A folder has that name";
    case ENAMETOOLONG:
      return "File name too long";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EEXIST:
      return "File already exists";
    default:
      return "File error " + std::to_string(error);
  }
}

}  // namespace brackivo
