#include "platform/job_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/file_layer.h"
#include "platform/machine.h"

extern char** environ;

namespace brackivo {

namespace {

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

// How long the job's own descriptor is waited on before the machine gets its turn: one
// clock tick, so that Esc and signals are seen within two ticks while a job is blocked.
constexpr int kJobPollMs = 55;
// A cancelled command gets this long to end on SIGTERM before it is killed.
constexpr int kStopGraceMs = 500;
constexpr uint8_t kEscapeKey = 27;

// Whether an Esc was typed while the job waited; it and every key typed with it are taken,
// the other keys stay typed ahead. A ring filled by other keys loses its oldest one, so
// that an Esc can still get in.
bool escape_typed(KeyboardRing& ring) {
  bool escape = false;
  int n = ring.size();
  for (int i = 0; i < n; ++i) {
    KeyStroke k = *ring.pop();
    if (k.ch == kEscapeKey) escape = true;
    ring.push(k);
  }
  if (escape)
    ring.flush();
  else if (ring.size() == KeyboardRing::kCapacity)
    ring.pop();
  return escape;
}

int milliseconds_since(timespec start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

}  // namespace

// The printer command of one job, in a process group of its own so that a cancel ends the
// whole pipeline it may have started, not only the shell. Ended and reaped when dropped.
class JobPrinter::PrinterCommand {
 public:
  PrinterCommand() = default;
  PrinterCommand(const PrinterCommand&) = delete;
  PrinterCommand& operator=(const PrinterCommand&) = delete;
  ~PrinterCommand() {
    close_input();
    if (pid_ > 0 && !reaped_) stop();
    if (exit_fd_ >= 0) ::close(exit_fd_);
  }

  bool start(std::string command, std::string& error) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
      error = std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    // The command must not write over the full-screen display.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The command works in the pool folder, as the program does.
    const std::string& folder = file_layer().pool_folder;
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
      sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string shell = "/bin/sh", dash_c = "-c";
    char* argv[] = {shell.data(), dash_c.data(), command.data(), nullptr};
    int spawned = posix_spawn(&pid_, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
      pid_ = -1;
      ::close(pipe_fds[1]);
      error = std::strerror(spawned);
      return false;
    }
    input_ = pipe_fds[1];
    (void)!::fcntl(input_, F_SETFL, O_NONBLOCK);
    // Readable when the command has ended; without it (an older kernel) the end is looked
    // for once a tick.
    exit_fd_ = int(::syscall(SYS_pidfd_open, pid_, 0));
    return true;
  }

  int input() const { return input_; }
  void close_input() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }
  int exit_descriptor() const { return exit_fd_; }
  // False once waiting for the command has failed (errno tells why).
  bool running() const { return pid_ > 0 && !lost_; }

  // Whether the command has ended; its status then in status.
  bool exited(int& status) {
    if (reaped_) {
      status = status_;
      return true;
    }
    pid_t r;
    while ((r = ::waitpid(pid_, &status_, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r < 0) lost_ = true;
    if (r != pid_) return false;
    reaped_ = true;
    status = status_;
    return true;
  }

 private:
  // Asks the command's group to end, then makes it; waits for the shell only.
  void stop() {
    ::killpg(pid_, SIGTERM);
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int status;
    while (!exited(status) && !lost_) {
      int left = kStopGraceMs - milliseconds_since(start);
      if (left <= 0) {
        ::killpg(pid_, SIGKILL);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return;
      }
      // Without the exit descriptor the end is looked for every few milliseconds, for this
      // short grace only.
      pollfd p{exit_fd_, POLLIN, 0};
      if (exit_fd_ >= 0)
        ::poll(&p, 1, left);
      else
        ::poll(nullptr, 0, left < 10 ? left : 10);
    }
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int exit_fd_ = -1;
  int status_ = 0;
  bool reaped_ = false;
  bool lost_ = false;
};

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
  cancelled_ = false;
  noticed_ = false;
  open_ = true;
  if (is_command()) {
    if (command_ == " ") fail("no printer command");
    return;
  }
  // The file is opened now, so that a destination that cannot be written stops the sheet
  // at its first byte; the bytes themselves are appended only when the job is whole.
  // Non-blocking, so that a FIFO nobody reads or a device that is not ready cannot hold the
  // program at the open or at a write.
  // A file named without a folder is in the pool folder, where the program works.
  const std::string where = pool_path(path_);
  fd_ = ::open(where.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0666);
  if (fd_ < 0) {
    fail(errno == ENXIO ? "nothing reads " + path_ : std::strerror(errno));
    return;
  }
  // A file whose write permissions are all off is kept as it is whoever prints, as the
  // data files are.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
    fail("read-only file " + path_);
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
  // A disk that filled up mid-job must not keep half a sheet: cut the file back.
  auto undo = [&](int error) {
    if (regular) (void)!::ftruncate(fd_, st.st_size);
    fail(std::strerror(error));
    return false;
  };
  switch (send_all(fd_)) {
    case Sent::kAll:
      break;
    case Sent::kCancelled:
      if (regular) (void)!::ftruncate(fd_, st.st_size);
      return false;
    case Sent::kError:
      return undo(errno);
  }
  if (regular && ::fdatasync(fd_) != 0 && errno != EINVAL) return undo(errno);
  return true;
}

JobPrinter::Sent JobPrinter::send_all(int fd) {
  size_t sent = 0;
  while (sent < job_.size()) {
    ssize_t n = ::write(fd, job_.data() + sent, job_.size() - sent);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && errno == EAGAIN) {
      if (!wait_for_job(fd, POLLOUT)) return Sent::kCancelled;
    } else if (n < 0 && errno == EINTR) {
      // A signal: the machine's wait decides whether it ends the program.
      if (!wait_for_job(-1, 0)) return Sent::kCancelled;
    } else {
      if (n == 0) errno = EIO;
      return Sent::kError;
    }
  }
  return Sent::kAll;
}

bool JobPrinter::wait_for_job(int fd, short events) {
  // The job's own descriptor first, so that a printer that is merely slow costs no more
  // than its own time; a tick of it without progress counts as blocked.
  pollfd p{fd, events, 0};
  int ready = ::poll(&p, fd >= 0 ? 1 : 0, kJobPollMs);
  if (ready > 0) return true;
  if (std::uncaught_exceptions() > 0) {
    // The program is ending: the job is dropped rather than waited for.
    fail("the program ended");
    return false;
  }
  // A printer used without a machine (a tool, a test) waits on the job alone.
  if (!pc_installed()) return true;
  if (!noticed_ && waiting_notice_) {
    noticed_ = true;
    waiting_notice_();
  }
  // The machine's wait takes the keys typed meanwhile and ends the program on a signal.
  pc().idle();
  if (!escape_typed(pc().keyboard)) return true;
  fail("printing cancelled");
  cancelled_ = true;
  return false;
}

bool JobPrinter::deliver_to_command() {
  PrinterCommand printer_command;
  std::string error;
  if (!printer_command.start(command_, error)) {
    fail(error);
    return false;
  }
  Sent sent;
  int write_error = 0;
  {
    SigpipeBlock block;
    sent = send_all(printer_command.input());
    if (sent == Sent::kError) write_error = errno;
    printer_command.close_input();
  }
  if (sent == Sent::kCancelled) return false;

  int status = 0;
  while (!printer_command.exited(status)) {
    if (!printer_command.running()) {
      fail("the printer command was lost");
      return false;
    }
    if (!wait_for_job(printer_command.exit_descriptor(), POLLIN)) return false;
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
  if (sent == Sent::kError) {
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
