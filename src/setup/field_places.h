#pragma once
// Where the 64 starting teams stand on the bracket screens: EAST and WEST in column 2,
// SOUTH and MID in column 70, two rows a game and one blank row between games.

namespace brackivo {

// FieldList entry of a region's place 0..15 (games in order, upper team first).
inline int field_entry_index(int region, int place) {
  return (region - 1) * 16 + place + 1;
}
inline int field_place_col(int region) {
  return region <= 2 ? 2 : 70;
}
// Left half: rows 3g and 3g + 1 of game g = 1..16 counted EAST then WEST; right half one
// row higher.
inline int field_place_row(int region, int place) {
  int game = ((region - 1) % 2) * 8 + place / 2 + 1;
  return 3 * game - (region <= 2 ? 0 : 1) + place % 2;
}

}  // namespace brackivo
