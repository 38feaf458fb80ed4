#pragma once
#include <string>

#include "core/pool.h"

namespace brackivo {
// Main-menu item 1: the starting field and the player roster.
void setup_menu(Pool& pool);
}  // namespace brackivo
