// Every command on a pool kept elsewhere (-C DIR), run from a folder that is no pool: it
// says and writes exactly what it does when run in the pool's own folder (the files named
// on its command line found there too), and leaves the folder it was run from alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// `brackivo ARGS` started in `folder`, standard input from /dev/null.
CommandRun run_in(const fs::path& folder, const std::string& args) {
  const fs::path out = folder.parent_path() / (folder.filename().string() + ".out");
  const fs::path err = folder.parent_path() / (folder.filename().string() + ".err");
  const std::string command = "cd '" + folder.string() + "' && '" BRACKIVO_BINARY "' " + args +
                              " </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  CommandRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_bytes(out), file_bytes(err)};
  fs::remove(out);
  fs::remove(err);
  return r;
}

// The folder's files and their bytes, but the lock file (its holder's process and time); a
// version in history/ by its data file and its place among that file's versions, since its
// name carries the moment of the save.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::map<std::string, int> versions;
  std::vector<fs::path> kept;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory() && e.path().filename() != "BRACKIVO.LCK") kept.push_back(e.path());
  std::sort(kept.begin(), kept.end());
  for (const fs::path& path : kept) {
    std::string name = fs::relative(path, folder).string();
    if (name.rfind("history/", 0) == 0) {
      const std::string file = name.substr(0, name.find('.', name.find('.') + 1));
      name = file + " version " + std::to_string(++versions[file]);
    }
    files[name] = file_bytes(path);
  }
  return files;
}

// The text with the moments in it (the versions' names, the times of the saves, the page's
// time to the minute) masked: the two runs of a command may fall either side of a minute.
std::string without_moments(const std::string& text) {
  static const std::regex stamp(R"(\d{8}T\d{6}\.\d{6}Z|\d{4}-\d\d-\d\d \d\d:\d\d(:\d\d)?)");
  return std::regex_replace(text, stamp, "MOMENT");
}

std::string first_version(const fs::path& pool, const std::string& file) {
  const std::string listed = run_in(pool, "history --file " + file).out;
  return listed.substr(0, listed.find(' '));
}

TEST(PoolFolderOptionE2e, EveryCommandDoesWithTheOptionWhatItDoesInThePoolsFolder) {
  const fs::path here = stocked_pool("folder-option-here");
  const fs::path there = stocked_pool("folder-option-there");
  const fs::path elsewhere = fresh_pool("folder-option-elsewhere");
  fs::remove(elsewhere / "NCAA.QSL");
  const std::string field = BRACKIVO_SOURCE_DIR "/tests/fixtures/field_2025.csv";

  // In order, on the same pool: each row reads what the rows before it wrote.
  const std::vector<std::string> commands = {
      "field export",
      "teams",
      "teams add Omaha Troy",
      "teams remove Troy",
      "won 'East 01' 'West 03'",
      "won --correct 'West 04'",
      "standings",
      "standings --csv",
      "standings --json",
      "standings --html",
      "template",
      "export --csv",
      "export --json",
      "history",
      "history --file PIKRATMS.DAT",
      "restore VERSION",
      "import FORM",
      "import --replace FORM",
      "field import '" + field + "'",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    std::string in_pool = command, from_elsewhere = command;
    if (command == "restore VERSION") {
      in_pool = "restore " + first_version(here, "PIKRATMS.DAT");
      from_elsewhere = "restore " + first_version(there, "PIKRATMS.DAT");
    }
    if (command.find("FORM") != std::string::npos) {
      // The form named on the command line is found in the pool folder, as if the command
      // were started there.
      const std::string form = run_in(here, "template").out + "Pat\r\n";
      put_file(here / "form.csv", form);
      put_file(there / "form.csv", form);
      in_pool.replace(in_pool.find("FORM"), 4, "form.csv");
      from_elsewhere.replace(from_elsewhere.find("FORM"), 4, "form.csv");
    }
    const CommandRun expected = run_in(here, in_pool);
    const CommandRun got = run_in(elsewhere, from_elsewhere + " -C '" + there.string() + "'");
    EXPECT_EQ(got.status, expected.status) << got.err;
    EXPECT_EQ(without_moments(got.out), without_moments(expected.out));
    EXPECT_EQ(without_moments(got.err), without_moments(expected.err));
    fs::remove(here / "form.csv");
    fs::remove(there / "form.csv");
    EXPECT_EQ(contents(there), contents(here));
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
  // The rows above did change the pool: it is not a table of refusals.
  EXPECT_TRUE(contents(there).count("TEAMS.DAT"));
  EXPECT_TRUE(contents(there).count("history/PIKRATMS.DAT version 1"));

  // The page written with -o goes to the pool folder too, and still never over a pool file.
  const CommandRun page =
      run_in(elsewhere, "standings --html -o page.html -C '" + there.string() + "'");
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_TRUE(fs::exists(there / "page.html"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  const CommandRun over =
      run_in(elsewhere, "standings --html -C '" + there.string() + "' -o PIKRAPLY.DAT");
  EXPECT_EQ(over.status, 2);
  EXPECT_NE(over.err.find("that is the pool's own PIKRAPLY.DAT"), std::string::npos) << over.err;
}

TEST(PoolFolderOptionE2e, AFolderThatIsNotThereIsOneLineAndAFailure) {
  const fs::path pool = stocked_pool("folder-option-missing");
  put_file(pool / "notes.txt", "not a folder\n");
  const auto before = contents(pool);
  const std::vector<std::string> commands = {
      "field export", "teams",    "won 'East 01'",
      "standings",    "template", "import form.csv",
      "export",       "history",  "restore PIKRATMS.DAT.x",
  };
  struct Folder {
    std::string given, says;
  } folders[] = {{"no-such-pool", "no folder no-such-pool"},
                 {"notes.txt", "notes.txt is not a folder"}};
  for (const std::string& command : commands)
    for (const Folder& folder : folders) {
      SCOPED_TRACE(command + " -C " + folder.given);
      const CommandRun r = run_in(pool, command + " -C " + folder.given);
      const std::string name = command.substr(0, command.find(' '));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "brackivo " + name + ": " + folder.says + "\n");
    }
  EXPECT_EQ(contents(pool), before);
}

}  // namespace
}  // namespace brackivo::e2e
