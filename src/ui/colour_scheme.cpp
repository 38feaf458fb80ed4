// The attribute set: colour for the adapters that show colour, monochrome for the others
// and whenever the command line asks for it with "/B".
#include "ui/colour_scheme.h"

#include <algorithm>

#include "platform/text_helpers.h"

namespace brackivo {

namespace {

bool is_colour_adapter(int adapter) {
  switch (adapter) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
      return true;
    default:
      return false;
  }
}

}  // namespace

void choose_colour_scheme(ColourScheme& scheme, int adapter, const std::string& command_line) {
  std::string switches = upper_case(command_line);
  switches.erase(0, std::min(switches.find_first_not_of(' '), switches.size()));
  bool colour = is_colour_adapter(adapter) && switches.find("/B") == std::string::npos;
  if (colour) {
    scheme.spare_attr_1 = 48;
    scheme.menu_box_attr = 49;
    scheme.menu_item_attr = 48;
    scheme.spare_attr_2 = 52;
    scheme.menu_bar_attr = 31;
    scheme.spare_attr_3 = 64;
    scheme.spare_attr_4 = 30;
  } else {
    scheme.spare_attr_1 = 112;
    scheme.menu_box_attr = 112;
    scheme.menu_item_attr = 112;
    scheme.spare_attr_2 = 112;
    scheme.menu_bar_attr = 15;
    scheme.spare_attr_3 = 80;
    scheme.spare_attr_4 = 7;
  }
  scheme.cursor_size = (adapter >= 3 && adapter <= 5) ? 7 : 12;
}

}  // namespace brackivo
