#include "platform/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::TempFolder;

TEST(InputFile, ReadsOnlyARegularFileUpToItsBound) {
  TempFolder folder;
  testing::write_file_bytes("small.csv", "Name\r\n");
  testing::write_file_bytes("bound.csv", std::string(1000, 'x'));
  std::filesystem::resize_file(pool_path("bound.csv"), 1000);
  testing::write_file_bytes("big.csv", "");
  std::filesystem::resize_file(pool_path("big.csv"),
                               1001);  // a sparse file: nothing to read but zeros
  ASSERT_EQ(::mkfifo(pool_path("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(pool_path("folder"));

  EXPECT_EQ(read_input_file("small.csv", 1000, "at most 1000 bytes").bytes, "Name\r\n");
  EXPECT_EQ(read_input_file("bound.csv", 1000, "at most 1000 bytes").bytes.size(), 1000u);
  struct Case {
    std::string path, says;
  } cases[] = {
      {"big.csv", "big.csv is too big: at most 1000 bytes"},
      {"folder", "folder is a folder, not a file"},
      {".", ". is a folder, not a file"},
      {"pipe", "pipe is not a regular file"},  // and no writer keeps it waiting
      {"/dev/zero", "/dev/zero is not a regular file"},
      {"missing.csv", "cannot read missing.csv: No such file or directory"},
  };
  for (const Case& c : cases) {
    InputFile file = read_input_file(c.path, 1000, "at most 1000 bytes");
    EXPECT_EQ(file.error.substr(0, c.says.size()), c.says) << c.path << ": " << file.error;
    EXPECT_TRUE(file.bytes.empty()) << c.path;
  }
}

}  // namespace
}  // namespace brackivo
