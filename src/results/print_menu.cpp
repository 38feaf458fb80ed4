// Placeholder until the print menu lands.
#include "results/print_menu.h"

namespace brackivo {
void run_print_menu(MainMenuState&) {}
}  // namespace brackivo
