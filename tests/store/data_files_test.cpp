#include "store/data_files.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>

#include "model/scoring.h"
#include "platform/dos_files.h"
#include "store/bracket_places.h"
#include "store/history.h"
#include "store/own_teams.h"
#include "store/pool.h"
#include "store/pool_lock.h"
#include "store/region_names_file.h"
#include "store/score_file.h"
#include "support/test_pc.h"

namespace brackivo {
namespace {

using testing::FaultHookGuard;
using testing::read_file_bytes;
using testing::TempFolder;
using testing::write_file_bytes;
namespace fs = std::filesystem;

std::string lines(const std::vector<std::string>& values) {
  std::string s;
  for (const auto& v : values)
    s += v + "\r\n";
  return s;
}

// A bracket whose every place has its own name, with the player's name in (1,18,2).
PlayerBracket sample_bracket(const std::string& player, const std::string& tag = "") {
  PlayerBracket b;
  for_each_place([&](int r, int s, int c) {
    value_at(b, {r, s, c}) =
        tag + "T" + std::to_string(r) + "-" + std::to_string(s) + "-" + std::to_string(c);
  });
  value_at(b, {1, 18, 2}) = player;
  return b;
}

std::vector<std::string> bracket_lines(const PlayerBracket& b) {
  std::vector<std::string> out;
  for_each_place([&](int r, int s, int c) { out.push_back(value_at(b, {r, s, c})); });
  return out;
}

std::string record_bytes(const std::string& name, const PlayerBracket& b) {
  return lines({name}) + lines(bracket_lines(b));
}

TEST(ValueReader, ReadsEveryLineLessItsOuterBlanks) {
  TempFolder folder;
  struct Case {
    std::string bytes;
    std::vector<std::string> values;
  } cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},                              // bare LF, as a Linux editor writes
      {"A\r\nB", {"A", "B"}},                              // a last line without its end
      {"A\rB\r\n", {"A", "B"}},                            // a bare CR ends a line too
      {"  Duke  \r\n", {"Duke"}},                          // outer blanks go, inner stay
      {"\r\n \r\n   \r\n", {"", "", ""}},                  // empty and blank lines read as ""
      {"Smith, Jo\r\n\"Ace\r\n", {"Smith, Jo", "\"Ace"}},  // no separators, no quoting
      {std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
      {"\r\n\n", {"", ""}},
  };
  for (const Case& c : cases) {
    write_file_bytes("V.DAT", c.bytes);
    auto values = read_values("V.DAT");
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(*values, c.values) << ::testing::PrintToString(c.bytes);
  }
  EXPECT_FALSE(read_values("MISSING.DAT").has_value());

  // A huge line is cut, not held whole, and the lines after it still read.
  write_file_bytes("V.DAT", std::string(1 << 20, 'x') + "\r\nnext\r\n");
  auto values = read_values("V.DAT");
  ASSERT_EQ(values->size(), 2u);
  EXPECT_GE((*values)[0].size(), 1000u);
  EXPECT_LT((*values)[0].size(), size_t(1 << 20));
  EXPECT_EQ((*values)[1], "next");
}

TEST(Configuration, LaserjetInAnyCaseGivesAnExtraLineEnd) {
  TempFolder folder;
  struct Case {
    const char* bytes;  // nullptr: no file
    const char* suffix;
  } cases[] = {
      {nullptr, ""},
      {"", ""},  // a file with no line
      {"LASERJET\r\n", "\r\n"},
      {"laserjet", "\r\n"},
      {"   LaserJet  \n", "\r\n"},
      {"LASERJET 4\r\n", ""},
      {"EPSON\r\nLASERJET\r\n", ""},
      {"\r\nLASERJET\r\n", ""},  // only the first value counts
  };
  for (const Case& c : cases) {
    fs::remove(pool_path(kConfigFile));
    if (c.bytes) write_file_bytes(kConfigFile, c.bytes);
    EXPECT_EQ(load_configuration(), c.suffix) << (c.bytes ? c.bytes : "(none)");
    // A pool read again takes the folder's setting, whatever it held.
    Pool pool;
    pool.printer_line_suffix = "stale";
    load_settings_and_results(pool);
    EXPECT_EQ(pool.printer_line_suffix, c.suffix);
  }
}

TEST(ResultsFile, RoundTripsByteForByteWithABlankForEveryEmptyPlace) {
  TempFolder folder;
  BracketSlots table;
  value_at(table, {1, 1, 1}) = "Duke";
  value_at(table, {1, 1, 2}) = "Smith, Jo's";
  value_at(table, {4, 16, 1}) = "\"Quoted";
  value_at(table, {2, 9, 2}) = " ";
  ASSERT_TRUE(save_results(table));

  std::vector<std::string> expected(144, " ");
  expected[0] = "Duke";
  expected[1] = "Smith, Jo's";
  expected[3 * 36 + 15 * 2] = "\"Quoted";
  EXPECT_EQ(read_file_bytes(kResultsFile), lines(expected));
  // The table in memory holds the blanks too.
  EXPECT_EQ(value_at(table, {3, 5, 2}), " ");
  EXPECT_EQ(value_at(table, {1, 1, 1}), "Duke");
  EXPECT_FALSE(fs::exists(pool_path(kResultsTempFile)));

  BracketSlots read_back;
  value_at(read_back, {2, 2, 2}) = "stale";
  load_results(read_back);
  EXPECT_EQ(value_at(read_back, {1, 1, 2}), "Smith, Jo's");
  EXPECT_EQ(value_at(read_back, {4, 16, 1}), "\"Quoted");
  EXPECT_EQ(value_at(read_back, {2, 2, 2}), "");
  EXPECT_EQ(value_at(read_back, {2, 9, 2}), "");

  // Saving what was read gives the same bytes again.
  std::string before = read_file_bytes(kResultsFile);
  ASSERT_TRUE(save_results(read_back));
  EXPECT_EQ(read_file_bytes(kResultsFile), before);
}

TEST(ResultsFile, ShortOrMissingFiles) {
  TempFolder folder;
  BracketSlots table;
  value_at(table, {1, 1, 1}) = "kept";
  load_results(table);  // no file: the table stays as it is
  EXPECT_EQ(value_at(table, {1, 1, 1}), "kept");

  value_at(table, {4, 18, 2}) = "stale";
  write_file_bytes(kResultsFile, "Duke\nKansas\n\n  UCLA");
  load_results(table);
  EXPECT_EQ(value_at(table, {1, 1, 1}), "Duke");
  EXPECT_EQ(value_at(table, {1, 1, 2}), "Kansas");
  EXPECT_EQ(value_at(table, {1, 2, 1}), "");
  EXPECT_EQ(value_at(table, {1, 2, 2}), "UCLA");
  EXPECT_EQ(value_at(table, {4, 18, 2}), "");  // past the end of the file: ""

  // Lines beyond the 144th are ignored.
  std::vector<std::string> many(200, "X");
  many[144] = "Y";
  write_file_bytes(kResultsFile, lines(many));
  load_results(table);
  EXPECT_EQ(value_at(table, {4, 18, 2}), "X");
}

TEST(PlayersFile, SaveCreatesReplacesAndAppendsRecords) {
  TempFolder folder;
  PlayerBracket ann = sample_bracket("Ann");
  value_at(ann, {2, 9, 1}) = "";  // an unpicked place is an empty line
  value_at(ann, {3, 10, 2}) = " ";
  ASSERT_TRUE(save_player_bracket(ann));
  EXPECT_EQ(read_file_bytes(kPlayersFile), record_bytes("Ann", ann));

  PlayerBracket bob = sample_bracket("Smith, \"Bob\"", "b");
  PlayerBracket bob_lower = sample_bracket("smith, \"bob\"", "l");  // another player
  ASSERT_TRUE(save_player_bracket(bob));
  // The records a rewrite keeps are copied line for line, blanks included.
  EXPECT_EQ(read_file_bytes(kPlayersFile),
            record_bytes("Ann", ann) + record_bytes("Smith, \"Bob\"", bob));
  ASSERT_TRUE(save_player_bracket(bob_lower));

  // Ann again, typed with blanks around her name: her record is replaced in place.
  PlayerBracket ann2 = sample_bracket("  Ann           ", "new");
  ASSERT_TRUE(save_player_bracket(ann2));
  EXPECT_EQ(read_file_bytes(kPlayersFile), record_bytes("  Ann           ", ann2) +
                                               record_bytes("Smith, \"Bob\"", bob) +
                                               record_bytes("smith, \"bob\"", bob_lower));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));

  auto records = read_players();
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 3u);
  EXPECT_EQ((*records)[0].name, "Ann");
  EXPECT_EQ(value_at((*records)[0].bracket, {1, 18, 2}), "Ann");  // without its outer blanks
  EXPECT_EQ((*records)[1].bracket, bob);
  EXPECT_EQ(read_player_names(),
            (std::vector<std::string>{"Ann", "Smith, \"Bob\"", "smith, \"bob\""}));

  PlayerBracket found;
  EXPECT_TRUE(load_player(" smith, \"bob\" ", found));
  EXPECT_EQ(found, bob_lower);
  PlayerBracket untouched = sample_bracket("Zed");
  EXPECT_FALSE(load_player("Nobody", untouched));
  EXPECT_EQ(untouched, sample_bracket("Zed"));
  EXPECT_TRUE(players_exist());
}

TEST(PlayersFile, EmptyPlacesReadBackPlaceForPlace) {
  TempFolder folder;
  PlayerBracket sparse;  // nothing picked yet
  value_at(sparse, {1, 1, 1}) = "Duke";
  value_at(sparse, {1, 18, 2}) = "Cy";
  PlayerBracket next = sample_bracket("Dee");
  ASSERT_TRUE(save_player_bracket(sparse));
  ASSERT_TRUE(save_player_bracket(next));
  auto records = read_players();
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].bracket, sparse);
  EXPECT_EQ((*records)[1].name, "Dee");  // the next record's name is not taken for a value
  EXPECT_EQ((*records)[1].bracket, next);
}

TEST(PlayersFile, DamagedFilesReadWithoutHarm) {
  TempFolder folder;
  // 0 bytes: no players file.
  write_file_bytes(kPlayersFile, "");
  EXPECT_FALSE(read_players().has_value());
  EXPECT_FALSE(players_exist());
  EXPECT_TRUE(read_player_names().empty());

  // A record cut short keeps what it has and "" for the rest; bare LF; a NUL; a long name.
  std::string long_name = "A name much longer than twenty-one";
  write_file_bytes(kPlayersFile, record_bytes("Ann", sample_bracket("Ann")) + long_name +
                                     "\nDuke\n" + std::string("K\0U", 3) + "\n");
  auto records = read_players();
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[1].name, long_name);
  EXPECT_EQ(value_at((*records)[1].bracket, {1, 1, 1}), "Duke");
  EXPECT_EQ(value_at((*records)[1].bracket, {1, 1, 2}), std::string("K\0U", 3));
  EXPECT_EQ(value_at((*records)[1].bracket, {1, 2, 1}), "");
  EXPECT_EQ(value_at((*records)[1].bracket, {4, 18, 2}), "");

  // A file that is no whole records is never rewritten: what it seems to hold is not what
  // was saved, and writing that back would lose a player. The save and the delete say which
  // line, and the file stays as it is.
  const std::string damaged = read_file_bytes(kPlayersFile);
  for (SaveStatus status : {save_player_bracket(sample_bracket("Bo")), delete_player("Ann")}) {
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "Bad PIKRAPLY.DAT line 146");
    EXPECT_EQ(status.detail,
              "PIKRAPLY.DAT line 146: the record that starts here is cut short: the file ends 3 "
              "lines into it, and a record has 145 lines");
  }
  EXPECT_EQ(read_file_bytes(kPlayersFile), damaged);
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
}

// A carriage return typed into a name by hand ends a line where the record has none: the
// record reads as two, and every record after it is out of step.
TEST(PlayersFile, ACarriageReturnInsideANameStopsEveryRewrite) {
  TempFolder folder;
  const std::string torn = record_bytes("Ann", sample_bracket("Ann")) +
                           record_bytes("Play\rer01", sample_bracket("Play\rer01")) +
                           record_bytes("Cy", sample_bracket("Cy"));
  write_file_bytes(kPlayersFile, torn);
  PlayerBracket cy = sample_bracket("Cy", "x");
  for (SaveStatus status : {save_player_bracket(cy), save_player_brackets({cy}),
                            delete_player("Cy"), delete_player("Ann")}) {
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "Bad PIKRAPLY.DAT line 146");
    EXPECT_NE(status.detail.find("carriage return"), std::string::npos) << status.detail;
  }
  EXPECT_EQ(read_file_bytes(kPlayersFile), torn);
  EXPECT_FALSE(fs::exists(pool_path("history")));
}

TEST(PlayersFile, MoreThanAHundredRecords) {
  TempFolder folder;
  std::string bytes;
  for (int i = 1; i <= 120; ++i)
    bytes += record_bytes("P" + std::to_string(i), sample_bracket("P" + std::to_string(i)));
  write_file_bytes(kPlayersFile, bytes);

  auto names = read_player_names();
  ASSERT_EQ(names.size(), 100u);  // a list of players shows the first 100
  EXPECT_EQ(names.back(), "P100");

  EXPECT_EQ(read_players()->size(), 100u);  // no list holds more

  // A rewrite copies every record, and a scan sees them all.
  ASSERT_TRUE(save_player_bracket(sample_bracket("P110", "x")));
  std::vector<PlayerRecord> all;
  ASSERT_EQ(scan_players([&](PlayerRecord& r) {
              all.push_back(r);
              return true;
            }),
            ReadResult::kRead);
  ASSERT_EQ(all.size(), 120u);
  EXPECT_EQ(all[109].bracket, sample_bracket("P110", "x"));
  PlayerBracket found;
  EXPECT_TRUE(load_player("P120", found));  // a look-up searches past the first 100
  EXPECT_EQ(found, sample_bracket("P120"));
  ASSERT_TRUE(delete_player("P5"));
  int count = 0;
  scan_players([&](PlayerRecord&) { return ++count > 0; });
  EXPECT_EQ(count, 119);
}

// The picks' reading and the fast check judge a players file as the line-by-line reading
// does, wherever in the 64-byte blocks and the reads a fault falls, and the picks are the
// records' values as that reading takes them: files of every line end, values of every length
// up to the bound (so that a record outgrows the first read), blanks around them.
TEST(PlayersFile, ThePicksReadingJudgesAndReadsAsTheLineByLineReading) {
  TempFolder folder;
  std::mt19937 random(5);
  // Every 8th round's values are long: its records outgrow the first read.
  bool long_values = false;
  auto value = [&]() -> std::string {
    if (long_values) return std::string(600 + random() % 425, 'w');
    switch (random() % 9) {
      case 0:
        return "";
      case 1:
        return "  padded  ";
      case 2:
        return "   ";
      case 3:
        return std::string(random() % 1025, 'v');
      default:
        return "T" + std::to_string(random() % 100000);
    }
  };
  struct Picks {
    std::string name;
    std::vector<std::string> winner;
    bool operator==(const Picks&) const = default;
  };
  // A fault at a random line of the file (whose lines end at the offsets in `ends`, each at
  // its LF), or none.
  using Fault = std::function<void(std::string&, const std::vector<size_t>&)>;
  auto at_line = [&](const std::vector<size_t>& ends) { return ends[random() % ends.size()]; };
  // A line's characters (its CR kept) replaced by `length` of them.
  auto fill_line = [&](std::string& b, const std::vector<size_t>& ends, size_t length) {
    const size_t k = random() % ends.size();
    const size_t start = k > 0 ? ends[k - 1] + 1 : 0;
    const size_t end = ends[k] > start && b[ends[k] - 1] == '\r' ? ends[k] - 1 : ends[k];
    b.replace(start, end - start, std::string(length, 'x'));
  };
  const struct {
    const char* what;
    Fault fault;
  } cases[] = {
      {"whole", [](std::string&, const std::vector<size_t>&) {}},
      {"a NUL", [&](std::string& b, const std::vector<size_t>& e) { b[at_line(e) - 1] = '\0'; }},
      {"a bare CR",
       [&](std::string& b, const std::vector<size_t>& e) { b.insert(at_line(e), "\r"); }},
      {"a CR that ends the file", [](std::string& b, const std::vector<size_t>&) { b += "\r"; }},
      {"a line of exactly 1,024",
       [&](std::string& b, const std::vector<size_t>& e) { fill_line(b, e, 1024); }},
      {"a line of 1,025",
       [&](std::string& b, const std::vector<size_t>& e) { fill_line(b, e, 1025); }},
      {"a line longer than any read",
       [&](std::string& b, const std::vector<size_t>& e) { fill_line(b, e, 300 * 1024); }},
      {"a line too many",
       [&](std::string& b, const std::vector<size_t>& e) {
         b.insert(at_line(e) + 1, "extra\r\n");
       }},
      {"cut at a line end",
       [&](std::string& b, const std::vector<size_t>& e) { b.resize(at_line(e) + 1); }},
      {"cut inside a line",
       [&](std::string& b, const std::vector<size_t>&) { b.resize(b.size() - 1 - random() % 5); }},
  };
  for (int round = 0; round < 48; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      std::string bytes;
      std::vector<size_t> ends;
      long_values = round % 8 == 7;
      const int records = round % 4 == 0 ? 1 : round % 4 == 1 ? 3 : long_values ? 4 : 40 + round;
      for (int r = 0; r < records; ++r)
        for (int line = 0; line < 145; ++line) {
          bytes += value();
          bytes += round % 3 == 0 ? "\n" : round % 3 == 1 || random() % 2 ? "\r\n" : "\n";
          ends.push_back(bytes.size() - 1);
        }
      // The last line without its end.
      if (round % 5 == 0) {
        bytes.pop_back();
        ends.pop_back();
      }
      c.fault(bytes, ends);
      write_file_bytes(kPlayersFile, bytes);

      std::vector<Picks> expected;
      const CheckedRead lines = scan_players_checked([&](PlayerRecord& record) {
        expected.push_back(
            {record.name, {record.bracket.winner.begin(), record.bracket.winner.end()}});
        return true;
      });
      const CheckedRead checked = check_players_file();
      EXPECT_EQ(checked.problem, lines.problem);
      EXPECT_EQ(checked.result, lines.result);
      std::vector<Picks> found;
      const CheckedRead picks = scan_player_picks([&](const PlayerPicks& record) {
        found.push_back({std::string(record.name), {}});
        for (const std::string_view pick : record.winner)
          found.back().winner.emplace_back(pick);
        return true;
      });
      EXPECT_EQ(picks.problem, lines.problem);
      EXPECT_EQ(picks.result, lines.result);
      EXPECT_EQ(picks.identity, checked.identity);
      if (lines.problem.empty()) {
        EXPECT_EQ(found, expected);
      }
    }
  }
  // A reading stopped takes nothing after the record it stopped at, and judges nothing there.
  write_file_bytes(kPlayersFile, record_bytes("Ann", sample_bracket("Ann")) +
                                     record_bytes("Bo", sample_bracket("Bo")) + "cut");
  int visited = 0;
  const CheckedRead stopped = scan_player_picks([&](const PlayerPicks&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(stopped.problem, "");
  EXPECT_EQ(stopped.result, ReadResult::kRead);
  // No file, or 0 bytes: no players.
  for (bool there : {false, true}) {
    if (there)
      write_file_bytes(kPlayersFile, "");
    else
      fs::remove(pool_path(kPlayersFile));
    const CheckedRead none = scan_player_picks([&](const PlayerPicks&) { return ++visited > 0; });
    EXPECT_EQ(none.result, ReadResult::kMissing);
    EXPECT_EQ(none.problem, "");
    EXPECT_EQ(check_players_file().result, ReadResult::kMissing);
  }
  EXPECT_EQ(visited, 1);
}

TEST(PlayersFile, DeleteDropsEveryRecordOfTheNameAndTheFileWithTheLast) {
  TempFolder folder;
  write_file_bytes(kPlayersFile, record_bytes("Ann", sample_bracket("Ann")) +
                                     record_bytes("Bob", sample_bracket("Bob")) +
                                     record_bytes(" Ann ", sample_bracket("Ann", "2")));
  ASSERT_TRUE(delete_player("Nobody"));
  ASSERT_TRUE(delete_player("Ann  "));
  EXPECT_EQ(read_file_bytes(kPlayersFile), record_bytes("Bob", sample_bracket("Bob")));
  ASSERT_TRUE(delete_player("Bob"));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersFile)));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
  EXPECT_FALSE(players_exist());
  EXPECT_TRUE(delete_player("Bob"));  // no file: nothing to do
}

TEST(DataFileFaults, AFailedWriteIsReportedAndLeavesTheOldFile) {
  TempFolder folder;
  const std::string old_results = lines(std::vector<std::string>(144, "Old"));
  const std::string old_players =
      record_bytes("Ann", sample_bracket("Ann")) + record_bytes("Bob", sample_bracket("Bob"));
  struct Fault {
    FileStep step;
    int error;
  } faults[] = {{FileStep::kOpen, EACCES},
                {FileStep::kWrite, ENOSPC},
                {FileStep::kFlush, EIO},
                {FileStep::kRename, EROFS}};
  for (const Fault& f : faults) {
    write_file_bytes(kResultsFile, old_results);
    write_file_bytes(kPlayersFile, old_players);
    write_file_bytes(kScoresFile, "Old 1\r\n");
    FaultHookGuard guard(
        [&](FileStep step, const std::string&) { return step == f.step ? f.error : 0; });
    SCOPED_TRACE(describe_file_error(f.error));

    BracketSlots table;
    SaveStatus status = save_results(table);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, describe_file_error(f.error));
    EXPECT_FALSE(save_player_bracket(sample_bracket("Cy")).ok);
    EXPECT_FALSE(save_player_bracket(sample_bracket("Ann", "new")).ok);
    EXPECT_FALSE(delete_player("Ann").ok);
    PlayerBracket buffer;
    EXPECT_FALSE(score_players(table, buffer).ok);

    EXPECT_EQ(read_file_bytes(kResultsFile), old_results);
    EXPECT_EQ(read_file_bytes(kPlayersFile), old_players);
    EXPECT_FALSE(fs::exists(pool_path(kResultsTempFile)));
    EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
    EXPECT_EQ(read_file_bytes(kScoresFile), "Old 1\r\n");
    EXPECT_FALSE(fs::exists(pool_path(kScoresTempFile)));
  }

  // Removing the file after the last delete can fail too.
  write_file_bytes(kPlayersFile, record_bytes("Ann", sample_bracket("Ann")));
  FaultHookGuard guard(
      [](FileStep step, const std::string&) { return step == FileStep::kDelete ? EROFS : 0; });
  SaveStatus status = delete_player("Ann");
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.message, "Folder is read-only");
  EXPECT_EQ(read_file_bytes(kPlayersFile), record_bytes("Ann", sample_bracket("Ann")));
}

// Permission checks as an ordinary user sees them, also when the tests run as root: the file
// system user of this thread becomes nobody (which drops root's right to read anything) and
// the test's folder is opened to everyone.
class AsOrdinaryUser {
 public:
  explicit AsOrdinaryUser(const fs::path& folder) {
    if (::geteuid() != 0) return;
    fs::permissions(folder, fs::perms::all);
    ::setfsuid(65534);
    switched_ = ::setfsuid(65534) == 65534;
  }
  ~AsOrdinaryUser() {
    if (switched_) ::setfsuid(0);
  }
  bool works() const { return switched_ || ::geteuid() != 0; }

 private:
  bool switched_ = false;
};

TEST(DataFileFaults, AnUnreadablePlayersFileIsNeverReplaced) {
  TempFolder folder;
  const std::string old_players = record_bytes("Ann", sample_bracket("Ann"));
  write_file_bytes(kPlayersFile, old_players);
  fs::permissions(pool_path(kPlayersFile), fs::perms::none);
  {
    AsOrdinaryUser user(folder.path());
    if (!user.works()) GTEST_SKIP() << "cannot drop root's rights to read";
    EXPECT_FALSE(save_player_bracket(sample_bracket("Bob")).ok);
    EXPECT_FALSE(delete_player("Ann").ok);
  }
  fs::permissions(pool_path(kPlayersFile), fs::perms::owner_read);
  EXPECT_EQ(read_file_bytes(kPlayersFile), old_players);
}

TEST(DataFileFaults, AnUnreadableResultsFileIsNeverReplaced) {
  TempFolder folder;
  const std::string old_results = lines(std::vector<std::string>(144, "Old"));
  write_file_bytes(kResultsFile, old_results);
  fs::permissions(pool_path(kResultsFile), fs::perms::none);
  {
    AsOrdinaryUser user(folder.path());
    if (!user.works()) GTEST_SKIP() << "cannot drop root's rights to read";
    BracketSlots table;
    value_at(table, {1, 1, 1}) = "Loaded?";
    load_results(table);
    EXPECT_EQ(value_at(table, {1, 1, 1}), "Loaded?");  // nothing loaded, nothing cleared
    SaveStatus status = save_results(table);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "Cannot read PIKRATMS.DAT");
  }
  fs::permissions(pool_path(kResultsFile), fs::perms::owner_read);
  EXPECT_EQ(read_file_bytes(kResultsFile), old_results);

  // A folder of that name, or anything else that is no file, is no missing file either.
  fs::remove(pool_path(kResultsFile));
  fs::create_directories(pool_path(std::string(kResultsFile) + "/inside"));
  BracketSlots table;
  SaveStatus status = save_results(table);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.message, "Cannot read PIKRATMS.DAT");
  EXPECT_TRUE(fs::is_directory(pool_path(std::string(kResultsFile) + "/inside")));
}

// A save of each data file: the results, a new player, a delete (of Ann), the scores.
std::vector<SaveStatus> try_every_save() {
  BracketSlots table;
  PlayerBracket buffer;
  return {save_results(table), save_player_bracket(sample_bracket("Bob")), delete_player("Ann"),
          score_players(table, buffer)};
}

TEST(DataFileFaults, AReadOnlyDataFileRefusesEverySave) {
  TempFolder folder;
  const std::string old_results = lines(std::vector<std::string>(144, "Old"));
  const std::string old_players = record_bytes("Ann", sample_bracket("Ann"));
  write_file_bytes(kResultsFile, old_results);
  write_file_bytes(kPlayersFile, old_players);
  write_file_bytes(kScoresFile, "Ann 1\r\n");
  for (const char* f : {kResultsFile, kPlayersFile, kScoresFile})
    ::chmod(pool_path(f).c_str(), 0444);  // binds whoever runs the program, root too

  for (const SaveStatus& status : try_every_save()) {
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "File is read-only");
  }
  EXPECT_EQ(read_file_bytes(kResultsFile), old_results);
  EXPECT_EQ(read_file_bytes(kPlayersFile), old_players);
  EXPECT_EQ(read_file_bytes(kScoresFile), "Ann 1\r\n");
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));
}

TEST(DataFiles, ALinkedDataFileIsUpdatedAtItsTarget) {
  TempFolder folder;
  fs::create_directory(pool_path("shared"));
  write_file_bytes("shared/players.dat", record_bytes("Ann", sample_bracket("Ann")));
  fs::create_symlink("shared/players.dat", pool_path(kPlayersFile));

  ASSERT_TRUE(save_player_bracket(sample_bracket("Bob")));
  EXPECT_TRUE(fs::is_symlink(pool_path(kPlayersFile)));
  EXPECT_EQ(read_file_bytes("shared/players.dat"), record_bytes("Ann", sample_bracket("Ann")) +
                                                       record_bytes("Bob", sample_bracket("Bob")));
  // The rewrite went through a temporary file next to the target, which is gone again.
  EXPECT_FALSE(fs::exists(pool_path("shared/PIKRAPLY.TMP")));
  EXPECT_FALSE(fs::exists(pool_path(kPlayersTempFile)));

  // A failed rewrite leaves the target as it was.
  {
    FaultHookGuard guard(
        [](FileStep step, const std::string&) { return step == FileStep::kRename ? EIO : 0; });
    EXPECT_FALSE(save_player_bracket(sample_bracket("Cy")).ok);
  }
  EXPECT_EQ(read_players()->size(), 2u);
  EXPECT_FALSE(fs::exists(pool_path("shared/PIKRAPLY.TMP")));
}

// A link is written through only to a file that reads as that kind of data file: the
// full-screen program's saves, which read leniently, never rewrite a password file that a
// data file's name was made to point at.
TEST(DataFiles, NoSaveWritesThroughALinkToAFileOfAnotherKind) {
  TempFolder folder;
  const std::string passwd = "root:x:0:0:root:/root:/bin/bash\n";
  write_file_bytes("passwd", passwd);
  struct Case {
    const char* file;
    std::function<SaveStatus()> save;
  } cases[] = {
      {kResultsFile,
       [] {
         BracketSlots table;
         return save_results(table);
       }},
      {kPlayersFile, [] { return save_player_bracket(sample_bracket("Bob")); }},
      {kOwnTeamsFile, [] { return save_own_teams({"Omaha"}); }},
      {kRegionNamesFile,
       [] {
         RegionNames names;
         names.real[1] = "South";
         return save_region_names(names);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::create_symlink("passwd", pool_path(c.file));
    SaveStatus status = c.save();
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(fs::is_symlink(pool_path(c.file)));
    EXPECT_EQ(read_file_bytes("passwd"), passwd);
    fs::remove(pool_path(c.file));
  }
  // A link to a file of its kind is written through as ever.
  write_file_bytes("teams.dat", "Troy\r\n");
  fs::create_symlink("teams.dat", pool_path(kOwnTeamsFile));
  ASSERT_TRUE(save_own_teams({"Troy", "Omaha"}));
  EXPECT_TRUE(fs::is_symlink(pool_path(kOwnTeamsFile)));
  EXPECT_EQ(read_file_bytes("teams.dat"), "Troy\r\nOmaha\r\n");
}

TEST(DataFiles, AFileReplacedSinceItWasReadIsNotOverwritten) {
  // The file layer remembers what was read, with no machine as in the command front ends.
  TempFolder folder;
  write_file_bytes(kResultsFile, lines(std::vector<std::string>(144, "Old")));
  BracketSlots table;
  load_results(table);
  // Another program puts its own results in place meanwhile.
  const std::string theirs = lines(std::vector<std::string>(144, "Theirs"));
  write_file_bytes("THEIRS.TMP", theirs);
  fs::rename(pool_path("THEIRS.TMP"), pool_path(kResultsFile));
  SaveStatus status = save_results(table);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.message, "File changed since read");
  EXPECT_EQ(read_file_bytes(kResultsFile), theirs);
  EXPECT_FALSE(fs::exists(pool_path(kResultsTempFile)));

  // Once read again, it saves.
  load_results(table);
  ASSERT_TRUE(save_results(table));
  ASSERT_TRUE(save_results(table));  // its own save is what it saw last
  EXPECT_EQ(read_file_bytes(kResultsFile), theirs);
}

TEST(DataFiles, APoolOpenReadOnlyWritesNothing) {
  TempFolder folder;
  const std::string old_players = record_bytes("Ann", sample_bracket("Ann"));
  write_file_bytes(kPlayersFile, old_players);
  ReadOnlyPool read_only;
  for (const SaveStatus& status : try_every_save()) {
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "Pool is open read-only");
    EXPECT_LE(status.message.size(), 27u);
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(pool_path(".")))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{kPlayersFile});
  EXPECT_EQ(read_file_bytes(kPlayersFile), old_players);
}

}  // namespace
}  // namespace brackivo
