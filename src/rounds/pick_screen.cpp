#include "rounds/pick_screen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bracket/region_style.h"
#include "model/game_table.h"
#include "platform/keys.h"
#include "rounds/cell_key.h"
#include "rounds/round_mode.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {

namespace {

struct RoundSettings {
  const char* name;
  int round;
  int games;
  int left_column;   // regions 1 and 2
  int right_column;  // regions 3 and 4
};

constexpr RoundSettings kRoundSettings[] = {
    {"FIRST", 1, 8, 13, 59},
    {"SECOND", 2, 4, 24, 48},
    {"REGION", 3, 2, 24, 48},
    {"RECHAMP", 4, 1, 36, 36},
};

constexpr int kBarWidth = 10;

const RoundSettings& round_settings(const std::string& name) {
  for (const auto& s : kRoundSettings)
    if (name == s.name) return s;
  return kRoundSettings[0];
}

// The region's game of the round with that number (1..).
const Game& regional_game(int region, int round, int number) {
  for (const Game& g : games())
    if (g.region == region && g.round == round && g.number == number) return g;
  return games()[0];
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

  // Position i (from 0) is the round's game i + 1 in the region; it takes one of its two teams.
  int position = 0;
  int last_line = 0;
  std::vector<std::string> candidates(2);
  auto game_of = [&](int i) -> const Game& { return regional_game(region, round.round, i + 1); };
  auto row_of = [&](int i) {
    const GamePlace& place = game_of(i).place;
    return int(layout.at(place.region, place.slot, place.column));
  };
  auto paint_bar = [&](Attribute attr) {
    int row = row_of(position);
    paint_rect_page({row, screen_col, row, screen_col + kBarWidth - 1}, attr, -1);
  };

  int16_t key = 0;
  while (key != keys::kEsc) {
    paint_bar(reg.cursor_attr);
    const Game& game = game_of(position);
    std::string& value = bracket.winner[size_t(game.index)];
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

    candidates[0] = entrant(bracket, game, 0);
    candidates[1] = entrant(bracket, game, 1);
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
