// The pool folders of the end-to-end tests: removed once their test has passed, kept for a
// look when it failed, with a line that says where.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

class PoolFolders : public ::testing::EmptyTestEventListener {
 public:
  // A test's workers make their folders on threads of their own.
  void made(const fs::path& pool) {
    std::lock_guard<std::mutex> guard(lock_);
    made_.insert(pool);
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::set<fs::path> folders;
    {
      std::lock_guard<std::mutex> guard(lock_);
      folders.swap(made_);
    }
    for (const fs::path& pool : folders) {
      if (test.result()->Failed()) {
        std::printf("%s.%s kept its pool folder %s\n", test.test_suite_name(), test.name(),
                    pool.c_str());
      } else {
        std::error_code ignored;
        fs::remove_all(pool, ignored);
      }
    }
  }

 private:
  std::mutex lock_;
  std::set<fs::path> made_;
};

const bool kInstalled = [] {
  auto* folders = new PoolFolders;  // the listener list owns it
  ::testing::UnitTest::GetInstance()->listeners().Append(folders);
  on_pool_made() = [folders](const fs::path& pool) { folders->made(pool); };
  return true;
}();

}  // namespace
}  // namespace brackivo::e2e
