// Starting-field entry: the 64 first-round teams are edited in the field list on NCAA1,
// region by region through the team picker, and reach the results table and PIKRATMS.DAT
// only through the save item.
#include "setup/field_entry.h"

#include <vector>

#include "bracket/bracket_painters.h"
#include "bracket/region_labels.h"
#include "bracket/region_style.h"
#include "bracket/version_notice.h"
#include "rounds/region_chooser.h"
#include "setup/field_places.h"
#include "setup/team_picker.h"
#include "sheets/field_file.h"
#include "store/data_files.h"
#include "ui/box_menu.h"
#include "ui/message_box.h"
#include "ui/screen_library.h"
#include "ui/system_services.h"
#include "ui/text_screen.h"

namespace brackivo {

namespace {

constexpr int kSaveItem = 5;
constexpr int kLeaveItem = 6;

void load_field(const BracketSlots& results, FieldList& field) {
  if (field.size() < 65) field.resize(65);
  for (size_t m = 1; m <= size_t(kFieldTeams); ++m)
    field[m] = results.team[m - 1];
}

void print_field(const FieldList& field) {
  for (int r = 1; r <= kRegions; ++r)
    for (int p = 0; p < 16; ++p) {
      const std::string& name = field[field_entry_index(r, p)];
      if (name.empty()) continue;
      locate(field_place_row(r, p), field_place_col(r));
      print_at_cursor_page(name, region_style(r).name_attr, -1);
    }
}

// Copies the field into the results table and writes the table. When the file cannot be
// written the table goes back to what it held, so that memory and PIKRATMS.DAT agree, and
// the user is told; the field list keeps the edits for another try.
bool save_field(FieldList& field, BracketSlots& results) {
  const BracketSlots before = results;
  for (int m = 1; m <= 64; ++m)
    if (field[size_t(m)].empty()) field[size_t(m)].assign(1, ' ');
  place_field(field, results);
  SaveStatus status = save_results(results);
  tell_version_not_kept(status, kUsualBox);
  if (status) return true;
  results = before;
  message_box3("The field was not saved:", status.message, "PIKRATMS.DAT is unchanged.");
  return false;
}

}  // namespace

void field_entry(Pool& pool, ScreenState& screens, int& setup_current_item) {
  show_library_screen(screens.library, "NCAA1");
  show_region_names_on_form(pool.regions);
  load_field(pool.results, screens.field);
  print_field(screens.field);

  BoxMenu menu(region_chooser_items());
  for (;;) {
    show_library_screen(screens.library, "SETTMS");
    show_region_names_on_menu(pool.regions);
    menu.open(1);
    const int item = menu.run();
    if (item >= 1 && item <= kRegions) {
      mouse_hide();
      play_click();
      clear_region_boxes();
      team_picker(pool, screens, kRegionNames[item]);
      show_library_screen(screens.library, "SETTMS");
      show_region_names_on_menu(pool.regions);
      mouse_show();
    } else if (item == kSaveItem) {
      play_click();
      clear_region_boxes();
      if (save_field(screens.field, pool.results)) break;
    } else if (item == kLeaveItem) {
      play_click();
      break;
    }
  }
  setup_current_item = 4;
}

}  // namespace brackivo
