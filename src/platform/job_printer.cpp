#include "platform/job_printer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace brackivo {

namespace {

// Writes all of bytes; false on the first error (errno kept).
bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Blocks SIGPIPE for the writes to a command, so that a command that stops reading makes
// the write fail with EPIPE instead of ending the program; a SIGPIPE raised meanwhile is
// consumed before the mask is restored.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~SigpipeBlock() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&previous_, SIGPIPE)) {
      timespec zero{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t previous_;
};

}  // namespace

JobPrinter::JobPrinter(std::string destination) {
  if (!destination.empty() && destination[0] == '|') {
    command_ = destination.substr(1);
    // "|" with nothing after it names no command: a job sent there fails.
    if (command_.find_first_not_of(" \t") == std::string::npos) command_ = " ";
  } else {
    path_ = destination.empty() ? kDefaultPrinterFile : destination;
  }
}

JobPrinter::~JobPrinter() {
  if (fd_ >= 0) ::close(fd_);
}

void JobPrinter::fail(std::string why) {
  if (!failed_) fault_ = std::move(why);
  failed_ = true;
}

void JobPrinter::begin_job() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  job_.clear();
  fault_.clear();
  failed_ = false;
  open_ = true;
  if (is_command()) {
    if (command_ == " ") fail("no printer command");
    return;
  }
  // The file is opened now, so that a destination that cannot be written stops the sheet
  // at its first byte; the bytes themselves are appended only when the job is whole.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) fail(std::strerror(errno));
}

bool JobPrinter::write(std::string_view bytes) {
  if (!open_) begin_job();
  if (failed_) return false;
  job_.append(bytes);
  return true;
}

bool JobPrinter::end_job() {
  if (!open_) return !failed_;
  open_ = false;
  if (!failed_) {
    if (is_command())
      deliver_to_command();
    else
      deliver_to_file();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  job_.clear();
  return !failed_;
}

bool JobPrinter::deliver_to_file() {
  struct stat st {};
  bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  if (!write_all(fd_, job_.data(), job_.size())) {
    int error = errno;
    // A disk that filled up mid-job must not keep half a sheet: cut the file back.
    if (regular) (void)!::ftruncate(fd_, st.st_size);
    fail(std::strerror(error));
    return false;
  }
  if (regular && ::fdatasync(fd_) != 0 && errno != EINVAL) {
    int error = errno;
    (void)!::ftruncate(fd_, st.st_size);
    fail(std::strerror(error));
    return false;
  }
  return true;
}

bool JobPrinter::deliver_to_command() {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  // The command must not write over the full-screen display.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
    sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string shell = "/bin/sh", dash_c = "-c";
  char* argv[] = {shell.data(), dash_c.data(), command_.data(), nullptr};
  pid_t child = -1;
  int spawned = posix_spawn(&child, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipe_fds[0]);
  if (spawned != 0) {
    ::close(pipe_fds[1]);
    fail(std::strerror(spawned));
    return false;
  }

  bool sent;
  int write_error = 0;
  {
    SigpipeBlock block;
    sent = write_all(pipe_fds[1], job_.data(), job_.size());
    if (!sent) write_error = errno;
    ::close(pipe_fds[1]);
  }

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      fail(std::strerror(errno));
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    fail(WEXITSTATUS(status) == 127
             ? "printer command not found"
             : "printer command failed (status " + std::to_string(WEXITSTATUS(status)) + ")");
    return false;
  }
  if (WIFSIGNALED(status)) {
    fail(std::string("printer command ended by ") + strsignal(WTERMSIG(status)));
    return false;
  }
  if (!sent) {
    // The command stopped reading before the job was all there.
    fail(std::strerror(write_error));
    return false;
  }
  return true;
}

std::unique_ptr<Printer> make_job_printer_from_environment() {
  const char* value = std::getenv(kPrinterVariable);
  return std::make_unique<JobPrinter>(value ? value : "");
}

}  // namespace brackivo
