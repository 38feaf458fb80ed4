#pragma once
// The attribute set chosen at start-up. The pop-up list reads menu_box_attr,
// menu_item_attr and menu_bar_attr; every caller of the list sets the first two itself.

#include <cstdint>
#include <string>

namespace brackivo {

struct ColourScheme {
  int16_t adapter = 0;
  int16_t spare_attr_1 = 48;
  int16_t menu_box_attr = 49;
  int16_t menu_item_attr = 48;
  int16_t spare_attr_2 = 52;
  int16_t menu_bar_attr = 31;
  int16_t spare_attr_3 = 64;
  int16_t spare_attr_4 = 30;
  int16_t cursor_size = 12;
  int16_t mouse_present = 0;
};

// Fills every field but adapter and mouse_present from the adapter code and the command
// line ("/B" anywhere, any letter case, forces the monochrome set).
void choose_colour_scheme(ColourScheme& scheme, int adapter, const std::string& command_line);

}  // namespace brackivo
