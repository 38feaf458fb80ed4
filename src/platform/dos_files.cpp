// File services on the pool folder: DOS-style look-ups with wildcards, raw handle reads, and
// the crash-safe rewrite behind every data file.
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

int injected_fault(FileStep step, const std::string& path) {
  return file_layer().injected_fault(step, path);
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
  (void)file_layer().sync(fd);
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

FileIdentity identity_of(const struct stat& st) {
  FileIdentity id;
  id.exists = true;
  id.device = uint64_t(st.st_dev);
  id.inode = uint64_t(st.st_ino);
  id.size = int64_t(st.st_size);
  id.modified_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.changed_ns = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return id;
}

FileIdentity identify_file(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return identity_of(st);
}

FileIdentity identify_handle(int handle) {
  struct stat st;
  if (handle < 0 || ::fstat(handle, &st) != 0) return {};
  return identity_of(st);
}

void remember_file(const std::string& path, const FileIdentity& identity) {
  file_layer().remember(path, identity);
}

std::optional<FileIdentity> remembered_file(const std::string& path) {
  return file_layer().remembered(path);
}

std::string link_target(const std::string& path) {
  std::string current = path;
  // As many steps as the system itself follows before it gives up on a loop.
  for (int step = 0; step < 40; ++step) {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
    if (n < 0) return current;
    std::string next(buffer, size_t(n));
    current = next.front() == '/' ? next : folder_of(current) + next;
  }
  return current;
}

AtomicRewrite::AtomicRewrite(const std::string& path, const std::string& temp_name)
    : path_(path), target_(link_target(path)) {
  temp_ = folder_of(target_) + base_of(temp_name);
}

AtomicRewrite::~AtomicRewrite() {
  if (fd_ >= 0) ::close(fd_);
  if (created_) ::unlink(temp_.c_str());
}

SaveStatus AtomicRewrite::fail(int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (created_) ::unlink(temp_.c_str());
  created_ = false;
  return SaveStatus::failure(describe_file_error(error));
}

SaveStatus AtomicRewrite::begin() {
  if (int e = injected_fault(FileStep::kOpen, path_)) return fail(e);
  auto old = regular_file(target_);
  // A file whose write permissions are all off is read-only for everyone, as a file with
  // the read-only attribute was, whoever runs the program.
  if (old && (old->st_mode & 0222) == 0) return SaveStatus::failure(kReadOnlyFileMessage);
  for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Whoever writes this file holds the pool's lock, so a temporary file of this name is
    // the leftover of a rewrite that was cut short; it may be read-only or a link.
    if (fd_ < 0 && errno == EEXIST && attempt == 0) ::unlink(temp_.c_str());
  }
  if (fd_ < 0) {
    int error = errno;
    // A temporary name that could not be cleared is something else than a leftover file.
    struct stat st;
    if (error == EEXIST && ::lstat(temp_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return SaveStatus::failure(base_of(temp_) + " is a folder");
    if (error == EEXIST) return SaveStatus::failure(base_of(temp_) + " is in the way");
    return fail(error);
  }
  created_ = true;
  // The new file keeps the permissions of the one it replaces.
  if (old) (void)::fchmod(fd_, old->st_mode & 07777);
  return {};
}

SaveStatus AtomicRewrite::write(std::string_view bytes) {
  if (fd_ < 0) return SaveStatus::failure(describe_file_error(EBADF));
  size_t done = 0;
  do {
    if (int e = injected_fault(FileStep::kWrite, path_)) return fail(e);
    if (done == bytes.size()) break;
    size_t chunk = bytes.size() - done;
    if (chunk > (1u << 20)) chunk = 1u << 20;
    ssize_t n = ::write(fd_, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) return fail(ENOSPC);
    done += size_t(n);
  } while (done < bytes.size());
  return {};
}

SaveStatus AtomicRewrite::commit(const ReplaceOptions& options) {
  if (fd_ < 0) return SaveStatus::failure(describe_file_error(EBADF));
  if (int e = injected_fault(FileStep::kFlush, path_)) return fail(e);
  if (file_layer().sync(fd_) != 0) return fail(errno);
  // Some file systems report a failed write only when the file is closed.
  int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(errno);

  if (options.expected && identify_file(target_) != *options.expected) {
    fail(0);
    return SaveStatus::failure(kFileChangedMessage);
  }
  // The earlier version is kept where the file system allows a second name; a pool on one
  // that does not still saves.
  bool kept = false;
  if (!options.keep_old_as.empty() && regular_file(target_)) {
    kept = ::link(target_.c_str(), options.keep_old_as.c_str()) == 0;
    keep_error_ = kept ? 0 : errno;
  }
  if (int e = injected_fault(FileStep::kRename, path_)) {
    if (kept) ::unlink(options.keep_old_as.c_str());
    return fail(e);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    int e = errno;
    if (kept) ::unlink(options.keep_old_as.c_str());
    return fail(e);
  }
  created_ = false;
  fsync_folder(folder_of(target_));
  return {};
}

SaveStatus write_file_atomically(const std::string& path, const std::string& bytes,
                                 const std::string& temp_name, const ReplaceOptions& options) {
  AtomicRewrite rewrite(path, temp_name);
  if (auto s = rewrite.begin(); !s) return s;
  if (auto s = rewrite.write(bytes); !s) return s;
  return rewrite.commit(options);
}

void set_file_fault_hook(FileFaultHook hook) {
  file_layer().fault_hook = std::move(hook);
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
