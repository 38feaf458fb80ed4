// Helpers shared by every reader of the tournament's names.
#include "core/tournament.h"

namespace brackivo {

std::string trim_blanks(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// Only the ASCII letters change, as on the PC: the other bytes of code page 437 stay.
std::string upper_case(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace brackivo
