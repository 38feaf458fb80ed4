#pragma once
// Whose bracket the player sheet shows: the player's name and points in the sheet's last
// row, which its design leaves free, named as the round screens name the bracket they fill.
// The label is the screen's only: a copy for the printer is the sheet as designed, so it is
// taken off while the screen is copied and put back while the job goes out.

#include <string>

#include "model/tournament.h"
#include "ui/text_screen.h"

namespace brackivo {

// "Carol Smith   57 Points": the name without its outer blanks, the points against the
// results.
std::string sheet_owner(const PlayerBracket& player, const BracketSlots& results);

class SheetOwnerLabel {
 public:
  // Writes the label over the sheet on the screen, keeping the cells it covers.
  void show(const PlayerBracket& player, const BracketSlots& results);
  // Puts back the cells the label covered; nothing when it is not shown.
  void take_off();
  // Writes it again after take_off.
  void put_back();

 private:
  std::string text_;
  CellBuffer covered_;
  bool shown_ = false;
};

}  // namespace brackivo
