#pragma once
// The full-screen program's claim on its pool folder: the pool's lock for the whole run, or,
// when another copy holds it, the pool opened read-only if the user says so.

#include <memory>
#include <optional>

#include "store/pool_lock.h"

namespace brackivo {

struct PoolClaim {
  std::optional<PoolLock> lock;
  std::unique_ptr<ReadOnlyPool> read_only;
};

// Takes the lock into `claim`. When another process holds it, says which on standard error
// and, when standard input is a terminal, asks whether to open the pool read-only or quit.
// nullopt: go on; otherwise the exit status. A folder where no lock file can be made (a
// read-only folder) is opened as it is: its saves fail with the folder's own message. A
// lock file that is no plain file (a link, a folder) ends the start with status 1, saying so.
std::optional<int> claim_pool(PoolClaim& claim);

}  // namespace brackivo
