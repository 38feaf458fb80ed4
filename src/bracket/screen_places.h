#pragma once
// Places of the screens that several dialogs share.

#include "ui/rect.h"

namespace brackivo {

// The middle of the screen that the centre menus (PRTMENU over the main menu, SETTMS over
// a bracket) cover, saved before they are shown and given back when they close.
inline constexpr Rect kCentreMenuArea{6, 27, 45, 57};
// The boxes of SETTMS, blanked from the middle of a bracket screen.
inline constexpr Rect kRegionMenuBoxes{6, 27, 44, 55};
// The message boxes and questions over the player roster's list, also shown by the round
// screens in player mode.
inline constexpr Rect kRosterBox{19, 40, 26, 68};

}  // namespace brackivo
