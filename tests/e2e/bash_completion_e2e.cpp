// The bash completion, sourced in bash as bash-completion loads it: the commands, each
// command's options as its --help lists them, data file names, and the versions a pool
// keeps for restore.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/pty_harness.h"

namespace brackivo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFramework = "/usr/share/bash-completion/bash_completion";

// What the completion offers for the words of a command line, the last being completed,
// run in `folder`: the offers sorted, one line.
std::string offers(const fs::path& folder, const std::string& words) {
  const fs::path script = folder.string() + ".sh";
  std::ofstream(script)
      << "source " << kFramework << "\n"
      << "source '" BRACKIVO_SOURCE_DIR "/completion/brackivo'\n"
      << "COMP_WORDS=(" << words << ")\n"
      << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      << "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
      << "_brackivo brackivo \"${COMP_WORDS[-1]}\" \"${COMP_WORDS[-2]}\"\n"
      << "((${#COMPREPLY[@]})) && printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '\n";
  const std::string command = "cd '" + folder.string() + "' && PATH='" +
                              fs::path(BRACKIVO_BINARY).parent_path().string() +
                              "':\"$PATH\" bash --norc '" + script.string() + "' 2>&1";
  return e2e::run_shell(command).output;
}

// The commands the program's --help lists, sorted, each followed by a blank.
std::string commands_in_help() {
  const std::string help = e2e::run_shell("'" BRACKIVO_BINARY "' --help").output;
  std::set<std::string> commands;
  const size_t listed = help.find("\nCommands");
  for (size_t at = help.find('\n', listed + 1);
       listed != std::string::npos && at != std::string::npos; at = help.find('\n', at + 1))
    if (help.compare(at + 1, 2, "  ") == 0 && std::islower(uint8_t(help[at + 3])))
      commands.insert(help.substr(at + 3, help.find(' ', at + 3) - at - 3));
  std::string text;
  for (const std::string& c : commands)
    text += c + " ";
  return text;
}

TEST(BashCompletion, OffersCommandsOptionsFilesAndVersions) {
  if (!fs::exists(kFramework))
    GTEST_SKIP() << "bash-completion is not installed (tools/install-deps.sh test installs it)";
  const fs::path folder =
      fs::temp_directory_path() / ("brackivo-completion-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "history");
  std::ofstream(folder / "picks.csv") << "Name\n";
  std::ofstream(folder / "notes.md") << "x\n";
  std::ofstream(folder / "book.xlsx") << "x";
  const std::string version = "PIKRAPLY.DAT.20261223T214007.123456Z";
  std::ofstream(folder / "history" / version) << "Ann\r\n";
  // A pool elsewhere, for -C.
  const fs::path other = folder.string() + "-other";
  fs::remove_all(other);
  fs::create_directories(other / "history");
  const std::string other_version = "PIKRATMS.DAT.20261224T080000.000001Z";
  std::ofstream(other / "history" / other_version) << "Duke\r\n";
  std::ofstream(other / "theirs.csv") << "Name\n";

  struct Case {
    std::string words;
    std::string offered;
  };
  const Case cases[] = {
      {"brackivo ''", "--help --version /B " + commands_in_help()},
      {"brackivo field ''", "export import "},
      {"brackivo teams r", "remove "},
      {"brackivo st", "standings "},
      {"brackivo standings --", "--coin --csv --help --html --json --output --title "},
      {"brackivo standings --html -o ''", "book.xlsx history notes.md picks.csv "},
      {"brackivo import ''", "book.xlsx history picks.csv "},
      {"brackivo import --r", "--replace "},
      {"brackivo history --file P", "PIKRAPLY.DAT PIKRATMS.DAT "},
      {"brackivo restore ''", version + " "},
      {"brackivo /B ''", ""},
      {"brackivo template --", "--help --tiebreak "},
      {"brackivo standings -C ''", "history "},
      {"brackivo restore -C '" + other.string() + "' ''", other_version + " "},
      {"brackivo import -C '" + other.string() + "' ''", "history theirs.csv "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(offers(folder, c.words), c.offered) << c.words;
  fs::remove_all(folder);
  fs::remove_all(other);
  fs::remove(folder.string() + ".sh");
}

}  // namespace
}  // namespace brackivo::e2e
