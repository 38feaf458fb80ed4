// The team picker: a highlight walks the 16 first-round places of one region on the bracket
// screen; a first letter opens the catalogue names with that letter and the pool's own names
// after them, and the chosen name goes into the place unless it already stands anywhere in
// the field.
#include "setup/team_picker.h"

#include <cctype>
#include <vector>

#include "bracket/region_style.h"
#include "platform/keys.h"
#include "setup/field_places.h"
#include "ui/keyboard_mouse.h"
#include "ui/text_field.h"
#include "ui/text_screen.h"
#include "ui/vertical_menu.h"

namespace brackivo {

namespace {

constexpr int kPlaces = 16;
constexpr int kCandidates = 50;
constexpr int kActivePage = -1;

// Where the help window and the list of names stand for each region.
struct RegionPlaces {
  const char* title;
  int help_top, help_left;
  int list_row, list_col, list_bottom;
};

const RegionPlaces kRegionPlaces[5] = {
    {},
    {"EAST DIVISION", 5, 15, 11, 24, 25},
    {"WEST DIVISION", 26, 15, 32, 24, 46},
    {"SOUTH-EAST DIVISION", 5, 33, 11, 43, 25},
    {"MID-WEST DIVISION", 26, 33, 32, 43, 46},
};

void print_centred(const std::string& text, int row, int left, Attribute attr) {
  locate(row, left + (32 - int(text.size())) / 2);
  print_at_cursor(text, attr);
}

// Catalogue names whose first character, lower-cased, is the letter, in catalogue order (at
// most 50), then the pool's own names with the letter in their order; the rest of the 50
// lines blank.
std::vector<std::string> candidates(const TeamCatalogue& catalogue,
                                    const std::vector<std::string>& own, char letter) {
  std::vector<std::string> list;
  auto starts_with_letter = [&](const std::string& name) {
    return !name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == letter;
  };
  for (size_t i = 1; i < catalogue.size() && int(list.size()) < kCandidates; ++i)
    if (starts_with_letter(catalogue[i])) list.push_back(catalogue[i]);
  for (const std::string& name : own)
    if (starts_with_letter(name)) list.push_back(name);
  if (list.size() < size_t(kCandidates)) list.resize(size_t(kCandidates));
  return list;
}

// The bar over a place of the field: a team name's cells.
Rect place_bar(int row, int col) {
  return {row, col, row, col + kTeamNameWidth - 1};
}

// The first entry of the whole field holding the name, 0 when none does.
int find_in_field(const FieldList& field, const std::string& name) {
  for (int m = 1; m <= 64 && m < int(field.size()); ++m)
    if (field[m] == name) return m;
  return 0;
}

}  // namespace

void team_picker(Pool& pool, ScreenState& screens, const std::string& region) {
  const TeamCatalogue& catalogue = pool.catalogue;
  FieldList& field = screens.field;
  ColourScheme& colours = screens.colours;
  const int r = region_number(region);
  if (r == 0) return;
  if (field.size() < 65) field.resize(65);
  const RegionPlaces& look = kRegionPlaces[r];
  const RegionStyle& style = region_style(r);
  const int top = look.help_top, left = look.help_left;
  const int col = field_place_col(r);

  colours.menu_box_attr = int16_t(style.popup_frame_attr);
  colours.menu_item_attr = int16_t(style.popup_line_attr);

  const Rect help{top, left, top + 5, left + 31};
  draw_frame(help, 2, style.popup_frame_attr, kActivePage);
  fill_rect({top + 1, left + 1, top + 4, left + 30}, style.name_attr, ' ', kActivePage);
  print_centred(look.title, top + 1, left, style.name_attr);
  print_centred("Press Team's first letter", top + 2, left, style.name_attr);
  print_centred("Press ENTER to Select.", top + 3, left, style.name_attr);
  print_centred("Press <ESC> when Done", top + 4, left, style.name_attr);

  int place = 0;
  int16_t last_key = 0;
  int list_line = 0;  // remembered for the whole call
  while (last_key != keys::kEsc) {
    const int row = field_place_row(r, place);
    std::string& entry = field[field_entry_index(r, place)];
    if (entry.empty()) entry.assign(1, ' ');
    const Rect bar = place_bar(row, col);
    paint_rect_page(bar, style.cursor_attr, kActivePage);

    // A one-cell field only reads the key; the typed character it shows is overwritten by
    // the next pass or by the chosen name, and never stored. A fresh start every time, so
    // that a Ctrl+A or Ctrl+B typed here cannot ask the editor to resume.
    std::string cell = entry.substr(0, 1);
    last_key = edit_text_field({row, col, 1, style.cursor_attr, style.name_attr}, cell);

    if (last_key == keys::kUp || last_key == keys::kDown) {
      paint_rect_page(bar, style.name_attr, kActivePage);
      place = (place + (last_key == keys::kUp ? kPlaces - 1 : 1)) % kPlaces;
      continue;
    }
    if (last_key <= 0 || last_key > 127) continue;
    const char letter = char(std::tolower(last_key));
    if (letter < 'a' || letter > 'z') continue;
    // No built-in name starts with q or z: those letters find the pool's own names only.
    const bool builtin_letter = letter != 'q' && letter != 'z';
    std::vector<std::string> list =
        candidates(builtin_letter ? catalogue : TeamCatalogue(), pool.own_teams, letter);
    if (list[0].empty()) continue;  // no name starts with the letter
    locate(row, col);
    print_at_cursor(std::string(kTeamNameWidth, ' '), style.name_attr);

    std::string chosen;
    bool escaped = false;
    for (;;) {
      locate(look.list_row, look.list_col);
      const PopUpResult picked =
          pop_up_list(list, list_line, kTeamNameWidth, look.list_bottom, colours);
      list_line = picked.line;
      const bool valid =
          list_line >= 0 && list_line < int(list.size()) && !list[size_t(list_line)].empty();
      if (picked.cancelled || !valid) {
        escaped = true;
        chosen = entry;
        break;
      }
      chosen = list[size_t(list_line)];
      const int holder = find_in_field(field, chosen);
      if (holder != 0 && holder != field_entry_index(r, place)) {
        ring_bell();
        continue;
      }
      break;
    }

    paint_rect_page(bar, style.name_attr, kActivePage);
    entry = chosen;
    locate(row, col);
    print_at_cursor(entry, style.name_attr);
    if (!escaped) place = (place + 1) % kPlaces;
  }

  const int row = field_place_row(r, place);
  paint_rect_page(place_bar(row, col), style.name_attr, kActivePage);
  fill_rect(help, on(Colour::kWhite, Colour::kBlack), ' ', kActivePage);
}

}  // namespace brackivo
