// The program answers --help and --version on standard output, before anything touches
// the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_names.h"
#include "app/commands.h"
#include "net/net_commands.h"
#include "support/test_pc.h"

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
// command of what it names (app's in brackivo-commands.so, the server's in brackivo-serve),
// in the same order.
TEST(CommandNames, EachNameIsACommandOfTheProgramItNames) {
  std::vector<brackivo::Command> all = brackivo::commands();
  for (const brackivo::Command& c : brackivo::net_commands())
    all.push_back(c);
  ASSERT_EQ(all.size(), brackivo::command_names().size());
  for (size_t i = 0; i < brackivo::command_names().size(); ++i) {
    const brackivo::CommandName& name = brackivo::command_names()[i];
    EXPECT_EQ(std::string(all[i].name), name.name);
    EXPECT_EQ(brackivo::find_command_name(name.name), &name);
    const bool app_command = i < brackivo::commands().size();
    EXPECT_EQ(brackivo::find_command(name.name) != nullptr, app_command) << name.name;
    EXPECT_EQ(std::string(name.program),
              app_command ? brackivo::kCommandsModule : brackivo::kServerProgram)
        << name.name;
  }
  EXPECT_EQ(brackivo::find_command_name("menu"), nullptr);
}

// Each command is handed to what holds it (a module or a program): with it beside the copy of
// the full-screen program the command answers, without it the copy says in one line what
// is missing.
TEST_F(CommandLine, EachCommandGoesToTheProgramThatHoldsIt) {
  namespace fs = std::filesystem;
  for (const char* program : {brackivo::kCommandsModule, brackivo::kServerProgram})
    if (fs::exists(fs::path(BRACKIVO_MODULEDIR) / program))
      GTEST_SKIP() << program << " is installed in " << BRACKIVO_MODULEDIR;
  brackivo::testing::TempFolder folder;
  const fs::path copy = folder.path() / "brackivo";
  fs::copy_file(std::string(BRACKIVO_BUILD_DIR) + "/brackivo", copy);
  auto run_copy = [&](const std::string& args) {
    std::string command = copy.string() + " " + args + " </dev/null 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buf[4096];
    for (size_t n; pipe && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
      run.out.append(buf, n);
    if (pipe) run.status = WEXITSTATUS(::pclose(pipe));
    return run;
  };
  const struct {
    const char* command;
    const char* program;
    const char* other;
  } cases[] = {
      {"export", brackivo::kCommandsModule, brackivo::kServerProgram},
      {"serve", brackivo::kServerProgram, brackivo::kCommandsModule},
      {"invite", brackivo::kServerProgram, brackivo::kCommandsModule},
  };
  for (const auto& c : cases) {
    ProgramRun run = run_copy(std::string(c.command) + " --help");
    EXPECT_EQ(run.status, 1) << c.command;
    EXPECT_EQ(run.out.rfind(std::string("brackivo: ") + c.program + " is not installed", 0), 0u)
        << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    // The other one alone does not make the command answer.
    fs::copy_file(std::string(BRACKIVO_BUILD_DIR) + "/" + c.other, folder.path() / c.other,
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(run_copy(std::string(c.command) + " --help").status, 1) << c.command;
    fs::copy_file(std::string(BRACKIVO_BUILD_DIR) + "/" + c.program, folder.path() / c.program,
                  fs::copy_options::overwrite_existing);
    run = run_copy(std::string(c.command) + " --help");
    EXPECT_EQ(run.status, 0) << c.command << ": " << run.out;
    EXPECT_NE(run.out.find(std::string("brackivo ") + c.command), std::string::npos) << run.out;
    fs::remove(folder.path() / c.program);
    fs::remove(folder.path() / c.other);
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
