#pragma once
// One writing copy per pool folder. The lock is an advisory flock() on BRACKIVO.LCK in the
// pool folder: the kernel lets go of it when the holder ends, however it ends (SIGKILL
// too), so there is never a stale lock to clear. The holder writes its process number,
// user and start time into the file, so that a second copy can say who has the pool; a
// command adds its name, so that one refused can tell a holder that ends by itself.
// Every writer of the pool takes it: the full-screen program for its whole run, `import`
// and `restore` while they work, and any save made without it for that save alone.

#include <optional>
#include <string>

namespace brackivo {

inline constexpr const char* kLockFile = "BRACKIVO.LCK";

// Why the lock was not had: another process holds it (`why` describes the holder: "process
// 4242 of ann on deskpc, since 2026-12-23 21:40:07"), or the lock file cannot be made (`why` is the
// file error, e.g. "Folder is read-only").
// The lock file itself can also be wrong (a link, a folder): `bad_lock_file`, and `why`
// says what is wrong with it ("BRACKIVO.LCK is a symbolic link").
struct LockRefusal {
  bool held_elsewhere = false;
  std::string why;
  bool bad_lock_file = false;
  int error = 0;  // the errno value when the lock file could not be opened
  // The holder is a command (`why` names it), which lets go when it is done; else the
  // full-screen program, which holds the pool until it is quit.
  bool holder_ends_by_itself = false;
};

class PoolLock {
 public:
  // Takes the lock of the pool in the pool folder (platform/file_layer.h) without waiting.
  // `command`: the name of the command that takes it ("won"); none for the full-screen
  // program.
  static std::optional<PoolLock> try_take(LockRefusal* refusal = nullptr,
                                          const std::string& command = {});

  PoolLock(PoolLock&& other) noexcept;
  PoolLock& operator=(PoolLock&& other) noexcept;
  PoolLock(const PoolLock&) = delete;
  ~PoolLock();

 private:
  explicit PoolLock(int fd) : fd_(fd) {}
  void release();
  int fd_ = -1;
};

// True while this process holds the pool's lock.
bool pool_lock_held();

// While one of these lives, the pool is open read-only: every save is refused.
class ReadOnlyPool {
 public:
  ReadOnlyPool();
  ~ReadOnlyPool();
  ReadOnlyPool(const ReadOnlyPool&) = delete;
  ReadOnlyPool& operator=(const ReadOnlyPool&) = delete;
};
bool pool_read_only();
inline constexpr const char* kReadOnlyPoolMessage = "Pool is open read-only";
inline constexpr const char* kPoolInUseMessage = "Pool open in another copy";

}  // namespace brackivo
