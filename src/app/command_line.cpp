#include "app/command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/file_layer.h"
#include "store/field_journal.h"

namespace brackivo {

namespace {

// Why the folder cannot be the pool folder; "" when it can.
std::string folder_problem(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0)
    return errno == ENOENT ? "no folder " + folder
                           : "cannot reach the folder " + folder + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
  return {};
}

}  // namespace

std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv) {
  std::string folder;
  app.add_option("-C", folder, "work on the pool in the folder DIR, not the current one")
      ->type_name("DIR");
  // A subcommand leaves -C to the command, wherever it stands.
  for (CLI::App* subcommand : app.get_subcommands({}))
    subcommand->fallthrough();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << app.get_name() << ": " << e.what() << "\n"
              << "Run '" << app.get_name() << " --help' for its usage.\n";
    return 2;
  }
  if (!folder.empty()) {
    if (std::string problem = folder_problem(folder); !problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), problem.c_str());
      return 1;
    }
    file_layer().pool_folder = folder;
  }
  return std::nullopt;
}

void tell(const std::string& command, const std::string& message,
          const std::vector<std::string>& items) {
  std::string text = "brackivo " + command + ": " + message + "\n";
  for (const std::string& item : items)
    text += "    " + item + "\n";
  std::fputs(text.c_str(), stderr);
}

int command_failure(const std::string& command, const std::string& message) {
  tell(command, message);
  return 1;
}

int usage_failure(const std::string& command, const std::string& message) {
  tell(command, message);
  return 2;
}

int refusal_failure(const std::string& command, const std::vector<std::string>& reasons,
                    const std::string& nothing) {
  for (const std::string& why : reasons)
    tell(command, why);
  return command_failure(command, nothing);
}

int problems_failure(const std::string& command, const std::string& path,
                     const std::vector<ImportProblem>& problems) {
  for (const ImportProblem& problem : problems)
    std::fputs((format_problem(path, problem) + "\n").c_str(), stderr);
  return command_failure(command, "nothing was written (" + std::to_string(problems.size()) +
                                      (problems.size() == 1 ? " problem)" : " problems)"));
}

void tell_version_not_kept(const std::string& command, const std::string& file,
                           const SaveStatus& saved) {
  if (saved.version_not_kept.empty()) return;
  tell(command,
       file + " was saved, but no earlier version of it was kept (" + saved.version_not_kept + ")");
}

std::optional<int> failed_single_save(const std::string& command, const std::string& file,
                                      const SaveStatus& saved) {
  if (!saved)
    return command_failure(command,
                           file + " was not saved: " + saved.full_message() + "; it is as it was");
  tell_version_not_kept(command, file, saved);
  return std::nullopt;
}

std::optional<PoolLock> take_pool_lock(const std::string& command) {
  LockRefusal refusal;
  auto lock = PoolLock::try_take(&refusal, command);
  if (!lock)
    command_failure(command, !refusal.held_elsewhere ? "cannot lock the pool: " + refusal.why
                             : refusal.holder_ends_by_itself
                                 ? "the pool is open in " + refusal.why + "; try again in a moment"
                                 : "the pool is open in " + refusal.why + "; quit it first");
  if (lock) {
    // A change of several files that a crash left unfinished is undone before anything else.
    std::vector<std::string> put_back;
    if (SaveStatus undone = undo_joint_change(&put_back); !undone) {
      command_failure(command,
                      "a change of several files was left unfinished and cannot be undone: " +
                          undone.full_message());
      return std::nullopt;
    }
    for (const std::string& file : put_back)
      std::fprintf(stderr,
                   "brackivo %s: %s is back as it was before a change of several files that "
                   "did not finish\n",
                   command.c_str(), file.c_str());
  }
  return lock;
}

}  // namespace brackivo
