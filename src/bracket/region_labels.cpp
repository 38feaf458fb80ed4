#include "bracket/region_labels.h"

#include "ui/text_screen.h"

namespace brackivo {

namespace {

struct FormLabel {
  int row;
  int col;  // the first column of a name, or with `right_aligned` its last
  bool right_aligned;
  int attr;  // the design's colour of the label
};

// Between each label and the bracket lines the forms leave these cells blank: a name of up
// to ten characters fits.
constexpr FormLabel kFormLabels[kRegions + 1] = {
    {},
    {1, 9, false, 0x0B},   // EAST: after "EAST ▼"
    {26, 9, false, 0x0D},  // WEST: after "WEST ▼"
    {1, 66, true, 0x0E},   // SOUTH: before "▼ SOUTH-EAST"
    {25, 68, true, 0x0A},  // MID: before "▼ MID-WEST"
};

// The region boxes of SETTMS: the line under the label, columns 30 to 51 inside the frame,
// in the box's own colour.
constexpr int kMenuLineRow[kRegions + 1] = {0, 12, 19, 26, 33};
constexpr int kMenuBoxAttr[kRegions + 1] = {0, 0x30, 0x50, 0x60, 0x20};
constexpr int kMenuLeft = 30, kMenuWidth = 22;

std::string shown_name(const RegionNames& names, int region) {
  std::string name = names.real[size_t(region)];
  if (name.size() > size_t(kRegionNameWidth)) name.resize(size_t(kRegionNameWidth));
  return name;
}

}  // namespace

void show_region_names_on_form(const RegionNames& names) {
  if (!names.on_file()) return;
  for (int r = 1; r <= kRegions; ++r) {
    const std::string name = shown_name(names, r);
    if (name.empty()) continue;
    const FormLabel& at = kFormLabels[r];
    const int col = at.right_aligned ? at.col - int(name.size()) + 1 : at.col;
    locate(at.row, col);
    print_at_cursor_page(name, at.attr, -1);
  }
}

void show_region_names_on_menu(const RegionNames& names) {
  if (!names.on_file()) return;
  for (int r = 1; r <= kRegions; ++r) {
    const std::string name = shown_name(names, r);
    if (name.empty()) continue;
    locate(kMenuLineRow[r], kMenuLeft + (kMenuWidth - int(name.size())) / 2);
    print_at_cursor_page(name, kMenuBoxAttr[r], -1);
  }
}

}  // namespace brackivo
