#include "app/command_line.h"
#include "app/command_list.h"

namespace brackivo {

int run_history_command(int argc, char** argv) {
  CLI::App app{"Not built yet.", "brackivo history"};
  if (auto status = parse_command_line(app, argc, argv)) return *status;
  return command_failure("history", "not built yet");
}

}  // namespace brackivo
