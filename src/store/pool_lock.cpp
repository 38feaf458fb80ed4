// The pool's lock. Its state is the process's own (a lock is held by a process, not by a
// machine), and lives exactly as long as the objects that take it.
#include "store/pool_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "model/local_time.h"
#include "platform/dos_files.h"

namespace brackivo {

namespace {

int g_locks_held = 0;
int g_read_only = 0;

// The user, and the machine where a pool on a shared folder is open on another.
std::string user_name() {
  std::string user = "uid " + std::to_string(::geteuid());
  if (const passwd* pw = ::getpwuid(::geteuid())) user = pw->pw_name;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0 && host[0]) user += std::string(" on ") + host;
  return user;
}

// Who holds the lock, from what the holder wrote: "PID\nUSER\nSTART\n", and a command's
// name on a line of its own after them. A holder that has not written yet (it takes the
// lock first) gives a plainer description.
LockRefusal describe_holder(int fd) {
  char buffer[256];
  ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string text(buffer, n > 0 ? size_t(n) : 0);
  std::string fields[4];
  size_t at = 0;
  for (std::string& field : fields) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    field = text.substr(at, end - at);
    at = end + 1;
  }
  if (fields[0].empty()) return {true, "another process"};
  // A holder that could not write its line (a read-only lock file) leaves what was there.
  const bool number = fields[0].find_first_not_of("0123456789") == std::string::npos;
  if (!number || fields[1].empty() || fields[2].empty() || fields[0].size() > 10)
    return {true, std::string("another process (its lock file ") + kLockFile +
                      " cannot be read to say which)"};
  LockRefusal held{true, "process " + fields[0] + " of " + fields[1]};
  const std::string& command = fields[3];
  if (!command.empty() && command.size() <= 20 &&
      command.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos) {
    held.why += " (brackivo " + command + ")";
    held.holder_ends_by_itself = true;
  }
  held.why += ", since " + fields[2];
  return held;
}

// What is wrong with the lock file that is there; "" when it is a plain file or missing.
std::string lock_file_problem() {
  struct stat st;
  if (::lstat(pool_path(kLockFile).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  const std::string name = kLockFile;
  if (S_ISLNK(st.st_mode)) return name + " is a symbolic link, not a plain file";
  if (S_ISDIR(st.st_mode)) return name + " is a folder, not a plain file";
  return name + " is not a plain file";
}

}  // namespace

std::optional<PoolLock> PoolLock::try_take(LockRefusal* refusal, const std::string& command) {
  // A lock file that is no plain file locks nothing a second copy would see: a link may
  // lead anywhere and a folder cannot be opened for writing.
  if (std::string wrong = lock_file_problem(); !wrong.empty()) {
    if (refusal) *refusal = {false, wrong, true};
    return std::nullopt;
  }
  const std::string path = pool_path(kLockFile);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  int error = errno;
  // A lock file someone made read-only still locks; only the holder's line goes unwritten.
  if (fd < 0 && (error == EACCES || error == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // No lock file at all in a folder one may not write: that folder's refusal is the news.
    if (fd < 0 && errno != ENOENT) error = errno;
  }
  if (fd < 0) {
    if (refusal)
      *refusal = {false, std::string(kLockFile) + ": " + describe_file_error(error), false, error};
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (refusal) *refusal = {false, lock_file_problem(), true};
    return std::nullopt;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (refusal)
      *refusal = errno == EWOULDBLOCK ? describe_holder(fd)
                                      : LockRefusal{false, describe_file_error(errno)};
    ::close(fd);
    return std::nullopt;
  }
  std::string holder = std::to_string(::getpid()) + "\n" + user_name() + "\n" +
                       local_time_text(std::time(nullptr)) + "\n" +
                       (command.empty() ? "" : command + "\n");
  // Written over the last holder's lines and then cut to length: truncating the file to
  // nothing first would free its block and take the journal's time at every start. A file
  // no longer than the new lines (the usual case: the last holder wrote as much) needs no
  // cut, and a cut of a file to its own size still costs a journal transaction.
  if (::pwrite(fd, holder.data(), holder.size(), 0) == ssize_t(holder.size()) &&
      st.st_size > off_t(holder.size()))
    (void)!::ftruncate(fd, off_t(holder.size()));
  ++g_locks_held;
  return PoolLock(fd);
}

PoolLock::PoolLock(PoolLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

PoolLock& PoolLock::operator=(PoolLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

PoolLock::~PoolLock() {
  release();
}

void PoolLock::release() {
  if (fd_ < 0) return;
  // The file stays: removing it would let a third copy lock a new file while a second
  // still waits on the old one.
  ::close(fd_);
  fd_ = -1;
  --g_locks_held;
}

bool pool_lock_held() {
  return g_locks_held > 0;
}

ReadOnlyPool::ReadOnlyPool() {
  ++g_read_only;
}
ReadOnlyPool::~ReadOnlyPool() {
  --g_read_only;
}
bool pool_read_only() {
  return g_read_only > 0;
}

}  // namespace brackivo
