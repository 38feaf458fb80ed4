#include "rounds/final_four.h"

#include <cstdint>
#include <vector>

#include "bracket/bracket_painters.h"
#include "bracket/region_labels.h"
#include "model/game_table.h"
#include "platform/keys.h"
#include "rounds/bracket_owner.h"
#include "rounds/bracket_saver.h"
#include "rounds/cell_key.h"
#include "rounds/round_mode.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {

namespace {

constexpr int kColumn = 36;
constexpr int kBarWidth = 10;
constexpr Attribute kNameAttr = on(Colour::kWhite, Colour::kBlue);
constexpr Attribute kBarAttr = on(Colour::kLightCyan, Colour::kLightGrey);
constexpr int kFinalist1Row = 22;
constexpr int kFinalist2Row = 30;
constexpr int kChampionRow = 26;

// A pick of the screen: its row and the game whose winner it is; the game's two teams are
// the candidates.
struct Place {
  int row;
  int game;
};

constexpr Place kFinalist1{kFinalist1Row, kFirstSemiFinal};
constexpr Place kFinalist2{kFinalist2Row, kFirstSemiFinal + 1};
constexpr Place kChampion{kChampionRow, kFinalGame};

void paint_bar(int row, Attribute attr) {
  paint_rect_page({row, kColumn, row, kColumn + kBarWidth - 1}, attr, -1);
}

void print_name(int row, const std::string& name) {
  locate(row, kColumn);
  print_at_cursor(name, kNameAttr);
}

// Waits at the place for one key; "" becomes " " first, as on the regional screens.
int16_t read_key_at(Bracket& bracket, const Place& place) {
  paint_bar(place.row, kBarAttr);
  std::string& value = bracket.winner[size_t(place.game)];
  if (value.empty()) value.assign(1, ' ');
  return read_cell_key(value, place.row, kColumn, kBarAttr, kNameAttr);
}

// The pop-up between the place's two candidates; it opens on the line chosen last on
// either screen, and its choice is stored whichever key closed it.
void pick_at(ScreenState& screens, Bracket& bracket, const Place& place) {
  const Game& game = games()[size_t(place.game)];
  std::vector<std::string> candidates = {entrant(bracket, game, 0), entrant(bracket, game, 1)};
  print_name(place.row, std::string(kBarWidth, ' '));
  locate(place.row, kColumn - 2);
  int16_t& line = screens.memory.final_four_line;
  line = int16_t(pop_up_list(candidates, line - 1, kBarWidth, place.row + 4, screens.colours).line +
                 1);
  if (line < 1 || line > 2) line = 1;
  paint_bar(place.row, kNameAttr);
  std::string& value = bracket.winner[size_t(place.game)];
  value = candidates[size_t(line - 1)];
  print_name(place.row, value);
}

// The click, the screen, the bracket up to the regional champions, whose bracket it is
// and the two finalists.
void open_screen(Pool& pool, ScreenState& screens, const char* screen, Bracket& bracket, int mode) {
  play_click();
  show_library_screen(screens.library, screen);
  draw_bracket(bracket, screens.layout, 16);
  show_region_names_on_form(pool.regions);
  show_bracket_owner_on_form(bracket, mode);
  print_name(kFinalist1.row, bracket.winner[size_t(kFinalist1.game)]);
  print_name(kFinalist2.row, bracket.winner[size_t(kFinalist2.game)]);
}

void finish(Bracket& bracket, int row, int mode) {
  paint_bar(row, kNameAttr);
  save_bracket(bracket, mode);
}

}  // namespace

void pick_national_semi_finals(Pool& pool, ScreenState& screens, int mode) {
  Bracket& bracket = round_bracket(pool, screens, mode);
  open_screen(pool, screens, "NCAA6", bracket, mode);

  const Place* cursor = &kFinalist1;
  auto other = [&] { return cursor == &kFinalist1 ? &kFinalist2 : &kFinalist1; };
  for (;;) {
    int16_t key = read_key_at(bracket, *cursor);
    if (key == keys::kEsc) break;
    if (key == keys::kUp || key == keys::kDown) {
      paint_bar(cursor->row, kNameAttr);
      cursor = other();
      continue;
    }
    if (key <= 0) continue;
    pick_at(screens, bracket, *cursor);
    cursor = other();
  }
  finish(bracket, cursor->row, mode);
}

void pick_championship(Pool& pool, ScreenState& screens, int mode) {
  Bracket& bracket = round_bracket(pool, screens, mode);
  open_screen(pool, screens, "NCAA7", bracket, mode);
  print_name(kChampion.row, bracket.winner[size_t(kChampion.game)]);

  for (;;) {
    int16_t key = read_key_at(bracket, kChampion);
    if (key == keys::kEsc) break;
    if (key <= 0) continue;  // Up and Down too: the cursor stays on the champion
    pick_at(screens, bracket, kChampion);
  }
  finish(bracket, kChampionRow, mode);
}

}  // namespace brackivo
