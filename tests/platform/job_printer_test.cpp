#include "platform/job_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/test_pc.h"

namespace brackivo {
namespace {

namespace fs = std::filesystem;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;

// Every byte value, CR LF and FF among them: a job must arrive exactly as made.
std::string all_bytes() {
  std::string s;
  for (int i = 0; i < 256; ++i)
    s += char(i);
  return s + "\r\n\f";
}

bool print_job(Printer& printer, std::initializer_list<std::string> pieces) {
  printer.begin_job();
  for (const auto& p : pieces)
    printer.write(p);
  return printer.end_job();
}

class JobPrinterTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(JobPrinterTest, DefaultAppendsEachWholeJobToLpt1InThePoolFolder) {
  JobPrinter printer("");
  EXPECT_TRUE(print_job(printer, {"first ", all_bytes()}));
  EXPECT_TRUE(print_job(printer, {"second\r\n"}));
  EXPECT_EQ(read_file_bytes("LPT1.PRN"), "first " + all_bytes() + "second\r\n");
  EXPECT_FALSE(printer.failed());
}

TEST_F(JobPrinterTest, FileDestinationIsAppendedToAndLeftAloneWhenItCannotBeOpened) {
  write_file_bytes("sheets.prn", "old\r\n");
  JobPrinter printer("sheets.prn");
  EXPECT_TRUE(print_job(printer, {"new\r\n"}));
  EXPECT_EQ(read_file_bytes("sheets.prn"), "old\r\nnew\r\n");

  JobPrinter nowhere("no-such-folder/sheets.prn");
  nowhere.begin_job();
  EXPECT_TRUE(nowhere.failed());  // known at once, so a screen copy stops at its first byte
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_FALSE(nowhere.end_job());
  EXPECT_FALSE(nowhere.fault().empty());
  EXPECT_FALSE(fs::exists(pool_path("no-such-folder")));

  fs::create_directory(pool_path("a-folder"));
  JobPrinter folder("a-folder");
  EXPECT_FALSE(print_job(folder, {"x"}));
}

TEST_F(JobPrinterTest, AFullDeviceFailsTheJob) {
  JobPrinter printer("/dev/full");
  printer.begin_job();
  EXPECT_TRUE(printer.write(all_bytes()));
  EXPECT_FALSE(printer.end_job());
  EXPECT_TRUE(printer.failed());
  // The next job starts afresh.
  JobPrinter file("ok.prn");
  EXPECT_TRUE(print_job(file, {"x"}));
}

// Whoever prints, root too: the write permissions are the file's owner's word.
TEST_F(JobPrinterTest, ReadOnlyFileIsNotTouched) {
  write_file_bytes("sheets.prn", "old\r\n");
  fs::permissions(pool_path("sheets.prn"), fs::perms::owner_read);
  JobPrinter printer("sheets.prn");
  EXPECT_FALSE(print_job(printer, {"new"}));
  EXPECT_EQ(read_file_bytes("sheets.prn"), "old\r\n");
}

TEST_F(JobPrinterTest, CommandRunsOncePerJobWithTheJobOnItsInput) {
  JobPrinter printer("|cat >> out.bin; echo run >> runs.txt");
  EXPECT_TRUE(printer.is_command());
  printer.begin_job();
  for (int i = 0; i < 3; ++i)
    printer.write(all_bytes());
  EXPECT_FALSE(fs::exists(pool_path("runs.txt")));  // nothing runs until the job is whole
  EXPECT_TRUE(printer.end_job());
  EXPECT_TRUE(print_job(printer, {"tail"}));
  EXPECT_EQ(read_file_bytes("out.bin"), all_bytes() + all_bytes() + all_bytes() + "tail");
  EXPECT_EQ(read_file_bytes("runs.txt"), "run\nrun\n");
}

TEST_F(JobPrinterTest, CommandFaultsFailTheJob) {
  struct Case {
    const char* destination;
    size_t job_bytes;
  };
  for (Case c : {Case{"|cat > /dev/null; exit 3", 10}, Case{"|no-such-printer-command-here", 10},
                 Case{"|kill -9 $$", 10}, Case{"|", 10}, Case{"|   ", 10},
                 // Stops reading at once: the writes meet a closed pipe, which must neither
                 // end the program nor pass for a delivered job.
                 Case{"|exec 0<&-; sleep 0.2", 1 << 20}}) {
    SCOPED_TRACE(c.destination);
    JobPrinter printer(c.destination);
    printer.begin_job();
    printer.write(std::string(c.job_bytes, 'x'));
    EXPECT_FALSE(printer.end_job());
    EXPECT_TRUE(printer.failed());
    EXPECT_FALSE(printer.fault().empty());
  }
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST_F(JobPrinterTest, CommandOutputDoesNotReachTheScreen) {
  // The command's standard output and error would land on the full-screen display.
  JobPrinter printer("|cat; echo oops >&2; ls -l /proc/self/fd/1 /proc/self/fd/2 > fds.txt");
  EXPECT_TRUE(print_job(printer, {"visible?"}));
  std::string fds = read_file_bytes("fds.txt");
  EXPECT_NE(fds.find("/proc/self/fd/2 -> /dev/null"), std::string::npos) << fds;
}

TEST_F(JobPrinterTest, EnvironmentChoosesTheDestination) {
  const char* saved = std::getenv(kPrinterVariable);
  std::string keep = saved ? saved : "";
  ::unsetenv(kPrinterVariable);
  EXPECT_TRUE(print_job(*make_job_printer_from_environment(), {"a"}));
  ::setenv(kPrinterVariable, "", 1);
  EXPECT_TRUE(print_job(*make_job_printer_from_environment(), {"b"}));
  ::setenv(kPrinterVariable, "other.prn", 1);
  EXPECT_TRUE(print_job(*make_job_printer_from_environment(), {"c"}));
  ::setenv(kPrinterVariable, "|cat > piped.prn", 1);
  EXPECT_TRUE(print_job(*make_job_printer_from_environment(), {"d"}));
  if (saved)
    ::setenv(kPrinterVariable, keep.c_str(), 1);
  else
    ::unsetenv(kPrinterVariable);
  EXPECT_EQ(read_file_bytes("LPT1.PRN"), "ab");
  EXPECT_EQ(read_file_bytes("other.prn"), "c");
  EXPECT_EQ(read_file_bytes("piped.prn"), "d");
}

// A printer that takes nothing, on the scripted console: the job waits tick by tick on the
// machine, so that Esc cancels it.
class BlockedJobTest : public testing::PcTest {
 protected:
  // The process id the command wrote into that file; 0 when there is none.
  static pid_t pid_in(const char* file) {
    std::ifstream in(pool_path(file));
    pid_t pid = 0;
    in >> pid;
    return pid;
  }
  // Whether the process has ended (gone, or a zombie its new parent has yet to reap). A
  // process signalled by the cancel ends on its own time, so this waits a while for it.
  static bool ended(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
      std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      size_t paren = stat.rfind(')');
      if (!in || paren == std::string::npos || stat.compare(paren, 3, ") Z") == 0) return true;
      ::usleep(10000);
    }
    return false;
  }
};

TEST_F(BlockedJobTest, EscCancelsACommandThatNeverEndsAndEndsItsWholePipeline) {
  // The shell waits for a child of its own: the cancel must reach both.
  JobPrinter printer("|sleep 1000 & echo $! > sleep.pid; echo $$ > shell.pid; wait; echo >x");
  int notices = 0;
  printer.set_waiting_notice([&] { ++notices; });
  feed(Script().pause(3).key(keys::kEsc));
  printer.begin_job();
  printer.write(all_bytes());
  EXPECT_FALSE(printer.end_job());
  EXPECT_TRUE(printer.cancelled());
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.fault(), "printing cancelled");
  EXPECT_TRUE(machine_->keyboard.empty());  // the Esc was the cancel, not a key for later
  EXPECT_EQ(notices, 1);                    // once, however many ticks the job waited
  ASSERT_GT(pid_in("shell.pid"), 0);
  ASSERT_GT(pid_in("sleep.pid"), 0);
  EXPECT_TRUE(ended(pid_in("shell.pid")));
  EXPECT_TRUE(ended(pid_in("sleep.pid")));
  EXPECT_FALSE(fs::exists(pool_path("x")));

  // The next job starts afresh.
  JobPrinter quick("|cat > out.bin");
  quick.set_waiting_notice([&] { ++notices; });
  EXPECT_TRUE(print_job(quick, {"next"}));
  EXPECT_EQ(notices, 1);  // a job that goes through is no cause for one
  EXPECT_FALSE(quick.cancelled());
  EXPECT_EQ(read_file_bytes("out.bin"), "next");
}

TEST_F(BlockedJobTest, KeysOtherThanEscWaitTheirTurnAndACommandThatReadsNothingIsCancelled) {
  // A command that never reads: the job fills the pipe and then cannot go on.
  JobPrinter printer("|echo $$ > shell.pid; exec sleep 1000");
  feed(Script().type_ahead('a').type_ahead(keys::kDown).pause(2).key(keys::kEsc));
  printer.begin_job();
  printer.write(std::string(1 << 20, 'x'));
  EXPECT_FALSE(printer.end_job());
  EXPECT_TRUE(printer.cancelled());
  EXPECT_TRUE(ended(pid_in("shell.pid")));

  // Typed ahead and no Esc: the keys stay for the program once the job is through.
  JobPrinter slow("|sleep 0.2; cat > /dev/null");
  feed(Script().type_ahead('a').type_ahead(keys::kDown));
  EXPECT_TRUE(print_job(slow, {"x"}));
  ASSERT_EQ(machine_->keyboard.size(), 2);
  EXPECT_EQ(machine_->keyboard.pop()->code(), 'a');
  EXPECT_EQ(machine_->keyboard.pop()->code(), keys::kDown);
}

TEST_F(BlockedJobTest, AFifoThatNobodyReadsFailsAtOnceAndOneThatTakesNothingIsCancelled) {
  ASSERT_EQ(::mkfifo(pool_path("printer.fifo").c_str(), 0600), 0);
  JobPrinter printer("printer.fifo");
  printer.begin_job();  // would block forever in a plain open
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.fault(), "nothing reads printer.fifo");
  EXPECT_FALSE(printer.end_job());
  EXPECT_FALSE(printer.cancelled());

  // A reader that never reads: the pipe fills, and the job waits until Esc.
  int reader = ::open(pool_path("printer.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  feed(Script().pause(2).key(keys::kEsc));
  printer.begin_job();
  EXPECT_FALSE(printer.failed());
  printer.write(std::string(1 << 20, 'x'));
  EXPECT_FALSE(printer.end_job());
  EXPECT_TRUE(printer.cancelled());
  ::close(reader);
}

}  // namespace
}  // namespace brackivo
