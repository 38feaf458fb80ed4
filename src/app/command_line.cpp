#include "app/command_line.h"

#include <cstdio>
#include <iostream>

namespace brackivo {

std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv) {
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
  return std::nullopt;
}

int command_failure(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "brackivo %s: %s\n", command.c_str(), message.c_str());
  return 1;
}

void tell_version_not_kept(const std::string& command, const std::string& file,
                           const SaveStatus& saved) {
  if (saved.version_not_kept.empty()) return;
  std::fprintf(stderr, "brackivo %s: %s was saved, but no earlier version of it was kept (%s)\n",
               command.c_str(), file.c_str(), saved.version_not_kept.c_str());
}

std::optional<PoolLock> take_pool_lock(const std::string& command) {
  LockRefusal refusal;
  auto lock = PoolLock::try_take(&refusal, command);
  if (!lock)
    command_failure(command, !refusal.held_elsewhere ? "cannot lock the pool: " + refusal.why
                             : refusal.holder_ends_by_itself
                                 ? "the pool is open in " + refusal.why + "; try again in a moment"
                                 : "the pool is open in " + refusal.why + "; quit it first");
  return lock;
}

}  // namespace brackivo
