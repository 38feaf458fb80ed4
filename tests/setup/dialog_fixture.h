#pragma once
// What the dialog tests of the main menu and set-up share: the shared tables as start-up
// makes them, the screen library of the build, and readers of painted boxes.

#include <string>

#include "core/tournament.h"
#include "support/test_pc.h"
#include "ui/box_menu.h"
#include "ui/colour_scheme.h"
#include "ui/system_services.h"

namespace brackivo::testing {

class DialogTest : public PcTest {
 protected:
  DialogTest() { mouse_reset(); }

  // Every cell of the rectangle carries the attribute.
  bool painted(const Rect& r, int attr) const {
    for (int row = r.top; row <= r.bottom; ++row)
      for (int col = r.left; col <= r.right; ++col)
        if (attr_at(row, col) != attr) return false;
    return true;
  }

  std::string library = BRACKIVO_BUILD_DIR "/NCAA.QSL";
  TeamCatalogue catalogue = TeamCatalogue(290);
  FieldList field = make_field_list();
  BracketSlots results;
  BracketLayout layout;
  PlayerBracket player;
  MenuList menu = make_menu_list();
  ColourScheme colours;
};

// Lets the title's two seconds pass so that the first scripted key reaches the menu.
inline Script after_title() {
  return Script().pause(200);
}

}  // namespace brackivo::testing
