// Every path of the program that writes, under the faults a pool folder meets: a full disk,
// a read-only folder, no permission, a failed flush or rename, a printer that is not there.
// Each run goes through the main menu as a user would: the save fails and is reported in a
// message box, the older file is found unchanged, the same save is tried again and works,
// and the program is left through its exit item.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "bracket/screen_state.h"
#include "platform/dos_files.h"
#include "platform/job_printer.h"
#include "platform/text_helpers.h"
#include "platform/video.h"
#include "results_fixture.h"
#include "store/bracket_places.h"
#include "store/data_files.h"
#include "store/history.h"
#include "store/pool.h"
#include "store/pool_lock.h"
#include "support/test_pc.h"
#include "ui/system_services.h"

namespace brackivo::testing {
namespace {

namespace fs = std::filesystem;
using namespace keys;

// A scripted console that notes the text of every message box on screen when the program
// waits (the cells in the boxes' yellow on red).
class WatchingConsole : public ScriptedConsole {
 public:
  void wait(Machine& machine, uint64_t deadline_ns, WaitKind kind) override {
    std::string text;
    for (int row = 1; row <= machine.video.rows; ++row) {
      std::string line;
      for (int col = 1; col <= 80; ++col) {
        uint16_t cell = machine.video.at(row, col);
        if (cell_attr(cell) == 78) line += char(cell_char(cell));
      }
      line = trim_blanks(line);
      if (!line.empty()) text += (text.empty() ? "" : "|") + line;
    }
    if (!text.empty() && (messages.empty() || messages.back() != text)) messages.push_back(text);
    ScriptedConsole::wait(machine, deadline_ns, kind);
  }
  std::vector<std::string> messages;
};

// The results with the starting field only, so that the first round opens without a
// question; players who have picked nothing yet.
BracketSlots field_only() {
  BracketSlots t = first_round_results();
  for (int r = 1; r <= 4; ++r)
    for (int s = 9; s <= 12; ++s)
      value_at(t, {r, s, 1}) = value_at(t, {r, s, 2}) = "";
  return t;
}

std::string lf_only(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

class WriteFaultsTest : public PcTest {
 protected:
  WriteFaultsTest() {
    // The machine runs on the watching console instead of the fixture's own.
    scope_.reset();
    machine_ = std::make_unique<Machine>(watcher_);
    machine_->video.set_rows(50);
    scope_ = std::make_unique<MachineScope>(*machine_);
    mouse_reset();
  }
  ~WriteFaultsTest() override { set_file_fault_hook(nullptr); }

  // The pool as a user left it, every file in a form the program reads but never writes
  // (bare LF line ends), so that a rewrite always changes its bytes.
  void write_pool(int players) {
    std::string table;
    for_each_place([&](int r, int s, int c) { table += value_at(results_, {r, s, c}) + "\n"; });
    write_file_bytes(kResultsFile, table);
    std::string file;
    for (int i = 1; i <= players; ++i) {
      PlayerBracket b = results_;
      value_at(b, {1, 18, 2}) = "Player " + std::to_string(i);
      file += player_record(value_at(b, {1, 18, 2}), b);
    }
    if (players) write_file_bytes(kPlayersFile, lf_only(file));
    write_file_bytes(kScoresFile, "Player 1               99\n");
  }

  std::map<std::string, std::string> folder_files() const {
    std::map<std::string, std::string> files;
    // The lock file and the history of earlier versions are the pool's bookkeeping, not
    // its data.
    for (const auto& e : fs::directory_iterator(folder_.path()))
      if (e.path().filename() != kLockFile && e.path().filename() != kHistoryFolder)
        files[e.path().filename().string()] = read_file_bytes(e.path());
    return files;
  }

  // Fails the first step of this kind with the error; at the next call to the file layer
  // (the retry) notes the folder as the failure left it.
  void arm_fault(FileStep step, int error) {
    set_file_fault_hook([this, step, error](FileStep s, const std::string&) {
      if (!fired_) {
        if (s != step) return 0;
        fired_ = true;
        return error;
      }
      if (!after_failure_) after_failure_ = folder_files();
      return 0;
    });
  }

  bool run_program(const Script& script) {
    watcher_.feed(Script().pause(200).then(script));
    return run_main_menu(pool_, screens_);
  }

  bool saw_message(const std::string& text) const {
    for (const std::string& m : watcher_.messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  std::string all_messages() const {
    std::string s;
    for (const std::string& m : watcher_.messages)
      s += "  [" + m + "]\n";
    return s;
  }

  WatchingConsole watcher_;
  Pool pool_ = [] {
    Pool p = make_pool();
    p.results = field_only();
    return p;
  }();
  ScreenState screens_ = [] {
    ScreenState s;
    s.library = BRACKIVO_BUILD_DIR "/NCAA.QSL";
    return s;
  }();
  BracketSlots& results_ = pool_.results;
  bool fired_ = false;
  std::optional<std::map<std::string, std::string>> after_failure_;
};

Script keys_of(std::initializer_list<int16_t> codes) {
  return Script().keys(codes);
}
// The three seconds of a message box.
Script message_passes() {
  return Script().pause(60);
}

struct WritePath {
  const char* name;
  int players;             // in the pool before
  const char* file;        // the file the path rewrites
  const char* heading;     // the message box's first words
  Script to_save;          // from the main menu to the first save
  Script retry_and_leave;  // after the message: the same save again, then out of the program
};

std::vector<WritePath> write_paths() {
  const int16_t D = kDown, U = kUp, E = kEnter;
  return {
      {"round results", 2, kResultsFile, "Bracket Was Not Saved", keys_of({D, E, E, D, D, D, D, E}),
       keys_of({E, D, D, D, D, E, U, E, D, D, D, E})},
      {"starting field", 2, kResultsFile, "The field was not saved", keys_of({E, E, D, D, D, D, E}),
       keys_of({D, D, D, D, E, D, D, E, D, D, D, D, E})},
      {"player's picks", 2, kPlayersFile, "Bracket Was Not Saved",
       keys_of({E, D, E, D, E, E, E, D, D, D, D, E}),
       keys_of({E, D, D, D, D, E, U, E, D, D, E, D, E, D, D, D, D, E})},
      {"delete a player", 2, kPlayersFile, "Player Was Not Deleted", keys_of({E, D, E, D, D, E, E}),
       keys_of({E, E, D, E, D, E, D, D, D, D, E})},
      {"scores", 2, kScoresFile, "Scores Were Not Saved", keys_of({D, D, E}),
       Script().key(E).pause(5).key(kEsc).keys({D, D, E})},
  };
}

struct Fault {
  FileStep step;
  int error;
};

TEST_F(WriteFaultsTest, EveryWriteThatFailsIsReportedAndLeavesTheOlderFile) {
  const Fault faults[] = {{FileStep::kOpen, EROFS},
                          {FileStep::kOpen, EACCES},
                          {FileStep::kWrite, ENOSPC},
                          {FileStep::kFlush, EIO},
                          {FileStep::kRename, EACCES}};
  for (const WritePath& path : write_paths()) {
    for (const Fault& fault : faults) {
      const std::string why = describe_file_error(fault.error);
      SCOPED_TRACE(std::string(path.name) + ", " + why + " at step " +
                   std::to_string(int(fault.step)));
      for (const auto& e : fs::directory_iterator(folder_.path()))
        fs::remove_all(e.path());
      results_ = field_only();
      // Each run is a fresh start of the program on the pool written below.
      folder_.files().forget_all();
      watcher_.messages.clear();
      fired_ = false;
      after_failure_.reset();
      write_pool(path.players);
      const auto before = folder_files();
      arm_fault(fault.step, fault.error);

      ASSERT_TRUE(run_program(
          Script().then(path.to_save).then(message_passes()).then(path.retry_and_leave)))
          << "the program did not reach its exit item\n"
          << screen_text();
      EXPECT_TRUE(fired_);
      EXPECT_TRUE(saw_message(path.heading)) << all_messages();
      EXPECT_TRUE(saw_message(why.substr(0, 26))) << all_messages();
      ASSERT_TRUE(after_failure_.has_value()) << "the save was not tried again";
      EXPECT_EQ(*after_failure_, before) << "the failed save changed the folder";
      // The retry went through: the file is now in the program's own form.
      const auto after = folder_files();
      EXPECT_NE(after.count(path.file) ? after.at(path.file) : "", before.at(path.file));
      for (const char* temp : {kResultsTempFile, kPlayersTempFile, kScoresTempFile})
        EXPECT_EQ(after.count(temp), 0u) << temp;
    }
  }
}

TEST_F(WriteFaultsTest, RemovingTheLastPlayerFailsCleanly) {
  write_pool(1);
  const auto before = folder_files();
  arm_fault(FileStep::kDelete, EROFS);
  const int16_t D = kDown, E = kEnter;
  ASSERT_TRUE(run_program(keys_of({E, D, E, D, D, E, E})
                              .then(message_passes())
                              .then(keys_of({E, E, D, E, D, E, D, D, D, D, E}))));
  EXPECT_TRUE(saw_message("Player Was Not Deleted")) << all_messages();
  EXPECT_TRUE(saw_message("Folder is read-only")) << all_messages();
  ASSERT_TRUE(after_failure_.has_value());
  EXPECT_EQ(*after_failure_, before);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));  // the retry removed it
}

// The printer: each destination refuses the sheet in its own way; the sheet is reported,
// nothing reaches the pool folder, and the program goes on to its exit.
TEST_F(WriteFaultsTest, APrinterThatCannotTakeTheSheetIsReported) {
  const char* destinations[] = {
      "/dev/full",                 // the device is full
      "/no/such/folder/LPT1.PRN",  // the folder is gone
      ".",                         // a folder, not a file
      "|exit 3",                   // the command fails
      "|kill -9 $$",               // the command is killed
      "|/no/such/command",         // the command is not there
  };
  for (const char* destination : destinations) {
    SCOPED_TRACE(destination);
    watcher_.messages.clear();
    write_pool(2);
    const auto before = folder_files();
    machine_->set_printer(std::make_unique<JobPrinter>(destination));
    const int16_t D = kDown, U = kUp, E = kEnter;
    // Print menu: the blank master sheet, the message, then out of the menu and the program.
    ASSERT_TRUE(
        run_program(keys_of({D, D, D, E, E}).then(message_passes()).then(keys_of({U, E, D, E}))))
        << screen_text();
    EXPECT_TRUE(saw_message("Printer Not Ready")) << all_messages();
    EXPECT_EQ(folder_files(), before);
  }
}

}  // namespace
}  // namespace brackivo::testing
