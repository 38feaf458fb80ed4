#pragma once
// A command front end run in the test's own process, its standard output and error caught.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brackivo::testing {

struct CommandRun {
  int status;
  std::string out, err;
};

// `args` starts with the command's name, as argv does.
inline CommandRun run_command(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int status = command(int(args.size()), argv.data());
  std::string out = ::testing::internal::GetCapturedStdout();
  return {status, out, ::testing::internal::GetCapturedStderr()};
}

}  // namespace brackivo::testing
