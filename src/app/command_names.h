#pragma once
// The command front ends by name, without their code: what the full-screen program needs to
// hand `brackivo COMMAND` on to what holds the command (the module brackivo-commands.so,
// app/commands.h; the program brackivo-serve, net/net_commands.h), to say which command a
// mistyped word was meant for, and to list them in its help.

#include <string_view>
#include <vector>

namespace brackivo {

// What holds the commands: app's, a module the program loads (its function
// kRunCommandFunction takes the program's argc and argv); the server's, a program it becomes.
inline constexpr const char* kCommandsModule = "brackivo-commands.so";
inline constexpr const char* kRunCommandFunction = "brackivo_run_command";
inline constexpr const char* kServerProgram = "brackivo-serve";

struct CommandName {
  const char* name;
  const char* summary;  // one line for `brackivo --help`
  // The module or the program beside the program that holds the command.
  const char* program = kCommandsModule;
};

// Every command, in the order `brackivo --help` lists them.
const std::vector<CommandName>& command_names();
bool is_command_name(std::string_view word);
// The command of that name, or nullptr.
const CommandName* find_command_name(std::string_view word);
// The commands a mistyped first word was meant for: a word of letters one letter off a
// name of up to five letters, or up to two off a longer one, in any letter case; the
// nearest of them. Empty for any other word, which the full-screen program takes.
std::vector<const CommandName*> commands_near(std::string_view word);

}  // namespace brackivo
