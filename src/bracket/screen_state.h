#pragma once
// What the screens hold while the program runs, beside the pool: the screen library the
// screens come from, the screen row of every bracket place, the colour scheme, the lines of
// the player lists, the starting field and the player's bracket while they are
// edited, and the list positions the dialogs come back to. Start-up makes one and the main
// menu hands it to every dialog; the command front ends never need one.

#include <cstdint>
#include <string>

#include "model/bracket_layout.h"
#include "model/tournament.h"
#include "ui/colour_scheme.h"

namespace brackivo {

// What the dialogs remember for the whole run of the program.
struct DialogMemory {
  // The score list's choice and closing key, shared with the print menu's player list.
  int16_t player_list_choice = 0;
  int16_t player_list_key = 0;
  // Player roster: the position last chosen in its select and delete lists.
  int16_t roster_list_position = 0;
  // Final-four screens: the pop-up's starting line, shared by both screens.
  int16_t final_four_line = 0;
};

struct ScreenState {
  std::string library;                           // the screen library every dialog shows from
  BracketLayout layout = make_bracket_layout();  // the screen row of every bracket place
  ColourScheme colours;
  MenuList menu = make_menu_list();     // the lines of the player lists
  FieldList field = make_field_list();  // the starting field while it is edited
  PlayerBracket player;                 // the player's bracket shown or edited last
  DialogMemory memory;
};

}  // namespace brackivo
