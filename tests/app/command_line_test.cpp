// The program answers --help and --version on standard output, before anything touches
// the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_names.h"
#include "app/commands.h"
#include "net/net_commands.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

ProgramRun run_program(const std::string& args) {
  ProgramRun run;
  std::string command = std::string(BRACKIVO_BUILD_DIR) + "/brackivo " + args + " </dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
    run.out.append(buf, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(BRACKIVO_BUILD_DIR) + "/brackivo"))
      GTEST_SKIP() << "the program is not built";
  }
};

TEST_F(CommandLine, HelpNamesTheSwitchTheFilesAndTheSettings) {
  for (const char* args : {"--help", "/b --help"}) {
    ProgramRun run = run_program(args);
    EXPECT_EQ(run.status, 0) << args;
    for (const char* word :
         {"/B", "BRACKIVO.CNF", "LASERJET", "PIKRATMS.DAT", "PIKRAPLY.DAT", "PIKRAPLY.TMP",
          "SCORES.DAT", "NCAA.QSL", "LPT1.PRN", "BRACKIVO_PRINTER", "/bin/sh -c"})
      EXPECT_NE(run.out.find(word), std::string::npos) << word;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);  // no terminal control at all
  }
}

TEST_F(CommandLine, VersionIsOneLine) {
  ProgramRun run = run_program("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("brackivo ") + BRACKIVO_VERSION + "\n");
}

// A first word a letter or two off a command's name is a mistyped command; any other word
// is the full-screen program's.
TEST(CommandsNear, AMistypedNameFindsTheNearestCommand) {
  const struct {
    const char* word;
    std::vector<std::string> meant;
  } cases[] = {
      {"standngs", {"standings"}},
      {"STANDINGS", {"standings"}},
      {"stadnings", {"standings"}},
      {"imprt", {"import"}},
      {"mport", {"import"}},
      {"xport", {"export"}},
      {"port", {"import", "export"}},
      {"histroy", {"history"}},
      {"wn", {"won"}},
      {"tems", {"teams"}},
      {"fields", {"field"}},
      {"wonder", {}},
      {"wine", {}},
      {"teamster", {}},
      {"/B", {}},
      {"--helpp", {}},
      {"st4ndings", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const auto* command : brackivo::commands_near(c.word))
      found.push_back(command->name);
    EXPECT_EQ(found, c.meant) << c.word;
  }
}

// The full-screen program knows the commands by name only: each name it hands on must be a
// command of the commands' program (app's, then the server's), in the same order.
TEST(CommandNames, EachNameIsACommandOfTheCommandsProgram) {
  std::vector<brackivo::Command> all = brackivo::commands();
  for (const brackivo::Command& c : brackivo::net_commands())
    all.push_back(c);
  ASSERT_EQ(all.size(), brackivo::command_names().size());
  for (size_t i = 0; i < brackivo::command_names().size(); ++i) {
    const brackivo::CommandName& name = brackivo::command_names()[i];
    EXPECT_EQ(std::string(all[i].name), name.name);
    EXPECT_TRUE(brackivo::is_command_name(name.name));
    EXPECT_TRUE(brackivo::find_command(name.name) || i >= brackivo::commands().size()) << name.name;
  }
}

TEST_F(CommandLine, AMistypedCommandIsBadUsageAndNamesTheCommandMeant) {
  ProgramRun run = run_program("standngs 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "brackivo: standngs: unknown command; did you mean standings?\n");
  run = run_program("port --help 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "brackivo: port: unknown command; did you mean import or export?\n");
}

}  // namespace
