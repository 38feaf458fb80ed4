#pragma once
// The fault seam of the file layer: a test installs a hook on the file layer
// (platform/file_layer.h) that makes a step of a file operation fail with an errno value,
// so that every path that writes can be tried against a full disk, a read-only folder and
// the like.

#include <functional>
#include <string>

namespace brackivo {

// Called before the open, each write, the flush and the rename of a rewrite (with the path
// of the file being replaced) and before delete_file (with the name given); returning an errno
// value (ENOSPC, EROFS, EACCES, ...) makes that step fail with it, 0 lets it go on.
enum class FileStep { kOpen, kWrite, kFlush, kRename, kDelete };
using FileFaultHook = std::function<int(FileStep step, const std::string& path)>;

}  // namespace brackivo
