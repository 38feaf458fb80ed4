#pragma once
// What tells one version of a file from another: a rewrite makes a new file (a new inode),
// an edit in place changes the size or the times.

#include <cstdint>

namespace brackivo {

struct FileIdentity {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modified_ns = 0, changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

}  // namespace brackivo
