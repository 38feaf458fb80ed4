#include "rounds/bracket_owner.h"

#include "platform/text_helpers.h"
#include "rounds/round_mode.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

constexpr int kMenuRow = 33, kMenuColumn = 4, kMenuWidth = 24;
constexpr Attribute kMenuAttr = on(Colour::kWhite, Colour::kBlue);  // as the menu's own titles
constexpr int kFormRow = 4, kFormLeft = 24, kFormRight = 57, kFormCentre = 40;
constexpr Attribute kFormAttr = on(Colour::kWhite, Colour::kBlack);  // as the form's own title

void print_text(int row, int col, const std::string& text, Attribute attr) {
  locate(row, col);
  print_at_cursor(text, attr);
}

}  // namespace

std::string bracket_owner(const Bracket& bracket, int mode) {
  if (mode != kPlayerMode) return "REAL RESULTS";
  return trim_blanks(bracket.player_name);
}

void show_bracket_owner_on_menu(const Bracket& bracket, int mode) {
  print_text(kMenuRow, kMenuColumn, bracket_owner(bracket, mode).substr(0, kMenuWidth), kMenuAttr);
}

void show_bracket_owner_on_form(const Bracket& bracket, int mode) {
  const std::string owner =
      bracket_owner(bracket, mode).substr(0, size_t(kFormRight - kFormLeft + 1));
  if (owner.empty()) return;
  print_text(kFormRow, kFormCentre - int(owner.size() - 1) / 2, owner, kFormAttr);
}

}  // namespace brackivo
