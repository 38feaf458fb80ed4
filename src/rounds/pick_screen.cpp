#include "rounds/pick_screen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bracket/region_style.h"
#include "platform/keys.h"
#include "rounds/cell_key.h"
#include "rounds/round_mode.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {

namespace {

struct RoundSettings {
  const char* name;
  int games;
  int first_target_slot;
  int columns_used;
  int left_column;   // regions 1 and 2
  int right_column;  // regions 3 and 4
  int first_source_slot;
};

constexpr RoundSettings kRoundSettings[] = {
    {"FIRST", 8, 9, 2, 13, 59, 1},
    {"SECOND", 4, 13, 2, 24, 48, 9},
    {"REGION", 2, 15, 2, 24, 48, 13},
    {"RECHAMP", 1, 16, 1, 36, 36, 15},
};

constexpr int kBarWidth = 10;

const RoundSettings& round_settings(const std::string& name) {
  for (const auto& s : kRoundSettings)
    if (name == s.name) return s;
  return kRoundSettings[0];
}

}  // namespace

int pick_popup_row(int row) {
  return row <= 46 ? row : row - 4;
}

void pick_region_winners(Pool& pool, ScreenState& screens, int mode, const std::string& round_name,
                         const std::string& region_name) {
  Bracket& bracket = round_bracket(pool, screens, mode);
  const BracketLayout& layout = screens.layout;
  ColourScheme& colours = screens.colours;
  // A name that is no region's is taken for the first region.
  const int region = std::max(region_number(region_name), 1);
  const RegionStyle& reg = region_style(region);
  const RoundSettings& round = round_settings(round_name);
  colours.menu_box_attr = int16_t(reg.popup_frame_attr);
  colours.menu_item_attr = int16_t(reg.popup_line_attr);
  const int screen_col = region <= 2 ? round.left_column : round.right_column;

  // Position i (from 0) is the place (first target slot + i / columns, 1 + i % columns)
  // and takes the winner of source slot (first source slot + i).
  int position = 0;
  int last_line = 0;
  std::vector<std::string> candidates(2);
  auto slot_of = [&](int i) { return round.first_target_slot + i / round.columns_used; };
  auto column_of = [&](int i) { return 1 + i % round.columns_used; };
  auto row_of = [&](int i) { return int(layout.at(region, slot_of(i), column_of(i))); };
  auto paint_bar = [&](Attribute attr) {
    int row = row_of(position);
    paint_rect_page({row, screen_col, row, screen_col + kBarWidth - 1}, attr, -1);
  };

  int16_t key = 0;
  while (key != keys::kEsc) {
    paint_bar(reg.cursor_attr);
    std::string& value = bracket.at(region, slot_of(position), column_of(position));
    if (value.empty()) value.assign(1, ' ');
    const int row = row_of(position);
    key = read_cell_key(value, row, screen_col, reg.cursor_attr, reg.name_attr);

    if (key == keys::kUp || key == keys::kDown) {
      paint_bar(reg.name_attr);
      position = key == keys::kUp ? (position + round.games - 1) % round.games
                                  : (position + 1) % round.games;
      continue;
    }
    if (key <= 0 || key == keys::kEsc) continue;

    const int source = round.first_source_slot + position;
    candidates[0] = bracket.at(region, source, 1);
    candidates[1] = bracket.at(region, source, 2);
    locate(row, screen_col);
    print_at_cursor(std::string(kBarWidth, ' '), reg.name_attr);
    locate(pick_popup_row(row), screen_col - 1);
    const PopUpResult picked = pop_up_list(candidates, last_line, kBarWidth, row + 4, colours);
    last_line = picked.line;
    if (last_line < 0 || last_line > 1) last_line = 0;
    if (picked.cancelled) candidates[size_t(last_line)] = value;
    paint_bar(reg.name_attr);
    value = candidates[size_t(last_line)];
    locate(row, screen_col);
    print_at_cursor(value, reg.name_attr);
    position = (position + 1) % round.games;
  }
  paint_bar(reg.name_attr);
}

}  // namespace brackivo
