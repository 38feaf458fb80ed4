#pragma once
// The file services of the emulated PC, on the paths they are given (a pool file's path is
// its name joined with the pool folder, pool_path in platform/file_layer.h), and the
// crash-safe rewrite every data file goes through.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_fault.h"
#include "platform/file_identity.h"
#include "platform/file_layer.h"
#include "platform/save_status.h"

namespace brackivo {

// True when a regular file matches the name; "*" and "?" are DOS wildcards matched within
// the name's folder. Empty names and names over 64 characters match nothing.
bool file_exists(const std::string& name);
// Size in bytes of the first matching file, -1 if none.
int32_t file_size(const std::string& name);
bool delete_file(const std::string& name);

// Raw handle reads. open_file gives -1 on failure.
int open_file(const std::string& name);
void close_file(int handle);

// The file as it stands now (a link is followed); a missing file gives exists == false.
FileIdentity identify_file(const std::string& path);
// The same for an open handle.
FileIdentity identify_handle(int handle);

// The file layer remembers each file as the program last read or wrote it, so that a save
// can tell when someone else has replaced it since.
void remember_file(const std::string& path, const FileIdentity& identity);
std::optional<FileIdentity> remembered_file(const std::string& path);

// The file a path names, links followed, so that a rewrite replaces the target and leaves
// the link in place. A path that is no link comes back as it is.
std::string link_target(const std::string& path);

// What a rewrite checks and keeps just before the new file takes the old one's place.
struct ReplaceOptions {
  // The old file as the caller read it: when it has changed since, nothing is replaced.
  std::optional<FileIdentity> expected;
  // Where the old file is linked to (in the same file system) before it is replaced, so
  // that it stays as an earlier version at no cost of bytes; empty keeps nothing.
  std::string keep_old_as;
};

// A rewrite in steps, for contents too big to hold: begin() creates temp_name (in the
// target's folder) exclusively, write() adds bytes, commit() flushes it to disk, checks and
// renames it over the target and flushes the folder (both flushes through the file layer's
// sync). On any failure, and when the object
// goes away uncommitted, the temporary file is removed and the target left exactly as it
// was. A target whose write permissions are all off (a read-only file) is refused.
class AtomicRewrite {
 public:
  AtomicRewrite(const std::string& path, const std::string& temp_name);
  ~AtomicRewrite();
  AtomicRewrite(const AtomicRewrite&) = delete;
  AtomicRewrite& operator=(const AtomicRewrite&) = delete;

  SaveStatus begin();
  SaveStatus write(std::string_view bytes);
  SaveStatus commit(const ReplaceOptions& options = {});
  // The file that is replaced (the link's target for a link).
  const std::string& target() const { return target_; }
  // After a commit with keep_old_as: 0 when the old file was kept (or there was none), else
  // the errno value of the link that failed.
  int keep_error() const { return keep_error_; }

 private:
  SaveStatus fail(int error);
  std::string path_, target_, temp_;
  int fd_ = -1;
  bool created_ = false;
  int keep_error_ = 0;
};

// The whole rewrite in one call.
SaveStatus write_file_atomically(const std::string& path, const std::string& bytes,
                                 const std::string& temp_name, const ReplaceOptions& options = {});

// Installs the fault hook on the current file layer (see file_fault.h); nullptr removes it.
void set_file_fault_hook(FileFaultHook hook);

// A short message for an errno value, fit for a message box line.
std::string describe_file_error(int error);
// The refusals of a rewrite that are no errno value.
inline constexpr const char* kReadOnlyFileMessage = "File is read-only";
inline constexpr const char* kFileChangedMessage = "File changed since read";

}  // namespace brackivo
