#pragma once
// A test's own emulated PC on the scripted console, in a temporary pool folder of its own,
// and readers of the screen for assertions.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_layer.h"
#include "platform/machine.h"
#include "platform/scripted_console.h"

namespace brackivo::testing {

// The folder of the test, removed afterwards; meanwhile it is the pool folder of a file
// layer of its own (nothing read yet, no fault hook). The process's current directory is
// left as it is.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  FileLayer& files() { return files_; }

 private:
  std::filesystem::path path_;
  FileLayer files_;
  FileLayerScope files_scope_{files_};
};

// A fault hook on the current file layer for the guard's lifetime.
class FaultHookGuard {
 public:
  explicit FaultHookGuard(FileFaultHook hook);
  ~FaultHookGuard();
  FaultHookGuard(const FaultHookGuard&) = delete;
  FaultHookGuard& operator=(const FaultHookGuard&) = delete;

 private:
  FileFaultHook previous_;
};

// A relative path names a file of the pool folder (pool_path), as the program reads it.
std::string read_file_bytes(const std::filesystem::path& path);
void write_file_bytes(const std::filesystem::path& path, const std::string& bytes);

// Base fixture: a scripted console, a machine at 50 rows, installed as pc(), in a temporary
// folder. Feed a script with feed(); run dialog code; catch ScriptExhausted with
// run_until_exhausted().
class PcTest : public ::testing::Test {
 protected:
  PcTest();
  ~PcTest() override;

  void feed(const Script& script) { console_.feed(script); }
  // Runs f; a ScriptExhausted thrown from it ends it quietly. Returns whether it was thrown.
  template <typename F>
  bool run_until_exhausted(F&& f) {
    try {
      f();
    } catch (const ScriptExhausted&) {
      return true;
    }
    return false;
  }

  // Characters of the active page from (row, col), `len` cells.
  std::string text_at(int row, int col, int len) const;
  int attr_at(int row, int col) const;
  char char_at(int row, int col) const;
  // The whole page as readable text: one line of characters per row (CP437 bytes as they
  // are, control bytes shown as '.'), and one of hex attributes per row.
  std::string screen_text() const;
  std::string screen_attrs() const;
  // True when `text` appears anywhere on the page.
  bool screen_contains(const std::string& text) const;

  ScriptedConsole console_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<MachineScope> scope_;
  TempFolder folder_;
};

}  // namespace brackivo::testing
