// The paid places from the command line: set, listed, cleared, refused with the reason, and
// a damaged file said with its line and never rewritten.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_list.h"
#include "store/data_files.h"
#include "store/history.h"
#include "store/prizes_file.h"
#include "support/command_run.h"
#include "support/test_pc.h"

namespace brackivo::testing {
namespace {

TEST(PrizesCommand, PlacesAreSetListedAndCleared) {
  TempFolder folder;
  CommandRun none = run_command(run_prizes_command, {"prizes"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "brackivo prizes: no places are paid (none set)\n");

  CommandRun set = run_command(run_prizes_command, {"prizes", "60", "30", "10", "--fee", "5.50"});
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.err, "brackivo prizes: 3 places paid: 60, 30, 10; entry fee 5.5\n");
  EXPECT_EQ(read_file_bytes(kPrizesFile), "1\t60\r\n2\t30\r\n3\t10\r\nfee\t5.5\r\n");
  EXPECT_EQ(run_command(run_prizes_command, {"prizes"}).out, "1\t60\n2\t30\n3\t10\nfee\t5.5\n");

  // A new set replaces the whole: the fee goes when it is not given again.
  ASSERT_EQ(run_command(run_prizes_command, {"prizes", "33.33", "66.67"}).status, 0);
  EXPECT_EQ(read_file_bytes(kPrizesFile), "1\t33.33\r\n2\t66.67\r\n");

  CommandRun cleared = run_command(run_prizes_command, {"prizes", "--clear"});
  EXPECT_EQ(cleared.status, 0);
  EXPECT_EQ(cleared.err, "brackivo prizes: cleared: no place is paid\n");
  EXPECT_FALSE(std::filesystem::exists(pool_path(kPrizesFile)));
  // Every version the saves replaced is kept.
  int kept = 0;
  for (const HistoryVersion& v : list_history())
    kept += v.file == kPrizesFile;
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(run_command(run_prizes_command, {"prizes", "--clear"}).err,
            "brackivo prizes: no places were paid; nothing was changed\n");
}

TEST(PrizesCommand, BadSharesAndFeesAreRefusedWithTheReason) {
  TempFolder folder;
  write_file_bytes(kPrizesFile, "1\t50\r\n");
  const std::string rule = ": a positive number of at most two decimals, at most 1000000\n";
  struct Refused {
    std::vector<std::string> args;
    std::string err;  // "" where the parser refuses it (its line and the hint of --help)
  };
  for (const Refused& r : {
           Refused{{"prizes", "1", "1", "1", "1", "1", "1"},
                   "brackivo prizes: 6 shares: a pool pays at most 5 places\n"},
           Refused{{"prizes", "60", "0"}, "brackivo prizes: SHARE \"0\"" + rule},
           Refused{{"prizes", "60", "-5"}, "brackivo prizes: SHARE \"-5\"" + rule},
           Refused{{"prizes", "sixty"}, "brackivo prizes: SHARE \"sixty\"" + rule},
           Refused{{"prizes", "1e3"}, "brackivo prizes: SHARE \"1e3\"" + rule},
           Refused{{"prizes", "10.125"}, "brackivo prizes: SHARE \"10.125\"" + rule},
           Refused{{"prizes", "2000000"}, "brackivo prizes: SHARE \"2000000\"" + rule},
           Refused{{"prizes", "60", "--fee", "0"}, "brackivo prizes: --fee \"0\"" + rule},
           Refused{{"prizes", "--fee", "5"}, ""},
           Refused{{"prizes", "60", "--clear"}, ""},
       }) {
    CommandRun run = run_command(run_prizes_command, r.args);
    EXPECT_EQ(run.status, 2) << r.args[1];
    if (!r.err.empty()) {
      EXPECT_EQ(run.err, r.err);
    }
  }
  EXPECT_EQ(read_file_bytes(kPrizesFile), "1\t50\r\n");
}

TEST(PrizesCommand, ADamagedFileIsSaidWithItsLineAndKept) {
  TempFolder folder;
  struct Damaged {
    const char* bytes;
    const char* problem;
  };
  for (const Damaged& d : {
           Damaged{"1\t50\r\n3\t20\r\n",
                   "PRIZES.DAT line 2: \"3\" where place 2's line was expected"},
           Damaged{"1 50\r\n",
                   "PRIZES.DAT line 1: not a prize line (a place or \"fee\", a tab, "
                   "then the amount)"},
           Damaged{"1\t50\r\n2\tnone\r\n",
                   "PRIZES.DAT line 2: \"none\" is no amount (a positive number of at most two "
                   "decimals, at most 1000000)"},
           Damaged{"1\t5\r\n2\t4\r\n3\t3\r\n4\t2\r\n5\t1\r\n6\t1\r\n",
                   "PRIZES.DAT line 6: a pool pays at most 5 places"},
           Damaged{"fee\t5\r\n", "PRIZES.DAT line 1: a fee without any place's share"},
           Damaged{"1\t50\r\nfee\t5\r\n2\t10\r\n",
                   "PRIZES.DAT line 3: a place's line after the fee's"},
           Damaged{"1\t50\r\nfee\t5\r\nfee\t6\r\n", "PRIZES.DAT line 3: a second fee line"},
       }) {
    write_file_bytes(kPrizesFile, d.bytes);
    CommandRun list = run_command(run_prizes_command, {"prizes"});
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.err, std::string("brackivo prizes: ") + d.problem + "\n");
    CommandRun set = run_command(run_prizes_command, {"prizes", "70", "30"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, std::string("brackivo prizes: ") + d.problem + "; nothing was written\n");
    EXPECT_EQ(read_file_bytes(kPrizesFile), d.bytes);
  }
}

}  // namespace
}  // namespace brackivo::testing
