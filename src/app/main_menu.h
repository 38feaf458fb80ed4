#pragma once
// The main menu: the hub of the program, and the state that the score list and the print
// menu share with it.

#include <string>

#include "core/colour_scheme.h"
#include "core/tournament.h"
#include "ui/box_menu.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace brackivo {

// The main menu dialog's state, alive until it returns.
struct MainMenuState {
  std::string library;  // the screen library passed to every display
  TeamCatalogue& catalogue;
  FieldList& field;
  BracketSlots& results;
  BracketLayout& layout;
  PlayerBracket& player;
  MenuList& menu;
  ColourScheme& colours;
  CellBuffer save_buffer = CellBuffer(1301);
  Rect highlight{10, 29, 14, 52};  // the main menu's highlight rectangle
  // The score list's choice and ending key, shared with the print menu's player list.
  int16_t list_choice = 0;
  int16_t list_key = 0;
  ScreenError error = ScreenError::kNone;  // of the last screen display
};

// Returns when the fifth item is carried out. Returns false when MAINMENU cannot be shown
// (the message has been written at the cursor); the program then ends.
bool run_main_menu(TeamCatalogue& catalogue, FieldList& field, BracketSlots& results,
                   BracketLayout& layout, PlayerBracket& player, MenuList& menu,
                   ColourScheme& colours, const std::string& library);

// Shows a screen of the state's library with the stored colours.
void show_screen(MainMenuState& state, const std::string& screen);

}  // namespace brackivo
