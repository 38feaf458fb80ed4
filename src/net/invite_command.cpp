// `brackivo invite NAME...`: a private link for players already on the roster.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/command_line.h"
#include "net/net_commands.h"
#include "net/pool_keys.h"
#include "platform/cp437.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "store/data_files.h"

namespace brackivo {

int run_invite_command(int argc, char** argv) {
  CLI::App app{
      "Prints a private link of each NAME on the roster (PIKRAPLY.DAT), one line each, "
      "NAME then the link: with it the player sees and changes their own bracket through "
      "`brackivo serve` until entries close. The pool keeps only a hash of each link, so a new "
      "link is made every time and the player's earlier link stops working.",
      "brackivo invite"};
  std::vector<std::string> names;
  std::string base = "http://127.0.0.1:8080";
  app.add_option("NAME", names, "a player's name as the roster has it")->required();
  app.add_option("--base", base, "the server's address the links start with")
      ->capture_default_str();
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  const std::vector<std::string> roster = read_player_names(1 << 20);
  std::vector<std::string> wanted;
  for (const std::string& name : names) {
    const Cp437Text text = utf8_to_cp437(name);
    const std::string trimmed = trim_blanks(text.bytes);
    if (!text.error.empty() || std::find(roster.begin(), roster.end(), trimmed) == roster.end())
      return command_failure("invite",
                             "\"" + name + "\" is not on the roster; nothing was written");
    wanted.push_back(trimmed);
  }
  for (const std::string& name : wanted) {
    SaveStatus status;
    std::optional<std::string> secret = issue_player_secret(name, status);
    if (!secret)
      return command_failure(
          "invite", std::string("cannot write ") + kPlayerKeysFile + ": " + status.full_message());
    std::cout << cp437_to_utf8(name) << "\t" << base << "/p/" << *secret << "\n";
  }
  return std::cout.flush() ? 0 : command_failure("invite", "cannot write the standard output");
}

}  // namespace brackivo
