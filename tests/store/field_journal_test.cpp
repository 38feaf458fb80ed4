#include "store/field_journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "store/data_files.h"
#include "store/own_teams.h"
#include "store/ratings_file.h"
#include "store/region_names_file.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

namespace fs = std::filesystem;
using testing::read_file_bytes;
using testing::write_file_bytes;

const char* const kFiles[] = {kOwnTeamsFile, kRegionNamesFile, kResultsFile, kRatingsFile};

// A results file whose first place holds `team`, every other place blank.
std::string results(const std::string& team) {
  std::string bytes = team + "\r\n";
  for (int i = 1; i < kBracketValues; ++i)
    bytes += " \r\n";
  return bytes;
}

std::map<std::string, std::string> files_now() {
  std::map<std::string, std::string> files;
  for (const char* f : kFiles)
    files[f] = fs::exists(pool_path(f)) ? read_file_bytes(f) : "(none)";
  return files;
}

// What a reader of the command front ends reads of a one-value-a-line file.
std::vector<std::string> values_read(DataKind kind, const char* file) {
  std::vector<std::string> values;
  EXPECT_EQ(read_values_checked(kind, values, file).problem, "") << file;
  return values;
}

TEST(FieldJournal, FourFilesChangeTogetherAndAFailedSavePutsBackThoseBefore) {
  testing::TempFolder folder;
  write_file_bytes(kOwnTeamsFile, "Qwerty\r\n");
  write_file_bytes(kRatingsFile, "Qwerty,3\r\n");
  const auto before = files_now();
  const std::vector<JointSave> saves = {
      joint_write(kOwnTeamsFile, "Troy\r\n"), joint_write(kRegionNamesFile, "South\r\n"),
      joint_write(kRatingsFile, std::nullopt), joint_write(kResultsFile, results("Troy"))};

  // The last file finds the disk full: the three before it, a removal among them, go back.
  folder.files().fault_hook = [](FileStep step, const std::string& path) {
    return step == FileStep::kWrite && path.find(kResultsFile) != std::string::npos ? ENOSPC : 0;
  };
  JointOutcome failed = save_jointly(saves);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.failure,
            "PIKRATMS.DAT was not saved: Disk full; TEAMS.DAT, REGIONS.DAT and RATINGS.DAT, "
            "saved before, are put back: the pool is as it was");
  EXPECT_TRUE(failed.saved.empty());
  EXPECT_EQ(files_now(), before);
  EXPECT_FALSE(fs::exists(pool_path(kFieldJournalFile)));

  // The first save fails: nothing else is tried.
  folder.files().fault_hook = [](FileStep step, const std::string& path) {
    return step == FileStep::kWrite && path.find(kOwnTeamsFile) != std::string::npos ? ENOSPC : 0;
  };
  EXPECT_EQ(save_jointly(saves).failure, "TEAMS.DAT was not saved: Disk full; nothing was written");
  EXPECT_EQ(files_now(), before);

  folder.files().fault_hook = nullptr;
  JointOutcome done = save_jointly(saves);
  ASSERT_TRUE(done) << done.failure;
  ASSERT_EQ(done.saved.size(), 4u);
  EXPECT_EQ(done.saved[2].first, kRatingsFile);
  EXPECT_EQ(files_now(), (std::map<std::string, std::string>{{kOwnTeamsFile, "Troy\r\n"},
                                                             {kRegionNamesFile, "South\r\n"},
                                                             {kResultsFile, results("Troy")},
                                                             {kRatingsFile, "(none)"}}));
  EXPECT_FALSE(fs::exists(pool_path(kFieldJournalFile)));
  EXPECT_TRUE(save_jointly({}));
}

// A journal as the version that changed three files together left it (the same lines, no
// ratings among them) after a crash, with RATINGS.DAT written since by `odds import`: the
// three read as the journal keeps them, the ratings as they stand, and the next writer puts
// back the three alone.
TEST(FieldJournal, AJournalOfThreeFilesLeftByAnEarlierRunReadsAndIsUndone) {
  testing::TempFolder folder;
  write_file_bytes(kOwnTeamsFile, "Troy\r\n");
  write_file_bytes(kRegionNamesFile, "South\r\nEast\r\nWest\r\nMidwest\r\n");
  write_file_bytes(kRatingsFile, "Troy,1.5\r\n");
  write_file_bytes(kResultsFile, results("Troy"));
  write_file_bytes(kFieldJournalFile,
                   "BRACKIVO JOURNAL 1\n"
                   "FILE TEAMS.DAT 8\nQwerty\r\n\n"
                   "FILE REGIONS.DAT -\n"
                   "FILE PIKRATMS.DAT " +
                       std::to_string(results("Qwerty").size()) + "\n" + results("Qwerty") +
                       "\nEND\n");
  EXPECT_EQ(values_read(DataKind::kOwnTeams, kOwnTeamsFile), std::vector<std::string>{"Qwerty"});
  EXPECT_TRUE(values_read(DataKind::kRegionNames, kRegionNamesFile).empty());
  std::map<std::string, double> ratings;
  EXPECT_EQ(read_ratings(ratings).problem, "");
  EXPECT_EQ(ratings, (std::map<std::string, double>{{"Troy", 1.5}}));

  std::vector<std::string> put_back;
  ASSERT_TRUE(undo_joint_change(&put_back));
  EXPECT_EQ(put_back, (std::vector<std::string>{kOwnTeamsFile, kRegionNamesFile, kResultsFile}));
  EXPECT_EQ(files_now(), (std::map<std::string, std::string>{{kOwnTeamsFile, "Qwerty\r\n"},
                                                             {kRegionNamesFile, "(none)"},
                                                             {kResultsFile, results("Qwerty")},
                                                             {kRatingsFile, "Troy,1.5\r\n"}}));
  EXPECT_FALSE(fs::exists(pool_path(kFieldJournalFile)));

  // A journal cut short is no journal of this program's: nothing is put back from it.
  write_file_bytes(kFieldJournalFile, "BRACKIVO JOURNAL 1\nFILE TEAMS.DAT 8\nQwe");
  EXPECT_FALSE(undo_joint_change());
  EXPECT_EQ(read_file_bytes(kOwnTeamsFile), "Qwerty\r\n");
}

}  // namespace
}  // namespace brackivo
