// The manual page against the program: every option that the program's and each command's
// --help lists stands in the page, under the program or under that command, and every
// option the page lists is one that --help lists; every command has its part of the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "e2e/pty_harness.h"

namespace brackivo::e2e {
namespace {

using Options = std::map<std::string, std::set<std::string>>;  // "" is the program itself

std::string output_of(const std::string& command) {
  return e2e::run_shell(command).output;
}

std::string help_of(const std::string& command) {
  return output_of(std::string("'" BRACKIVO_BINARY "' ") + command + " --help 2>&1");
}

// The options of a --help text: the first word of each line indented by two blanks that
// starts with - or / ("-o,--output FILE ..." gives -o and --output).
std::set<std::string> help_options(const std::string& help) {
  std::set<std::string> options;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || (line[2] != '-' && line[2] != '/'))
      continue;
    std::istringstream words(line.substr(2, line.find(' ', 2) - 2));
    for (std::string option; std::getline(words, option, ',');)
      options.insert(option);
  }
  return options;
}

// The commands the program's --help lists.
std::vector<std::string> help_commands(const std::string& help) {
  std::vector<std::string> commands;
  std::istringstream in(help);
  bool listed = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Commands", 0) == 0) listed = true;
    if (listed && line.size() > 2 && line.compare(0, 2, "  ") == 0 && std::islower(line[2]))
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return commands;
}

// The page's options: the terms of its .TP paragraphs, under OPTIONS for the program and
// under ".SS brackivo NAME" for each command.
Options page_options(const std::string& page) {
  Options options;
  std::istringstream in(page);
  std::string part = "-", line;
  bool term = false;
  const std::regex option(R"((^|[\s"])(--?[A-Za-z][A-Za-z0-9-]*|/[A-Z]))");
  while (std::getline(in, line)) {
    if (line.rfind(".SH ", 0) == 0) part = line == ".SH OPTIONS" ? "" : "-";
    if (line.rfind(".SS brackivo ", 0) == 0) options[part = line.substr(13)];
    if (term && part != "-") {
      std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
      for (std::sregex_iterator it(plain.begin(), plain.end(), option), end; it != end; ++it)
        options[part].insert((*it)[2]);
    }
    term = line == ".TP";
  }
  return options;
}

TEST(ManualPage, ListsEveryOptionThatHelpListsAndNoOther) {
  std::ifstream in(BRACKIVO_SOURCE_DIR "/man/brackivo.1");
  std::stringstream page;
  page << in.rdbuf();
  ASSERT_FALSE(page.str().empty());
  const Options in_page = page_options(page.str());

  const std::string help = help_of("");
  Options in_help;
  in_help[""] = help_options(help);
  for (const std::string& command : help_commands(help))
    in_help[command] = help_options(help_of(command));
  ASSERT_GE(in_help.size(), 7u) << help;
  EXPECT_TRUE(in_help[""].count("/B"));
  EXPECT_TRUE(in_help["standings"].count("--output"));

  for (const auto& [part, options] : in_help) {
    const std::string where = part.empty() ? "the program" : "brackivo " + part;
    SCOPED_TRACE(where);
    ASSERT_TRUE(in_page.count(part)) << where << " has no part of the manual page";
    EXPECT_EQ(in_page.at(part), options);
  }
  for (const auto& [part, options] : in_page)
    EXPECT_TRUE(in_help.count(part))
        << "the page describes brackivo " << part << ", which --help does not list";
}

// The page as man shows it: groff finds nothing wrong with it.
TEST(ManualPage, FormatsWithoutWarnings) {
  if (output_of("command -v groff").empty()) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(output_of("groff -man -Tutf8 -ww -z '" BRACKIVO_SOURCE_DIR "/man/brackivo.1' 2>&1"),
            "");
}

}  // namespace
}  // namespace brackivo::e2e
