#include "app/pool_claim.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace brackivo {

std::optional<int> claim_pool(PoolClaim& claim) {
  LockRefusal refusal;
  claim.lock = PoolLock::try_take(&refusal);
  if (refusal.bad_lock_file) {
    std::fprintf(stderr, "brackivo: cannot lock the pool: %s; remove it and start again.\n",
                 refusal.why.c_str());
    return 1;
  }
  if (claim.lock || !refusal.held_elsewhere) return std::nullopt;
  std::fprintf(stderr, "brackivo: this pool is open in %s.\n", refusal.why.c_str());
  if (!::isatty(STDIN_FILENO)) {
    std::fputs(refusal.holder_ends_by_itself
                   ? "brackivo: that command lets go of the pool when it is done: try again in "
                     "a moment, or start this one from a terminal to open the pool read-only.\n"
                   : "brackivo: quit that copy first, or start this one from a terminal to open "
                     "the pool read-only.\n",
               stderr);
    return 1;
  }
  for (;;) {
    std::fputs("Open it read-only (r) or quit (q)? ", stderr);
    std::fflush(stderr);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return 1;
    char answer = char(std::tolower(static_cast<unsigned char>(line[0])));
    if (answer == 'q') return 1;
    if (answer == 'r') {
      claim.read_only = std::make_unique<ReadOnlyPool>();
      return std::nullopt;
    }
  }
}

}  // namespace brackivo
