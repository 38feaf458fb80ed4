// The command front ends run as programs on pool folders set up the way a careless or a
// hostile user leaves them: every player is seen, no pool file is harmed by what the
// commands write, what is not a data file is refused with its name and line, and every
// message says what is wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/stress_menus.h"
#include "store/data_files.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

// A program that a signal kills usually shows up here as a status above 128, since the shell
// reports it that way. The value -1 stands for a shell that did not itself end normally.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

// The built program where another user can start it: the build itself when every folder
// above it lets others through, else a copy of the programs and their modules in a folder
// of its own, `copies` (a build under root's home is closed to every other user).
fs::path program_for_others(const fs::path& copies) {
  const fs::path built = BRACKIVO_BINARY;
  bool open = true;
  for (fs::path up = built.parent_path(); open && !up.empty(); up = up.parent_path()) {
    std::error_code ec;
    open = (fs::status(up, ec).permissions() & fs::perms::others_exec) != fs::perms::none;
    if (up == up.root_path()) break;
  }
  if (open) return built;
  fs::create_directories(copies);
  for (const auto& e : fs::directory_iterator(built.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name == built.filename().string() || name.rfind("brackivo-", 0) == 0)
      fs::copy_file(e.path(), copies / name, fs::copy_options::overwrite_existing);
  }
  fs::permissions(copies, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  return copies / built.filename();
}

// `brackivo ARGS` in the pool folder, standard input from /dev/null; `as` runs it through
// setpriv as another user.
CommandRun run(const fs::path& pool, const std::string& args, const std::string& as = "") {
  const fs::path out = pool.parent_path() / (pool.filename().string() + ".out");
  const fs::path err = pool.parent_path() / (pool.filename().string() + ".err");
  const fs::path copies = pool.parent_path() / (pool.filename().string() + ".programs");
  const fs::path program = as.empty() ? fs::path(BRACKIVO_BINARY) : program_for_others(copies);
  std::string command =
      "cd '" + pool.string() + "' && " +
      (as.empty() ? "" : "setpriv --reuid=" + as + " --regid=nogroup --clear-groups ") + "'" +
      program.string() + "' " + args + " </dev/null >'" + out.string() + "' 2>'" + err.string() +
      "'";
  int raw = std::system(command.c_str());
  CommandRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_bytes(out), file_bytes(err)};
  fs::remove(out);
  fs::remove(err);
  fs::remove_all(copies);
  return r;
}

// Counts line ends, so a last line without one is not counted. A result of 1 for an error text
// means one message with its newline.
int lines_of(const std::string& text) {
  return int(std::count(text.begin(), text.end(), '\n'));
}

// Every file of the folder (history/ included) and its bytes, but the screens and the lock
// file (which a command that writes may create; it holds no data).
std::map<std::string, std::string> contents(const fs::path& pool) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(pool))
    if (e.is_regular_file() && !e.is_symlink() && e.path().filename() != "NCAA.QSL" &&
        e.path().filename() != "BRACKIVO.LCK")
      files[fs::relative(e.path(), pool).string()] = file_bytes(e.path());
  return files;
}

// The field "East 01".."Mid 16" with every first-round game won by its upper team.
std::string first_round_results() {
  // Cuts the text into lines without their ends, so that they can be addressed by index. The line
  // feed is put back as CR LF at the end.
  std::string field = field_results_lf(), out;
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = field.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(field.substr(at, end - at));
  // Each of the four regions takes 36 lines, two to a slot. Slots 9 to 12 get the winners of the
  // games on slots 1 to 8. For r = 0, s = 9, c = 1 the game is 1, and line index 16 takes index 0;
  // for s = 12, c = 2 the game is 8, and index 23 takes index 14.
  for (int r = 0; r < 4; ++r)
    for (int s = 9; s <= 12; ++s)
      for (int c = 1; c <= 2; ++c) {
        int game = (s - 9) * 2 + c;  // 1..8: its teams stand on slot `game`
        lines[size_t(r * 36 + (s - 1) * 2 + c - 1)] = lines[size_t(r * 36 + (game - 1) * 2)];
      }
  for (const std::string& line : lines)
    out += line + "\r\n";
  return out;
}

// Players P1..Pn: each picks the lower team of every first-round game but the last, who
// picks every upper team and so leads with 32 points.
std::string players_best_last(int n) {
  // Every player starts from a fresh copy of the results, so a player left unchanged has each
  // first-round game right: 4 regions of 8 games, 32 in all.
  const std::string results = first_round_results();
  std::string out;
  for (int i = 1; i <= n; ++i) {
    const std::string name = "P" + std::to_string(i);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = results.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(results.substr(at, end - at));
    // With n = 1 the only player is also the last one and keeps the upper teams.
    if (i < n)
      for (int r = 0; r < 4; ++r)
        for (int s = 9; s <= 12; ++s)
          for (int c = 1; c <= 2; ++c) {
            int game = (s - 9) * 2 + c;
            // The + 1 takes the second team of the pair, the one the results have losing. For game
            // 1 of the first region, index 16 takes index 1 where the results took index 0.
            lines[size_t(r * 36 + (s - 1) * 2 + c - 1)] =
                lines[size_t(r * 36 + (game - 1) * 2 + 1)];
          }
    lines[35] = name;  // line 37 of the record
    out += name + "\r\n";
    for (const std::string& line : lines)
      out += line + "\r\n";
  }
  return out;
}

// A process that holds the pool's lock through a lock file opened for reading only, as a
// copy does when someone made BRACKIVO.LCK read-only. Ends when the object goes.
class ReadOnlyLockHolder {
 public:
  // The constructor returns once the child holds the lock or has given up, so a test can start the
  // second program at once. The parent closes its writing end before it reads; otherwise a child
  // that failed would leave the read waiting for ever.
  explicit ReadOnlyLockHolder(const fs::path& lock) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // flock needs no write access, so a descriptor opened for reading can hold an exclusive
      // lock. The lock lasts as long as the child keeps it open.
      int fd = ::open(lock.c_str(), O_RDONLY);
      // _exit ends the child without running the test program's exit handlers or flushing the
      // buffers it inherited. The closed pipe then gives the parent an end of file, and took()
      // stays false.
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
      (void)!::write(ready[1], "y", 1);
      ::pause();
      _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    took_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  // The check on pid_ matters: after a failed pipe or fork it is -1, and kill(-1) would signal
  // every process this user may signal. Waiting for the child also makes sure the lock is gone
  // when the destructor returns.
  ~ReadOnlyLockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool took() const { return took_; }

 private:
  pid_t pid_ = -1;
  bool took_ = false;
};

TEST(CommandSafetyE2e, EveryCommandSeesEveryPlayer) {
  const fs::path pool = fresh_pool("commands-every-player");
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(101));

  CommandRun text = run(pool, "standings");
  ASSERT_EQ(text.status, 0) << text.err;
  const size_t leader = text.out.find("P101");
  ASSERT_NE(leader, std::string::npos) << text.out;
  EXPECT_LT(leader, text.out.find("P1 ")) << text.out;
  CommandRun csv = run(pool, "standings --csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(lines_of(csv.out), 102);
  EXPECT_NE(csv.out.find("\n1,P101,32,"), std::string::npos) << csv.out.substr(0, 200);
  CommandRun json = run(pool, "standings --json");
  ASSERT_EQ(json.status, 0) << json.err;
  auto j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["players"].size(), 101u);
  EXPECT_EQ(j["players"][0]["name"], "P101");
  EXPECT_EQ(j["players"][0]["first_place"], "alone");
  CommandRun page = run(pool, "standings --html");
  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_LT(page.out.find(">P101<"), page.out.find(">P1<")) << "the leader heads the page";

  CommandRun exported = run(pool, "export --csv");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(lines_of(exported.out), 103);  // the header, the teams, every player
  EXPECT_NE(exported.out.find("\nP101,"), std::string::npos);
  CommandRun everything = run(pool, "export --json");
  ASSERT_EQ(everything.status, 0) << everything.err;
  auto pool_json = nlohmann::json::parse(everything.out);
  ASSERT_EQ(pool_json["players"].size(), 101u);
  EXPECT_EQ(pool_json["players"][100]["name"], "P101");
  EXPECT_EQ(pool_json["players"][100]["picks"][0]["pick"], "East 01");

  // An import counts every player on file.
  CommandRun form = run(pool, "template");
  ASSERT_EQ(form.status, 0) << form.err;
  put_file(pool / "more.csv", form.out + "P103,East 01\r\n");
  CommandRun added = run(pool, "import more.csv --replace");
  EXPECT_EQ(added.status, 1);
  EXPECT_NE(added.err.find("the pool would hold 102 players (101 on file, 1 added)"),
            std::string::npos)
      << added.err;
  EXPECT_EQ(file_bytes(pool / kPlayersFile), players_best_last(101));
  fs::remove_all(pool);
}

TEST(CommandSafetyE2e, ThePageNeverTakesAPoolFilesPlace) {
  const fs::path pool = fresh_pool("commands-page");
  const fs::path alias = pool.parent_path() / "commands-page-alias";
  // Clears a link left by a run that was cut short, since creating it again would fail. Removing a
  // link does not touch the folder it points to.
  fs::remove(alias);
  fs::create_directory_symlink(pool, alias);
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(3));
  fs::create_directories(pool / "history");
  put_file(pool / "BRACKIVO.CNF", "LASERJET\r\n");
  put_file(pool / "SCORES.DAT", "");
  // A relative link target is resolved from the link's own folder, so this one leads to the
  // players file. The next link names a temporary file that is not there, which writing through
  // the link would create.
  fs::create_symlink(kPlayersFile, pool / "link.html");
  fs::create_symlink("PIKRAPLY.TMP", pool / "dangling.html");
  // This name is outside the pool and is no link that resolving the path would follow, yet it is
  // the same file as the results. Comparing paths cannot show that; comparing the files' identity
  // can.
  fs::create_hard_link(pool / kResultsFile, pool.parent_path() / "commands-page-hard.html");
  const auto before = contents(pool);

  // The list mixes plain names, names the test does not create, other spellings of a path, links
  // and the history folder. The full path with .. in it relies on the pool folder being called
  // commands-page.
  const std::string targets[] = {
      "PIKRAPLY.DAT",
      "PIKRATMS.DAT",
      "SCORES.DAT",
      "BRACKIVO.LCK",
      "BRACKIVO.CNF",
      "NCAA.QSL",
      "PIKRAPLY.TMP",
      "./SCORES.TMP",
      "history/page.html",
      "history",
      "link.html",
      "dangling.html",
      "../commands-page-alias/PIKRATMS.DAT",
      pool.string() + "/../commands-page/PIKRAPLY.DAT",
      "../commands-page-hard.html",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    CommandRun r = run(pool, "standings --html -o '" + target + "'");
    // A refused target gives status 2, while data that cannot be read gives 1 in the tests below.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines_of(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("the pool's own"), std::string::npos) << r.err;
  }
  EXPECT_EQ(contents(pool), before);
  // contents() skips links, so this checks separately that the page did not replace the link.
  EXPECT_TRUE(fs::is_symlink(pool / "link.html"));

  CommandRun page = run(pool, "standings --html -o page.html");
  EXPECT_EQ(page.status, 0) << page.err;
  // rfind with position 0 can match only at the start, so this asks whether the page begins with
  // the doctype.
  EXPECT_EQ(file_bytes(pool / "page.html").rfind("<!DOCTYPE html>", 0), 0u);
  // The alias and the hard link lie beside the pool, where remove_all(pool) would not reach them.
  fs::remove(alias);
  fs::remove(pool.parent_path() / "commands-page-hard.html");
  fs::remove_all(pool);
}

// The names in the first column of the README's table of the pool's files ("`TEAMS.DAT`",
// "`PIKRATMS.TMP`, `PIKRAPLY.TMP`, ...", "`history/`"), as a user reads them there.
std::vector<std::string> readme_pool_files() {
  std::ifstream readme(std::string(BRACKIVO_SOURCE_DIR) + "/README.md");
  std::vector<std::string> names;
  bool in_files = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) in_files = line == "## Files";
    if (!in_files || line.rfind("| `", 0) != 0) continue;
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
      const size_t end = cell.find('`', at + 1);
      names.push_back(cell.substr(at + 1, end - at - 1));
      at = end;
    }
  }
  return names;
}

TEST(CommandSafetyE2e, ThePageTakesNoFileTheReadmeCallsThePools) {
  const fs::path pool = fresh_pool("commands-page-readme");
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(3));
  put_file(pool / "TEAMS.DAT", "Omaha\r\nTroy\r\n");
  put_file(pool / "REGIONS.DAT", "South\r\nWest\r\nEast\r\nMidwest\r\n");
  put_file(pool / "BRACKIVO.CNF", "LASERJET\r\n");
  fs::create_directories(pool / "history");
  ASSERT_EQ(::mkfifo((pool / "pipe.html").c_str(), 0644), 0);
  const auto before = contents(pool);

  const std::vector<std::string> listed = readme_pool_files();
  for (const char* must : {"TEAMS.DAT", "REGIONS.DAT", "TEAMS.TMP", "REGIONS.TMP", "history/"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), must), listed.end()) << must;
  std::vector<std::string> targets;
  for (const std::string& name : listed) {
    if (name.back() == '/') {
      targets.push_back(name.substr(0, name.size() - 1));
      targets.push_back(name + "page.html");
    } else {
      targets.push_back(name);
      targets.push_back("./" + name);
    }
  }
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    CommandRun r = run(pool, "standings --html -o '" + target + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines_of(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("the pool's own"), std::string::npos) << r.err;
  }
  // Nor anything that is no plain file: a device, a pipe, a folder, a link to one. The device
  // is one of the pool folder's own, so that a program that took its place would harm no
  // device of the system.
  std::vector<std::string> others = {"pipe.html", "linked.html"};
  if (::mknod((pool / "device.html").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    others.push_back("device.html");
  fs::create_symlink("pipe.html", pool / "linked.html");
  for (const std::string& target : others) {
    SCOPED_TRACE(target);
    CommandRun r = run(pool, "standings --html -o " + target);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines_of(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("not a plain file"), std::string::npos) << r.err;
  }
  CommandRun folder = run(pool, "standings --html -o " + (pool.parent_path()).string());
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("that is a folder, not a plain file"), std::string::npos) << folder.err;
  fs::remove(pool / "linked.html");
  if (fs::exists(pool / "device.html")) {
    struct stat device;
    ASSERT_EQ(::lstat((pool / "device.html").c_str(), &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    fs::remove(pool / "device.html");
  }
  // The standard output by its device's name, into a pipe, is that pipe: said as such.
  const fs::path said = pool.parent_path() / "piped.out";
  ASSERT_EQ(std::system(("cd '" + pool.string() +
                         "' && '" BRACKIVO_BINARY
                         "' standings --html -o /dev/stdout </dev/null 2>&1 | cat >'" +
                         said.string() + "'")
                            .c_str()),
            0);
  const std::string piped = file_bytes(said);
  fs::remove(said);
  EXPECT_NE(piped.find("-o /dev/stdout: that is a pipe (FIFO), not a plain file"),
            std::string::npos)
      << piped;
  EXPECT_EQ(piped.find("Folder not found"), std::string::npos) << piped;
  EXPECT_EQ(contents(pool), before);
  struct stat st;
  ASSERT_EQ(::lstat((pool / "pipe.html").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // "-" is the standard output.
  CommandRun dash = run(pool, "standings --html -o -");
  EXPECT_EQ(dash.status, 0) << dash.err;
  EXPECT_EQ(dash.out.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_FALSE(fs::exists(pool / "-"));
  fs::remove_all(pool);
}

TEST(CommandSafetyE2e, WhatIsNoDataFileIsRefusedWithItsNameAndLine) {
  const fs::path pool = fresh_pool("commands-garbage");
  std::string noise;
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245 + 12345;
    noise.push_back(char(x >> 24));
  }
  struct Case {
    const char* what;
    std::string results, players;
    const char* command;
    std::string said;
  } cases[] = {
      {"a password file as results", file_bytes("/etc/passwd"), players_best_last(2), "standings",
       "PIKRATMS.DAT line "},
      {"random bytes as results", noise, players_best_last(2), "standings --csv",
       "PIKRATMS.DAT line "},
      {"results one line too long", first_round_results() + "x\r\n", players_best_last(2),
       "export --json", "PIKRATMS.DAT line 145: "},
      {"a name torn by a carriage return", first_round_results(),
       "Play\rer01\r\n" + players_best_last(2).substr(4), "standings --json",
       "PIKRAPLY.DAT line 1: a carriage return"},
      {"a record cut short", first_round_results(), players_best_last(2) + "P3\r\n", "export --csv",
       "PIKRAPLY.DAT line 291: the record that starts here is cut short"},
      {"random bytes as players", first_round_results(), noise, "import picks.csv",
       "PIKRAPLY.DAT line "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file(pool / kResultsFile, c.results);
    put_file(pool / kPlayersFile, c.players);
    put_file(pool / "picks.csv", "Name\r\n");
    const auto before = contents(pool);
    CommandRun r = run(pool, c.command);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lines_of(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(contents(pool), before);
  }

  // A data file that is a folder is said to be one, by every command that reads it and by the
  // full-screen program, which does not start on it.
  put_file(pool / kResultsFile, first_round_results());
  fs::remove(pool / kPlayersFile);
  fs::create_directory(pool / kPlayersFile);
  for (const char* command : {"export --csv", "export --json", "standings", ""}) {
    SCOPED_TRACE(command);
    CommandRun r = run(pool, command);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("PIKRAPLY.DAT is a folder"), std::string::npos) << r.err;
  }
  fs::remove_all(pool);
}

// The pool's own teams and the region names are read as strictly as the data files, by every
// command and by the full-screen program: what is not such a file (random bytes, a password
// file, more names than the pool keeps, a folder, a link to another kind of file) is refused
// with the file and the line, and nothing is written from it.
TEST(CommandSafetyE2e, TheOwnTeamsAndRegionNamesAreRefusedWithTheirLineWhenWrong) {
  const fs::path pool = fresh_pool("commands-own-files");
  const fs::path outside = pool.parent_path() / "commands-own-files-passwd";
  const std::string passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/sh\n";
  std::string noise;
  uint32_t x = 4242;
  for (int i = 0; i < 3000; ++i) {
    x = x * 1103515245 + 12345;
    noise.push_back(char(x >> 24));
  }
  std::string many;
  for (int i = 1; i <= 301; ++i)
    many += "Team" + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const fs::path&)> make;
    std::string said;
  } cases[] = {
      {"random bytes", "TEAMS.DAT", [&](const fs::path& f) { put_file(f, noise); },
       "TEAMS.DAT line "},
      {"a password file", "TEAMS.DAT", [&](const fs::path& f) { put_file(f, passwd); },
       "TEAMS.DAT line 1: "},
      {"a link to a password file", "TEAMS.DAT",
       [&](const fs::path& f) {
         put_file(outside, passwd);
         fs::create_symlink(outside, f);
       },
       "line 1: "},
      {"more names than the pool keeps", "TEAMS.DAT", [&](const fs::path& f) { put_file(f, many); },
       "TEAMS.DAT line 301: the pool keeps at most 300 teams of its own"},
      {"a folder", "TEAMS.DAT", [&](const fs::path& f) { fs::create_directory(f); },
       "TEAMS.DAT is a folder"},
      {"random bytes", "REGIONS.DAT", [&](const fs::path& f) { put_file(f, noise); },
       "REGIONS.DAT line "},
      {"a fifth region", "REGIONS.DAT",
       [&](const fs::path& f) { put_file(f, "South\r\nWest\r\nEast\r\nMidwest\r\nNorth\r\n"); },
       "REGIONS.DAT line 5: a regions file has 4 lines"},
      // A name the screens' label cells cannot hold is said, never cut or left out.
      {"a name too long for the screens", "REGIONS.DAT",
       [&](const fs::path& f) { put_file(f, "Southwestern\r\nWest\r\nEast\r\nMidwest\r\n"); },
       "REGIONS.DAT line 1: \"Southwestern\" has 12 characters; a region's name has at most 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.what);
    fs::remove_all(pool);
    fs::create_directories(pool);
    put_file(pool / kResultsFile, first_round_results());
    put_file(pool / kPlayersFile, players_best_last(2));
    fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / "NCAA.QSL", pool / "NCAA.QSL");
    c.make(pool / c.file);
    const auto before = contents(pool);
    const std::string outside_before = file_bytes(outside);
    const bool teams_file = c.file == std::string("TEAMS.DAT");
    for (const char* command :
         {"teams", "teams add Qwerty", "teams remove Team1", "template", "standings",
          "field export", "export --json", "won 'East 01'", ""}) {
      // The teams command reads no region names.
      if (!teams_file && std::string(command).rfind("teams", 0) == 0) continue;
      SCOPED_TRACE(command);
      CommandRun r = run(pool, command);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(lines_of(r.err), 1) << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    EXPECT_TRUE(contents(pool) == before);
    EXPECT_EQ(file_bytes(outside), outside_before);
  }
  fs::remove(outside);
  fs::remove_all(pool);
}

// won reads the players as every other command does: a players file cut short is refused
// before anything is written, never scored as it stands.
TEST(CommandSafetyE2e, WonScoresOnlyAPlayersFileThatReadsWhole) {
  const fs::path pool = fresh_pool("commands-won-players");
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(2) + "Ann\r\nx\r\n");
  const auto before = contents(pool);
  CommandRun r = run(pool, "won 'East 01'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("PIKRAPLY.DAT line 291: the record that starts here is cut short"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(contents(pool), before);
  fs::remove_all(pool);
}

// Every command that writes says so when its save kept no earlier version.
TEST(CommandSafetyE2e, EveryCommandThatWritesSaysWhenItKeptNoVersion) {
  const fs::path pool = fresh_pool("commands-unkept");
  fs::copy_file(BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv", pool / "field.csv");
  ASSERT_EQ(run(pool, "field import field.csv").status, 0);
  fs::remove_all(pool / "history");
  put_file(pool / "history", "a file where the versions would go\n");
  std::string other = file_bytes(pool / "field.csv");
  other.replace(other.find(",Troy"), 5, ",Qwerty");
  put_file(pool / "other.csv", other);
  struct Case {
    const char* command;
    std::vector<const char*> files;
  } cases[] = {
      {"won Auburn", {"PIKRATMS.DAT"}},
      {"teams add Zyzzyva", {"TEAMS.DAT"}},
      {"field import other.csv", {"TEAMS.DAT", "PIKRATMS.DAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CommandRun r = run(pool, c.command);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string name = std::string(c.command).substr(0, std::string(c.command).find(' '));
    for (const char* file : c.files)
      EXPECT_NE(r.err.find("brackivo " + name + ": " + file +
                           " was saved, but no earlier version of it was kept (history is not "
                           "a folder)"),
                std::string::npos)
          << r.err;
  }
  fs::remove_all(pool);
}

TEST(CommandSafetyE2e, RestorePutsBackOnlyAPlainFileOfItsKind) {
  const fs::path pool = fresh_pool("commands-restore");
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(2));
  fs::create_directories(pool / "history");
  fs::create_symlink("/etc/passwd", pool / "history/PIKRATMS.DAT.20261201T000000.000000Z");
  put_file(pool / "history/PIKRATMS.DAT.20261202T000000.000000Z", players_best_last(1));
  put_file(pool / "history/PIKRAPLY.DAT.20261203T000000.000000Z", players_best_last(1) + "cut\r\n");
  put_file(pool / "history/SCORES.DAT.20261204T000000.000000Z", "P1 12\r\n");
  put_file(pool / "history/TEAMS.DAT.20261206T000000.000000Z", file_bytes("/etc/passwd"));
  put_file(pool / "history/REGIONS.DAT.20261207T000000.000000Z", "South\r\nWest Coast\r\n");
  const auto before = contents(pool);
  struct Case {
    const char* version;
    const char* said;
  } cases[] = {
      {"PIKRATMS.DAT.20261201T000000.000000Z", "not a plain file"},
      {"PIKRATMS.DAT.20261202T000000.000000Z",
       "line 145: a results file has 144 lines, this one more"},
      {"PIKRAPLY.DAT.20261203T000000.000000Z", "line 146: the record that starts here is cut"},
      {"SCORES.DAT.20261204T000000.000000Z", "line 1: not a score line"},
      {"TEAMS.DAT.20261206T000000.000000Z", "TEAMS.DAT.20261206T000000.000000Z line 1: "},
      {"REGIONS.DAT.20261207T000000.000000Z", "line 2: \"West Coast\" a region's name is one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CommandRun r = run(pool, std::string("restore ") + c.version);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines_of(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(contents(pool), before);
    EXPECT_FALSE(fs::exists(pool / "PIKRATMS.TMP"));
  }
  // A real version goes back.
  put_file(pool / "history/PIKRATMS.DAT.20261205T000000.000000Z", field_results_lf());
  CommandRun good = run(pool, "restore PIKRATMS.DAT.20261205T000000.000000Z");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(file_bytes(pool / kResultsFile), field_results_lf());
  // Each kind of file is checked as its own kind: a version of the pool's own teams or of the
  // region names goes back as well, undoing a change of them.
  for (const auto& [version, bytes] : std::map<std::string, std::string>{
           {"TEAMS.DAT.20261208T000000.000000Z", "Omaha\r\n"},
           {"REGIONS.DAT.20261209T000000.000000Z", "South\r\nWest\r\nEast\r\nMidwest\r\n"}}) {
    SCOPED_TRACE(version);
    put_file(pool / "history" / version, bytes);
    CommandRun back = run(pool, "restore " + version);
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(file_bytes(pool / version.substr(0, version.find(".DAT") + 4)), bytes);
  }
  CommandRun regions = run(pool, "field export");
  EXPECT_NE(regions.out.find("South,1,East 01"), std::string::npos) << regions.out;
  fs::remove_all(pool);
}

TEST(CommandSafetyE2e, ASaveThatKeepsNoVersionSaysSo) {
  const fs::path pool = fresh_pool("commands-no-history");
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(2));
  put_file(pool / "history", "a file where the versions would go\n");
  put_file(pool / "picks.csv", run(pool, "template").out + "New,East 01\r\n");

  CommandRun imported = run(pool, "import picks.csv");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("brackivo import: PIKRAPLY.DAT was saved, but no earlier version "
                              "of it was kept (history is not a folder)"),
            std::string::npos)
      << imported.err;
  CommandRun listed = run(pool, "history");
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.err.find("brackivo history: history is a file, not a folder: the saves keep "
                            "no earlier versions"),
            std::string::npos)
      << listed.err;

  // A players file that is a link to another file system: its old version cannot get a
  // second name in history/.
  struct stat here, shm;
  if (::stat(pool.c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
      here.st_dev != shm.st_dev) {
    fs::remove(pool / "history");
    const fs::path elsewhere = "/dev/shm/brackivo-e2e-players-" + std::to_string(::getpid());
    fs::copy_file(pool / kPlayersFile, elsewhere, fs::copy_options::overwrite_existing);
    fs::remove(pool / kPlayersFile);
    fs::create_symlink(elsewhere, pool / kPlayersFile);
    put_file(pool / "picks.csv", run(pool, "template").out + "Newer,East 01\r\n");
    CommandRun linked = run(pool, "import picks.csv");
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_NE(linked.err.find("no earlier version of it was kept (File is on another disk)"),
              std::string::npos)
        << linked.err;
    EXPECT_TRUE(fs::is_symlink(pool / kPlayersFile));
    CommandRun told = run(pool, "history");
    EXPECT_NE(told.err.find("PIKRAPLY.DAT is a link to another file system: its saves keep no "
                            "earlier versions"),
              std::string::npos)
        << told.err;
    fs::remove(elsewhere);
  }
  fs::remove_all(pool);
}

TEST(CommandSafetyE2e, ALockFileThatIsNoPlainFileStopsTheProgramAtStart) {
  const fs::path pool = fresh_pool("commands-lock");
  put_file(pool / kResultsFile, field_results_lf());
  put_file(pool / "picks.csv", "Name\r\n");
  const auto before = contents(pool);
  struct Case {
    const char* what;
    // Each maker runs inside the loop, after the entry from the case before it has been removed;
    // both use the same name.
    std::function<void()> make;
    const char* said;
  } cases[] = {
      {"a link", [&] { fs::create_symlink("/tmp/elsewhere", pool / "BRACKIVO.LCK"); },
       "BRACKIVO.LCK is a symbolic link"},
      {"a folder", [&] { fs::create_directory(pool / "BRACKIVO.LCK"); },
       "BRACKIVO.LCK is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all takes a link, a folder or nothing at all, so the first turn needs no special
    // case. For a link it removes the link and not its target.
    fs::remove_all(pool / "BRACKIVO.LCK");
    c.make();
    // The full-screen program stops before it touches the terminal.
    CommandRun program = run(pool, "");
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(lines_of(program.err), 1) << program.err;
    EXPECT_NE(program.err.find(c.said), std::string::npos) << program.err;
    CommandRun imported = run(pool, "import picks.csv");
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find(std::string("cannot lock the pool: ") + c.said), std::string::npos)
        << imported.err;
    // contents() leaves out BRACKIVO.LCK, so the two can be equal while the odd lock entry is
    // still there.
    EXPECT_EQ(contents(pool), before);
  }
  fs::remove_all(pool / "BRACKIVO.LCK");

  // A lock file made read-only and holding anything but a holder's line: whoever holds the
  // pool could not say who; the second copy says the lock file cannot be read.
  put_file(pool / "BRACKIVO.LCK", "x\n\n\n");
  // The mode is set after the file is written, as an ordinary user could not write it afterwards.
  fs::permissions(pool / "BRACKIVO.LCK", fs::perms::owner_read | fs::perms::group_read);
  ReadOnlyLockHolder holder(pool / "BRACKIVO.LCK");
  // Without a lock really held, the second program would have nothing to run into, and the checks
  // below would prove nothing.
  ASSERT_TRUE(holder.took());
  CommandRun second = run(pool, "");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("its lock file BRACKIVO.LCK cannot be read"), std::string::npos)
      << second.err;
  // The x in the lock file must not be passed on as if it were a process number.
  EXPECT_EQ(second.err.find("process x of"), std::string::npos) << second.err;
  fs::remove_all(pool);
}

// A user who may not write the pool's folder is told so, with the file's name.
TEST(CommandSafetyE2e, MessagesSayWhatIsWrongWithWhichFile) {
  const fs::path pool =
      fs::temp_directory_path() / ("brackivo-messages-" + std::to_string(::getpid()));
  fs::remove_all(pool);
  fs::create_directories(pool);
  fs::permissions(pool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  put_file(pool / kResultsFile, first_round_results());
  put_file(pool / kPlayersFile, players_best_last(2));
  put_file(pool / "picks.csv", "Name\r\nNew\r\n");
  fs::permissions(pool / "picks.csv", fs::perms::all);
  if (::geteuid() == 0) {
    CommandRun as_nobody = run(pool, "import picks.csv", "nobody");
    EXPECT_EQ(as_nobody.status, 1);
    EXPECT_NE(as_nobody.err.find("BRACKIVO.LCK: No permission to write"), std::string::npos)
        << as_nobody.err;
    EXPECT_EQ(as_nobody.err.find("Folder not found"), std::string::npos) << as_nobody.err;
  }

  // A folder where a save's temporary file goes.
  fs::create_directory(pool / "PIKRAPLY.TMP");
  put_file(pool / "PIKRAPLY.TMP/inside", "x");
  put_file(pool / "picks.csv", run(pool, "template").out + "New,East 01\r\n");
  CommandRun blocked = run(pool, "import picks.csv");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("PIKRAPLY.TMP is a folder"), std::string::npos) << blocked.err;
  EXPECT_EQ(file_bytes(pool / kPlayersFile), players_best_last(2));
  fs::remove_all(pool);
}

}  // namespace
}  // namespace brackivo::e2e
