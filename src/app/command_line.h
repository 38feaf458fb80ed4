#pragma once
// What every command front end shares: CLI11 parsing with the exit statuses of the commands
// (0 after --help, 2 for bad usage) and one-line failure messages.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/save_status.h"
#include "sheets/pick_import.h"
#include "store/pool_lock.h"

namespace brackivo {

// Parses the command's arguments (argv[0] is the command's name), with the option every
// command has: -C DIR, the pool folder to work on (the current directory without it), as if
// the command were started there: the relative paths on its command line are taken there
// too. nullopt: go
// on, the pool folder installed in the file layer; otherwise the exit status, after the help
// (standard output), the usage error and the help (standard error) or the one line that says
// DIR is no folder (status 1) were printed.
std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv);

// "brackivo COMMAND: MESSAGE" on standard error, then each of `items` on a line of its own,
// indented: the one way a command says anything there.
void tell(const std::string& command, const std::string& message,
          const std::vector<std::string>& items = {});

// A failure: tells the message and returns 1, the status of a failure.
int command_failure(const std::string& command, const std::string& message);
// Bad usage: tells the message and returns 2.
int usage_failure(const std::string& command, const std::string& message);
// A change refused for its reasons: tells each, then `nothing` ("nothing was written");
// returns 1.
int refusal_failure(const std::string& command, const std::vector<std::string>& reasons,
                    const std::string& nothing);
// A file with problems: each as FILE:ROW: column LABEL: what is wrong, then that nothing
// was written; returns 1.
int problems_failure(const std::string& command, const std::string& path,
                     const std::vector<ImportProblem>& problems);

// After a save that went through: when it kept no earlier version of `file` in history/,
// says so (and why) in one line on standard error.
void tell_version_not_kept(const std::string& command, const std::string& file,
                           const SaveStatus& saved);
// What a command says of the save of its one file: when it failed, that the file was not
// saved and is as it was (then returns 1); when it went through, whether a version was kept
// (then nullopt).
std::optional<int> failed_single_save(const std::string& command, const std::string& file,
                                      const SaveStatus& saved);

// The pool's lock for a command that writes; nullopt after the one-line failure (who holds
// the pool, or why it cannot be locked) was said on standard error.
std::optional<PoolLock> take_pool_lock(const std::string& command);

}  // namespace brackivo
