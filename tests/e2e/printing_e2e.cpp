// A pool of a dozen players scored, listed and printed by the real program in a terminal:
// the sheets go to the default printer file, and through a command.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "e2e/pty_harness.h"
#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

std::string two_digits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// A line of SCORES.DAT: the name padded to 21, a blank, a blank and the digits.
std::string score_line(const std::string& name, int total) {
  return name + std::string(21 - name.size(), ' ') + "  " + std::to_string(total);
}

size_t count_of(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
    ++n;
  return n;
}

// A pool folder: the field "E01".."M16" with the first round won by every upper team, and
// twelve players, "Player kk" having the first kk first-round places right (kk points)
// and "CHkk" as champion.
class PoolFolder {
 public:
  PoolFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("brackivo-print-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
    fs::copy_file(BRACKIVO_BUILD_DIR "/NCAA.QSL", path_ / "NCAA.QSL");

    const char* letter = " EWSM";
    std::string value[5][19][3];
    for (int r = 1; r <= 4; ++r)
      for (int s = 1; s <= 8; ++s)
        for (int c = 1; c <= 2; ++c)
          value[r][s][c] = letter[r] + two_digits((s - 1) * 2 + c);
    auto each = [](auto f) {
      for (int r = 1; r <= 4; ++r)
        for (int s = 1; s <= 18; ++s)
          for (int c = 1; c <= 2; ++c)
            f(r, s, c);
    };
    std::string results;
    each([&](int r, int s, int c) {
      std::string v = value[r][s][c];
      if (s >= 9 && s <= 12) v = value[r][(s - 9) * 2 + c][1];
      results += (v.empty() ? " " : v) + "\r\n";
    });
    put_file(path_ / "PIKRATMS.DAT", results);

    std::string players;
    for (int k = 1; k <= 12; ++k) {
      std::string name = "Player " + two_digits(k);
      players += name + "\r\n";
      int place = 0;
      each([&](int r, int s, int c) {
        std::string v = s <= 8 ? value[r][s][c] : "";
        if (s >= 9 && s <= 12) v = value[r][(s - 9) * 2 + c][place++ < k ? 1 : 2];
        if (r == 1 && s == 18) v = c == 1 ? "CH" + two_digits(k) : name;
        players += v + "\r\n";
      });
    }
    put_file(path_ / "PIKRAPLY.DAT", players);
  }
  ~PoolFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

LaunchOptions program(const PoolFolder& pool, std::optional<std::string> printer) {
  LaunchOptions o;
  o.path = BRACKIVO_BINARY;
  o.working_dir = pool.path().string();
  o.env = {{"BRACKIVO_PRINTER", std::move(printer)}};
  return o;
}

// A press and release inside a box of a box menu, which carries the item out at once.
void click(PtyProcess& p, int row, int col) {
  p.mouse_press(row, col);
  p.mouse_release(row, col);
}

// The first row from `from` on that holds the text, 0 if none.
int row_of(const PtyProcess& p, const std::string& text, int from = 1) {
  for (int r = from; r <= p.rows(); ++r)
    if (p.row_text(r).find(text) != std::string::npos) return r;
  return 0;
}

constexpr int kPrintMenuRow[6] = {0, 11, 18, 25, 32, 39};

void open_main_menu(PtyProcess& p) {
  // The title gives way to MAINMENU after two seconds.
  ASSERT_TRUE(p.wait_until([&] { return p.cell(12, 40).bg == 6; }, milliseconds(8000)))
      << p.screen_dump();
  p.settle();
}

void open_print_menu(PtyProcess& p) {
  click(p, 36, 40);
  ASSERT_TRUE(p.wait_for_text("PRINT SHEETS")) << p.screen_dump();
  p.settle();
}

void leave_print_menu(PtyProcess& p) {
  click(p, kPrintMenuRow[5], 40);
  ASSERT_TRUE(p.wait_until([&] { return !p.screen_contains("PRINT SHEETS"); })) << p.screen_dump();
  p.settle();
}

bool wait_for_size(PtyProcess& p, const fs::path& file, size_t size) {
  return p.wait_until([&] {
    std::error_code ec;
    auto s = fs::file_size(file, ec);
    return !ec && s >= size;
  });
}

TEST(Printing, ScoresListedOneSheetViewedAndAllFourSheetsPrintedToTheFile) {
  PoolFolder pool;
  const fs::path lpt1 = pool.path() / "LPT1.PRN";
  PtyProcess p(program(pool, std::nullopt));
  open_main_menu(p);

  // Item 3: the ranking on CALC, highest first.
  click(p, 28, 40);
  ASSERT_TRUE(p.wait_for_text("Player 01")) << p.screen_dump();
  p.settle();
  int top = row_of(p, "Player 12");
  ASSERT_GT(top, 0) << p.screen_dump();
  for (int k = 11; k >= 1; --k)
    EXPECT_EQ(row_of(p, "Player " + two_digits(k)), top + (12 - k)) << p.screen_dump();
  EXPECT_NE(p.row_text(top).find("12"), std::string::npos);
  std::string scores = file_bytes(pool.path() / "SCORES.DAT");
  EXPECT_EQ(count_of(scores, "\r\n"), 12u);
  EXPECT_NE(scores.find(score_line("Player 07", 7) + "\r\n"), std::string::npos) << scores;

  // The third line: Player 10's sheet, then any key back to the list.
  p.down();
  p.down();
  p.settle();
  p.enter();
  ASSERT_TRUE(p.wait_for_text("< Press Any Key To Exit >")) << p.screen_dump();
  p.settle();
  EXPECT_NE(p.row_text(26).find("CH10"), std::string::npos) << p.screen_dump();
  p.send("x");
  ASSERT_TRUE(p.wait_until([&] { return !p.screen_contains("Press Any Key"); }));
  ASSERT_TRUE(p.wait_for_text("Player 12")) << p.screen_dump();
  p.settle();
  p.esc();
  open_main_menu(p);
  EXPECT_FALSE(fs::exists(lpt1));

  // Item 4: the four sheets, one after another.
  open_print_menu(p);
  size_t expected = 0;
  for (int item = 1; item <= 3; ++item) {
    // The size before the click: a sheet may be out before a size read after it.
    size_t before = fs::exists(lpt1) ? fs::file_size(lpt1) : 0;
    click(p, kPrintMenuRow[item], 40);
    ASSERT_TRUE(wait_for_size(p, lpt1, before + 1)) << "sheet " << item;
    ASSERT_TRUE(p.wait_for_text("PRINT SHEETS"));
    p.settle();
    expected = fs::file_size(lpt1);
  }
  click(p, kPrintMenuRow[4], 40);
  ASSERT_TRUE(p.wait_for_text("Player 01")) << p.screen_dump();
  p.settle();
  // The player list keeps the score list's choice: its third name.
  p.enter();
  ASSERT_TRUE(wait_for_size(p, lpt1, expected + 1));
  ASSERT_TRUE(p.wait_for_text("Player 01")) << p.screen_dump();
  p.settle();
  p.esc();
  p.settle();
  leave_print_menu(p);
  click(p, 44, 40);  // leave the program
  auto status = p.wait_exit();
  ASSERT_TRUE(status.has_value()) << p.screen_dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

  const std::string sheets = file_bytes(lpt1);
  const std::string rule = "\xC4";
  // Only the sheets' own line ends and form feeds steer the printer: the screen copies'
  // arrows and other low glyphs arrive as look-alikes.
  for (size_t i = 0; i < sheets.size(); ++i) {
    const uint8_t b = uint8_t(sheets[i]);
    ASSERT_TRUE(b >= 32 || b == '\r' || b == '\n' || b == '\f') << "byte " << int(b) << " at " << i;
  }
  // Blank master sheet: the screen, then the table of points and a form feed.
  const size_t blank_end = sheets.find("  NAME ___________________________________\r\n\f\r\n");
  ASSERT_NE(blank_end, std::string::npos);
  EXPECT_EQ(sheets.substr(50 * 82, 59),
            std::string(23, ' ') + "POINT TOTALS FOR TOURNAMENT ROUNDS\r\n");
  for (int row = 0; row < 50; ++row)
    ASSERT_EQ(sheets.substr(size_t(row) * 82 + 80, 2), "\r\n") << row;
  // Results master sheet, then the pool scores ranked, then Player 03's sheet (no form feed).
  const size_t master = sheets.find("NCAA TOURNAMENT MASTER SHEET\r\n");
  const size_t pool_scores = sheets.find("TOURNAMENT POOL SCORES\r\n");
  const size_t player = sheets.find(std::string(30, ' ') + "Player 03" + std::string(19, ' '));
  ASSERT_NE(master, std::string::npos);
  ASSERT_NE(pool_scores, std::string::npos);
  ASSERT_NE(player, std::string::npos) << sheets.substr(sheets.size() - 5000);
  EXPECT_LT(blank_end, master);
  EXPECT_LT(master, pool_scores);
  EXPECT_LT(pool_scores, player);
  EXPECT_EQ(count_of(sheets, "\f"), 3u);
  EXPECT_LT(sheets.find(std::string(27, ' ') + score_line("Player 12", 12) + "\r\n"),
            sheets.find(std::string(27, ' ') + score_line("Player 01", 1) + "\r\n"));
  EXPECT_TRUE(
      sheets.ends_with("Total Possible Points = 192" + rule + rule + rule + rule + "\r\n\r\n"));
}

TEST(Printing, SheetsGoThroughACommandAndAFailingOneIsReported) {
  PoolFolder pool;
  {
    PtyProcess p(program(pool, "|iconv -f CP437 -t UTF-8 >> sheets.txt"));
    open_main_menu(p);
    click(p, 28, 40);  // calculate, so that there are scores to print
    ASSERT_TRUE(p.wait_for_text("Player 01")) << p.screen_dump();
    p.settle();
    p.esc();
    open_main_menu(p);
    open_print_menu(p);
    click(p, kPrintMenuRow[3], 40);
    ASSERT_TRUE(wait_for_size(p, pool.path() / "sheets.txt", 1));
    p.settle();
    leave_print_menu(p);
    click(p, 44, 40);
    ASSERT_TRUE(p.wait_exit().has_value());
  }
  const std::string text = file_bytes(pool.path() / "sheets.txt");
  EXPECT_NE(text.find("TOURNAMENT POOL SCORES"), std::string::npos) << text;
  EXPECT_NE(text.find("\u2500\u2500\u2500"), std::string::npos);  // the rules, as UTF-8
  EXPECT_NE(text.find(score_line("Player 12", 12) + "\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(pool.path() / "LPT1.PRN"));

  PtyProcess p(program(pool, "|cat > /dev/null; exit 1"));
  open_main_menu(p);
  open_print_menu(p);
  click(p, kPrintMenuRow[1], 40);
  ASSERT_TRUE(p.wait_for_text("Printer Not Ready")) << p.screen_dump();
  // The message goes after its three seconds, and the print menu is back.
  ASSERT_TRUE(
      p.wait_until([&] { return !p.screen_contains("Printer Not Ready"); }, milliseconds(6000)));
  ASSERT_TRUE(p.wait_for_text("PRINT SHEETS"));
  p.kill(SIGTERM);
  p.wait_exit();
}

// The process id that a printer command wrote into the file, once it is there; 0 if never.
pid_t command_pid(PtyProcess& p, const fs::path& file) {
  pid_t pid = 0;
  p.wait_until([&] {
    std::ifstream in(file);
    return bool(in >> pid);
  });
  return pid;
}

bool process_ended(PtyProcess& p, pid_t pid) {
  return p.wait_until([&] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t paren = stat.rfind(')');
    return !in || paren == std::string::npos || stat.compare(paren, 3, ") Z") == 0;
  });
}

// The job hangs on the command that wrote pid_file; the signal ends the program by that
// signal, the terminal restored, and the command with it.
void ends_with_the_program(PtyProcess& p, const fs::path& pid_file, int sig) {
  pid_t command = command_pid(p, pid_file);
  ASSERT_GT(command, 0);
  ASSERT_TRUE(p.wait_for_text("< Printing: Esc Cancels >")) << p.screen_dump();
  p.kill(sig);
  auto status = p.wait_exit(milliseconds(5000));
  ASSERT_TRUE(status.has_value()) << p.screen_dump();
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
  EXPECT_EQ(terminal_left_unrestored(p), "");
  EXPECT_TRUE(process_ended(p, command));
}

// A printer command that writes its process id into printer.pid and then never ends.
constexpr const char* kHangingPrinter = "|echo $$ > printer.pid; exec sleep 1000";

TEST(Printing, APrinterCommandThatNeverEndsIsCancelledByEscAndEndedWithTheProgram) {
  PoolFolder pool;
  const fs::path pid_file = pool.path() / "printer.pid";
  PtyProcess p(program(pool, kHangingPrinter));
  open_main_menu(p);
  open_print_menu(p);
  click(p, kPrintMenuRow[1], 40);
  pid_t first = command_pid(p, pid_file);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(p.wait_for_text("< Printing: Esc Cancels >")) << p.screen_dump();
  p.esc();
  ASSERT_TRUE(p.wait_for_text("Printing Cancelled")) << p.screen_dump();
  EXPECT_TRUE(p.screen_contains("The Sheet Was Not Sent"));
  EXPECT_TRUE(process_ended(p, first));
  ASSERT_TRUE(
      p.wait_until([&] { return !p.screen_contains("Printing Cancelled"); }, milliseconds(6000)));
  ASSERT_TRUE(p.wait_for_text("PRINT SHEETS"));

  // Hanging again, the program still ends on SIGTERM, the terminal restored and the
  // command ended with it.
  fs::remove(pid_file);
  p.settle();
  click(p, kPrintMenuRow[2], 40);
  ends_with_the_program(p, pid_file, SIGTERM);
}

TEST(Printing, AHangUpDuringAHangingJobEndsTheProgramAndTheCommand) {
  PoolFolder pool;
  PtyProcess p(program(pool, kHangingPrinter));
  open_main_menu(p);
  open_print_menu(p);
  click(p, kPrintMenuRow[2], 40);
  ends_with_the_program(p, pool.path() / "printer.pid", SIGHUP);
}

}  // namespace
}  // namespace brackivo::e2e
