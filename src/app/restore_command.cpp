#include "app/command_line.h"
#include "app/command_list.h"

namespace brackivo {

int run_restore_command(int argc, char** argv) {
  CLI::App app{"Not built yet.", "brackivo restore"};
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  return command_failure("restore", "not built yet");
}

}  // namespace brackivo
