#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::FaultHookGuard;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

TEST(FileExists, MatchesNamesAndDosWildcards) {
  TempFolder folder;
  write_file_bytes("PIKRATMS.DAT", "x");
  write_file_bytes("SCORES.DAT", "");
  write_file_bytes("README", "x");
  fs::create_directory(pool_path("FOLDER.DAT"));

  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"PIKRATMS.DAT", true},
      {"SCORES.DAT", true},
      {"pikratms.dat", false},
      {"*.DAT", true},
      {"PIKRA???.DAT", true},
      {"pikra*.dat", true},
      {"PIKRA?.DAT", false},
      {"*.*", true},
      {"READ*.*", true},
      {"NOPE*", false},
      {"FOLDER.DAT", false},
      {"FOLDER.*", false},
      {"", false},
      {"?", false},
      {"*/PIKRATMS.DAT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_exists(pool_path(c.name)), c.found) << c.name;

  // A name of 65 characters is refused even when such a file exists.
  std::string long_name(65, 'A');
  write_file_bytes(long_name, "x");
  EXPECT_FALSE(file_exists(pool_path(long_name)));
  EXPECT_EQ(file_size(pool_path(long_name)), -1);
  write_file_bytes(std::string(64, 'B'), "x");
  EXPECT_TRUE(file_exists(pool_path(std::string(64, 'B'))));
  // A folder part does not count against the limit.
  EXPECT_TRUE(file_exists((folder.path() / "PIKRATMS.DAT").string()));
}

TEST(FileSize, GivesTheFirstMatchOrMinusOne) {
  TempFolder folder;
  write_file_bytes("A.DAT", "12345");
  EXPECT_EQ(file_size(pool_path("A.DAT")), 5);
  EXPECT_EQ(file_size(pool_path("?.DAT")), 5);
  EXPECT_EQ(file_size(pool_path("MISSING.DAT")), -1);
  write_file_bytes("EMPTY.DAT", "");
  EXPECT_EQ(file_size(pool_path("EMPTY.DAT")), 0);
}

TEST(DeleteFile, RemovesAFileOnce) {
  TempFolder folder;
  write_file_bytes("OLD.DAT", "old");
  EXPECT_TRUE(delete_file(pool_path("OLD.DAT")));
  EXPECT_FALSE(file_exists(pool_path("OLD.DAT")));
  EXPECT_FALSE(delete_file(pool_path("OLD.DAT")));
}

TEST(Handles, OpenAndClose) {
  TempFolder folder;
  write_file_bytes("NCAA.QSL", std::string("0123456789", 10));
  int h = open_file(pool_path("NCAA.QSL"));
  ASSERT_GE(h, 5);  // above the standard devices
  char buf[8] = {};
  EXPECT_EQ(::read(h, buf, 8), 8);
  close_file(h);
  EXPECT_EQ(::fcntl(h, F_GETFD), -1);

  EXPECT_EQ(open_file(pool_path("MISSING.QSL")), -1);
  fs::create_directory(pool_path("DIR.QSL"));
  EXPECT_EQ(open_file(pool_path("DIR.QSL")), -1);
  close_file(2);  // the standard devices stay open
  EXPECT_NE(::fcntl(2, F_GETFD), -1);
}

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsPermissions) {
  TempFolder folder;
  write_file_bytes("A.DAT", "old");
  ::chmod(pool_path("A.DAT").c_str(), 0640);
  ASSERT_TRUE(write_file_atomically(pool_path("A.DAT"), "new\r\n", "A.TMP"));
  EXPECT_EQ(read_file_bytes("A.DAT"), "new\r\n");
  EXPECT_FALSE(fs::exists(pool_path("A.TMP")));
  struct stat st;
  ASSERT_EQ(::stat(pool_path("A.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A stale temporary file from an interrupted rewrite is no obstacle.
  write_file_bytes("A.TMP", "stale");
  ::chmod(pool_path("A.TMP").c_str(), 0444);
  ASSERT_TRUE(write_file_atomically(pool_path("A.DAT"), "", "A.TMP"));
  EXPECT_EQ(read_file_bytes("A.DAT"), "");
}

TEST(WriteFileAtomically, AFailedStepLeavesTheOldFileAndNoTemporary) {
  TempFolder folder;
  struct Case {
    FileStep step;
    int error;
    const char* message;
  } cases[] = {
      {FileStep::kOpen, EROFS, "Folder is read-only"},
      {FileStep::kWrite, ENOSPC, "Disk full"},
      {FileStep::kFlush, EIO, "Disk error"},
      {FileStep::kRename, EACCES, "No permission to write"},
  };
  for (const Case& c : cases) {
    write_file_bytes("A.DAT", "old contents\r\n");
    FaultHookGuard guard([&](FileStep step, const std::string& path) {
      return step == c.step && path == pool_path("A.DAT") ? c.error : 0;
    });
    SaveStatus status = write_file_atomically(pool_path("A.DAT"), "new contents\r\n", "A.TMP");
    EXPECT_FALSE(status.ok) << int(c.step);
    EXPECT_EQ(status.message, c.message);
    EXPECT_LE(status.message.size(), 27u);
    EXPECT_EQ(read_file_bytes("A.DAT"), "old contents\r\n");
    EXPECT_FALSE(fs::exists(pool_path("A.TMP")));
  }
}

// The new file reaches the disk before it takes the old one's place, and the folder, which
// holds the new name, after: a power cut then finds the old file or the new one, whole.
TEST(WriteFileAtomically, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
  TempFolder folder;
  fs::create_directory(pool_path("pool"));
  write_file_bytes("pool/A.DAT", "old contents\r\n");
  struct stat pool_folder;
  ASSERT_EQ(::stat(pool_path("pool").c_str(), &pool_folder), 0);
  std::vector<std::string> steps;
  folder.files().sync = [&](int fd) {
    struct stat st;
    EXPECT_EQ(::fstat(fd, &st), 0);
    if (S_ISDIR(st.st_mode))
      steps.push_back(st.st_ino == pool_folder.st_ino && st.st_dev == pool_folder.st_dev
                          ? "flush the pool folder"
                          : "flush another folder");
    else
      steps.push_back("flush " + read_file_bytes("/proc/self/fd/" + std::to_string(fd)));
    return ::fsync(fd);
  };
  FaultHookGuard watch([&](FileStep step, const std::string&) {
    if (step == FileStep::kRename) steps.push_back("rename");
    return 0;
  });
  ASSERT_TRUE(write_file_atomically(pool_path("pool/A.DAT"), "new contents\r\n", "A.TMP"));
  EXPECT_EQ(steps, (std::vector<std::string>{"flush new contents\r\n", "rename",
                                             "flush the pool folder"}));
  EXPECT_EQ(read_file_bytes("pool/A.DAT"), "new contents\r\n");
}

TEST(WriteFileAtomically, ReportsRealFailures) {
  TempFolder folder;
  write_file_bytes("A.DAT", "old");
  fs::create_directory(pool_path("A.TMP"));  // the temporary name is taken by a folder
  fs::create_directory(pool_path("A.TMP/x"));
  SaveStatus status = write_file_atomically(pool_path("A.DAT"), "new", "A.TMP");
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(read_file_bytes("A.DAT"), "old");

  status = write_file_atomically(pool_path("NO-SUCH-FOLDER/A.DAT"), "new", "A.TMP");
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.message, "Folder not found");
}

TEST(FileErrors, EveryMessageFitsAMessageBoxLine) {
  for (int e = 0; e < 140; ++e)
    EXPECT_LE(describe_file_error(e).size(), 27u) << e;
}

}  // namespace
}  // namespace brackivo
