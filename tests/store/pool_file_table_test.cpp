// The table of the pool's files against what the saves, history and restore do: every data
// file of the table saves through its temporary name, keeps its versions and gets them back.
#include "store/pool_file_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/data_files.h"
#include "store/history.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

std::string lines(int n, const std::string& value) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += value + "\r\n";
  return out;
}

// Two files of each kind, as the saves write them.
std::pair<std::string, std::string> samples(DataKind kind) {
  switch (kind) {
    case DataKind::kResults:
      return {lines(144, " "), lines(144, "Duke")};
    case DataKind::kPlayers:
      return {"Ann\r\n" + lines(144, " "), "Bob\r\n" + lines(144, "Duke")};
    case DataKind::kScores:
      return {std::string("Ann") + std::string(19, ' ') + " 12\r\n",
              std::string("Bob") + std::string(19, ' ') + " 30\r\n"};
    case DataKind::kOwnTeams:
      return {"Omaha\r\n", "Omaha\r\nTroy\r\n"};
    case DataKind::kRegionNames:
      return {"South\r\nWest\r\nEast\r\nMidwest\r\n", "East\r\nWest\r\nSouth\r\nMidwest\r\n"};
    case DataKind::kRatings:
      return {"Duke,20.5\r\n", "Duke,20.5\r\nTroy,-3\r\n"};
    case DataKind::kTiebreak:
      return {"Ann\t140\r\n", "Ann\t140\r\nBob\t128\r\n*\t137\r\n"};
    case DataKind::kPrizes:
      return {"1\t60\r\n2\t40\r\n", "1\t60\r\n2\t30\r\n3\t10\r\nfee\t5\r\n"};
  }
  return {};
}

TEST(PoolFileTable, EveryDataFileSavesKeepsAndRestoresItsVersions) {
  TempFolder folder;
  int data_files = 0;
  for (const PoolFile& file : pool_file_table()) {
    if (file.role != PoolFileRole::kData) continue;
    SCOPED_TRACE(file.name);
    ++data_files;
    const PoolFile* temp = find_pool_file(file.partner);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->role, PoolFileRole::kTemporary);
    EXPECT_STREQ(temp->partner, file.name);

    const auto [older, newer] = samples(file.kind);
    ASSERT_TRUE(write_data_file(file.name, older));
    ASSERT_TRUE(write_data_file(file.name, newer));
    EXPECT_FALSE(std::filesystem::exists(pool_path(file.partner)));
    std::optional<HistoryVersion> kept;
    for (const HistoryVersion& v : list_history())
      if (v.file == file.name) kept = v;
    ASSERT_TRUE(kept);
    ASSERT_TRUE(restore_version(*kept));
    EXPECT_EQ(read_file_bytes(file.name), older);
  }
  EXPECT_EQ(data_files, 8);
}

}  // namespace
}  // namespace brackivo
