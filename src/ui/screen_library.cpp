// Placeholder until the screen library lands.
#include "ui/screen_library.h"

namespace brackivo {

void display_screen(std::string&, const std::string&, int, int16_t&, int16_t& error) {
  error = -1;
}
std::string find_screen_library(const std::string& name, const std::string&) {
  return name;
}

}  // namespace brackivo
