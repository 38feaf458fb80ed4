#pragma once
// The file services of the emulated PC, on the current directory (the pool folder), and
// the crash-safe rewrite every data file goes through.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/save_status.h"

namespace brackivo {

// True when a regular file matches the name; "*" and "?" are DOS wildcards matched within
// the name's folder. Empty names and names over 64 characters match nothing.
bool file_exists(const std::string& name);
// Size in bytes of the first matching file, -1 if none.
int32_t file_size(const std::string& name);
bool delete_file(const std::string& name);
bool rename_file(const std::string& old_name, const std::string& new_name);

// Raw handle reads for the screen library. open_file gives -1 on failure.
int open_file(const std::string& name);
void close_file(int handle);
bool seek_file(int handle, int64_t offset);
// Bytes actually read (0 at the end or on an error).
int read_file(int handle, void* target, int count);
int64_t handle_size(int handle);

// Writes bytes to temp_name (in the same folder), flushes it to disk, renames it over
// `path` and flushes the folder. On any failure the temporary file is removed, `path` is
// left exactly as it was, and the status says why.
SaveStatus write_file_atomically(const std::string& path, const std::string& bytes,
                                 const std::string& temp_name);

// Fault injection for tests: called before the open, each write, the flush and the rename
// of a rewrite (with the path of the file being replaced), and before delete_file and
// rename_file (with the name given); returning an errno value (ENOSPC, EROFS, EACCES, ...)
// makes that step fail with it, 0 lets it go on.
enum class FileStep { kOpen, kWrite, kFlush, kRename, kDelete };
using FileFaultHook = std::function<int(FileStep step, const std::string& path)>;
void set_file_fault_hook(FileFaultHook hook);

// A short message for an errno value, fit for a message box line.
std::string describe_file_error(int error);

}  // namespace brackivo
