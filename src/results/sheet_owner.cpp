#include "results/sheet_owner.h"

#include "model/scoring.h"
#include "rounds/bracket_owner.h"
#include "rounds/round_mode.h"

namespace brackivo {

namespace {

constexpr Rect kLabelRow{50, 1, 50, 80};
constexpr int kLabelCentre = 40;
constexpr Attribute kLabelAttr = on(Colour::kWhite, Colour::kBlack);  // as the sheet's own title

}  // namespace

std::string sheet_owner(const PlayerBracket& player, const BracketSlots& results) {
  const int points = score_bracket(player, results);
  return bracket_owner(player, kPlayerMode) + "   " + std::to_string(points) +
         (points == 1 ? " Point" : " Points");
}

void SheetOwnerLabel::show(const PlayerBracket& player, const BracketSlots& results) {
  text_ = sheet_owner(player, results).substr(0, size_t(kLabelRow.right - kLabelRow.left - 1));
  shown_ = false;
  put_back();
}

void SheetOwnerLabel::take_off() {
  if (!shown_) return;
  restore_area(kLabelRow, covered_);
  shown_ = false;
}

void SheetOwnerLabel::put_back() {
  if (shown_ || text_.empty()) return;
  covered_ = save_area(kLabelRow);
  locate(kLabelRow.top, kLabelCentre - int(text_.size() - 1) / 2);
  print_at_cursor(text_, kLabelAttr);
  shown_ = true;
}

}  // namespace brackivo
