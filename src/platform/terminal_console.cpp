// Placeholder until the terminal console lands.
#include "platform/terminal_console.h"

#include <cstdio>

namespace brackivo {

int run_on_terminal(const std::function<int()>&) {
  std::fputs("brackivo: the terminal console is not built yet\n", stderr);
  return 2;
}

}  // namespace brackivo
