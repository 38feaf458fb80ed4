#include "bracket/bracket_painters.h"

#include <algorithm>

#include "bracket/bracket_grid.h"
#include "bracket/region_style.h"
#include "model/game_table.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

constexpr int kFieldWidth = 10;
constexpr int kFinalFourColumn = 36;
// The final four's names, and a pick among them that equals the result.
constexpr Attribute kFinalFourName = on(Colour::kWhite, Colour::kBlue);
constexpr Attribute kFinalFourMarked = on(Colour::kYellow, Colour::kBlue);

// The first column of a name centred in the 10-cell field from `column` (floor division,
// so a name longer than the field starts to the left of it).
int centred_column(int column, const std::string& name) {
  const int spare = kFieldWidth - int(name.size());
  return column + (spare >= 0 ? spare / 2 : -((1 - spare) / 2));
}

// Writes text from (row, col) on the active page. A place whose row is not on the screen
// (a layout row of 0, or a smaller screen) is skipped, and the text is cut at the right
// edge, so an odd value from a data file cannot write outside the page.
void write_at(int row, int col, std::string text, Attribute attr, bool mouse_hidden) {
  if (row < 1 || row > get_video_state().rows) return;
  if (col < 1) {
    const size_t cut = size_t(1 - col);
    text = cut < text.size() ? text.substr(cut) : std::string();
    col = 1;
  }
  if (col > 80) return;
  if (text.size() > size_t(81 - col)) text.resize(size_t(81 - col));
  if (text.empty()) return;
  locate(row, col);
  if (mouse_hidden)
    print_at_cursor(text, attr);
  else
    print_at_cursor_page(text, attr, -1);
}

// Slots 1..last_slot of every region; `results` non-null marks picks equal to the result.
void paint(Bracket& table, const BracketLayout& layout, int last_slot, bool centred,
           const BracketSlots* results) {
  last_slot = std::min(last_slot, kSlots);
  const BracketGrid grid{table};
  for (int region = 1; region <= kRegions; ++region) {
    for (int slot = 1; slot <= last_slot; ++slot) {
      const int column = bracket_column(region, slot);
      const int places = slot <= 15 ? 2 : 1;
      for (int place = 1; place <= places; ++place) {
        std::string& value = grid.at(region, slot, place);
        if (value.empty()) value.push_back(' ');
        const RegionStyle& style = region_style(region);
        Attribute attr = style.name_attr;
        if (results && value == ConstBracketGrid{*results}.at(region, slot, place))
          attr = style.marked_attr;
        const int col = centred ? centred_column(column, value) : column;
        write_at(layout.at(region, slot, place), col, value, attr, false);
      }
    }
  }
}

}  // namespace

int bracket_column(int region, int slot) {
  const bool left_half = region <= 2;
  if (slot <= 8) return left_half ? 2 : 70;
  if (slot <= 12) return left_half ? 13 : 59;
  if (slot <= 15) return left_half ? 24 : 48;
  return 36;
}

void draw_bracket(Bracket& table, const BracketLayout& layout, int last_slot) {
  paint(table, layout, last_slot, false, nullptr);
}

void draw_bracket_centred(Bracket& table, const BracketLayout& layout, int last_slot) {
  paint(table, layout, last_slot, true, nullptr);
}

void draw_picks(Bracket& picks, const BracketSlots& results, const BracketLayout& layout,
                int last_slot) {
  paint(picks, layout, last_slot, true, &results);
}

void draw_final_four(const Bracket& table, bool marked, const BracketSlots& results) {
  struct Place {
    int game, row;
  };
  static constexpr Place kPlaces[] = {
      {kFirstSemiFinal, 22}, {kFirstSemiFinal + 1, 30}, {kFinalGame, 26}};
  for (const Place& p : kPlaces) {
    const std::string& value = table.winner[size_t(p.game)];
    Attribute attr = kFinalFourName;
    if (marked && value == results.winner[size_t(p.game)]) attr = kFinalFourMarked;
    write_at(p.row, centred_column(kFinalFourColumn, value), value, attr, true);
  }
}

void play_click() {
  play_tone(6000, 1);
  play_tone(9000, 1);
}

}  // namespace brackivo
