#pragma once
// Every dialog of the real program and how to reach it from the start, for the tests and
// benchmarks that visit each waiting place in turn.

#include <chrono>
#include <functional>
#include <vector>

#include "e2e/stress_menus.h"

namespace brackivo::e2e {

struct Dialog {
  const char* name;
  bool players;  // the pool holds players (else only the field)
  std::function<bool(PtyProcess&)> reach;
};

inline bool main_menu(PtyProcess& p, int item) {
  return choose(p, kMainMenuCaption, kMainMenuBoxes, item);
}
inline bool setup(PtyProcess& p, int item) {
  return main_menu(p, 1) && choose(p, kSetMenuCaption, kSetMenuBoxes, item);
}
inline bool roster(PtyProcess& p, int item) {
  return setup(p, 2) && choose(p, kPlayerMenuCaption, kPlayerMenuBoxes, item);
}
inline bool region_chooser(PtyProcess& p) {
  return main_menu(p, 2) && choose(p, kUpdateMenuCaption, kUpdateMenuBoxes, 1) &&
         walk_to(p, kChooserCaption, kChooserBoxes, 1);
}
inline bool shown(PtyProcess& p, const char* text) {
  using std::chrono::milliseconds;
  if (!p.wait_for_text(text, milliseconds(8000))) return false;
  p.settle(milliseconds(100));
  return true;
}

inline std::vector<Dialog> dialogs() {
  return {
      {"title", true, [](PtyProcess& p) { return p.wait_for_text("press any key"); }},
      {"main menu", true,
       [](PtyProcess& p) { return walk_to(p, kMainMenuCaption, kMainMenuBoxes, 4); }},
      {"set-up menu", true,
       [](PtyProcess& p) {
         return main_menu(p, 1) && walk_to(p, kSetMenuCaption, kSetMenuBoxes, 2);
       }},
      {"starting field", true,
       [](PtyProcess& p) { return setup(p, 1) && walk_to(p, kChooserCaption, kChooserBoxes, 2); }},
      {"team picker", true,
       [](PtyProcess& p) {
         if (!setup(p, 1) || !choose(p, kChooserCaption, kChooserBoxes, 1)) return false;
         return shown(p, "EAST DIVISION");
       }},
      {"player roster", true,
       [](PtyProcess& p) {
         return setup(p, 2) && walk_to(p, kPlayerMenuCaption, kPlayerMenuBoxes, 3);
       }},
      {"name entry", true,
       [](PtyProcess& p) {
         if (!roster(p, 1) || !shown(p, "ENTER PLAYER'S NAME:")) return false;
         p.send("Half a na");
         return true;
       }},
      {"player list", true,
       [](PtyProcess& p) { return roster(p, 2) && shown(p, "SELECT A PLAYER"); }},
      {"round menu", true,
       [](PtyProcess& p) {
         return main_menu(p, 2) && walk_to(p, kUpdateMenuCaption, kUpdateMenuBoxes, 3);
       }},
      {"region chooser", true, region_chooser},
      {"pick screen", true,
       [](PtyProcess& p) {
         using std::chrono::milliseconds;
         if (!region_chooser(p)) return false;
         p.enter();
         if (!p.wait_until([&] { return !p.screen_contains(kChooserCaption); })) return false;
         p.settle(milliseconds(100));
         p.enter();  // the pop-up list of the first game
         p.settle(milliseconds(100));
         return true;
       }},
      {"score list", true,
       [](PtyProcess& p) { return main_menu(p, 3) && shown(p, "POOL STANDINGS"); }},
      {"player sheet", true,
       [](PtyProcess& p) {
         if (!main_menu(p, 3) || !shown(p, "POOL STANDINGS")) return false;
         p.enter();
         return shown(p, "BRACKET SHEET");
       }},
      {"print menu", true,
       [](PtyProcess& p) { return main_menu(p, 4) && shown(p, "PRINT SHEETS"); }},
      {"message box", false,
       [](PtyProcess& p) { return main_menu(p, 3) && shown(p, "No Player's Found"); }},
  };
}

}  // namespace brackivo::e2e
