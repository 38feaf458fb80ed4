#pragma once
// What the dialog tests of the main menu and set-up share: the shared tables as start-up
// makes them, the screen library of the build, and readers of painted boxes.

#include <string>

#include "bracket/screen_state.h"
#include "store/pool.h"
#include "support/test_pc.h"
#include "ui/box_menu.h"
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

  // The pool with an empty catalogue and the screens with an empty layout: the tests give
  // them what they look at.
  Pool pool = [] {
    Pool p;
    p.catalogue = TeamCatalogue(290);
    return p;
  }();
  ScreenState screens = [] {
    ScreenState s;
    s.library = BRACKIVO_BUILD_DIR "/NCAA.QSL";
    s.layout = BracketLayout();
    return s;
  }();
  std::string& library = screens.library;
  TeamCatalogue& catalogue = pool.catalogue;
  FieldList& field = screens.field;
  BracketSlots& results = pool.results;
  BracketLayout& layout = screens.layout;
  PlayerBracket& player = screens.player;
  MenuList& menu = screens.menu;
  ColourScheme& colours = screens.colours;
};

// Lets the title's two seconds pass so that the first scripted key reaches the menu.
inline Script after_title() {
  return Script().pause(200);
}

}  // namespace brackivo::testing
