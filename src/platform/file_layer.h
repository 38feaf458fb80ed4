#pragma once
// What the file layer keeps for the whole run, apart from the emulated machine: the pool
// folder the program works on, the files as the program last read or wrote them (so that a
// save can tell when someone else has replaced one since), the flush to disk, and the fault
// seam of the tests. The full-screen
// program and the command front ends share the process's own; a test installs a fresh one
// with a FileLayerScope (support/test_pc.h does so for each test's pool folder), so that
// nothing it remembers or feigns outlives the test.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/file_fault.h"
#include "platform/file_identity.h"

namespace brackivo {

// Flushes an open file or folder to the disk, as fsync does (0, or -1 with errno set).
using FileSync = std::function<int(int fd)>;

class FileLayer {
 public:
  FileLayer();
  FileLayer(const FileLayer&) = delete;
  FileLayer& operator=(const FileLayer&) = delete;

  // The pool folder: every file of the pool (the data files, the lock, history/, the
  // settings, the printer file) is opened in it, whatever the process's current directory.
  // Empty is the folder the program was started in, where the full-screen program works.
  std::string pool_folder;
  // Faults to feign (tests only); empty lets every step go on.
  FileFaultHook fault_hook;
  // Every flush of a rewrite (the new file, then its folder) goes through this.
  FileSync sync;

  // The errno value the fault hook gives for this step, 0 without a hook.
  int injected_fault(FileStep step, const std::string& path) const;

  // Each data file as the program last read or wrote it, by its name in the pool folder.
  void remember(const std::string& path, const FileIdentity& identity);
  std::optional<FileIdentity> remembered(const std::string& path) const;
  // As at the start of a run: nothing read yet.
  void forget_all() { seen_.clear(); }

 private:
  std::map<std::string, FileIdentity> seen_;
};

// The layer installed by the innermost FileLayerScope, else the process's own.
FileLayer& file_layer();

// Where a file of the pool is, for its name in the pool folder ("PIKRAPLY.DAT",
// "history/..."): the current layer's pool folder joined with the name. An absolute name, and
// any name while the pool folder is the one the program was started in, is left as it is.
std::string pool_path(const std::string& name);

class FileLayerScope {
 public:
  explicit FileLayerScope(FileLayer& layer);
  ~FileLayerScope();
  FileLayerScope(const FileLayerScope&) = delete;
  FileLayerScope& operator=(const FileLayerScope&) = delete;

 private:
  FileLayer* previous_;
};

}  // namespace brackivo
