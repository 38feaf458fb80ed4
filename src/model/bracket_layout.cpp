// The screen rows of the bracket sheets: regions 1 and 2 on the left half (upper and lower),
// regions 3 and 4 on the right half. A first-round game takes two adjacent rows; every later
// round sits between the two games that feed it.
#include "model/bracket_layout.h"

namespace brackivo {

namespace {

// [slot - 1][region - 1] = {column 1, column 2}
constexpr int16_t kRows[kSlots][kRegions][2] = {
    {{3, 4}, {27, 28}, {2, 3}, {26, 27}},     {{6, 7}, {30, 31}, {5, 6}, {29, 30}},
    {{9, 10}, {33, 34}, {8, 9}, {32, 33}},    {{12, 13}, {36, 37}, {11, 12}, {35, 36}},
    {{15, 16}, {39, 40}, {14, 15}, {38, 39}}, {{18, 19}, {42, 43}, {17, 18}, {41, 42}},
    {{21, 22}, {45, 46}, {20, 21}, {44, 45}}, {{24, 25}, {48, 49}, {23, 24}, {47, 48}},
    {{4, 6}, {28, 30}, {3, 5}, {27, 29}},     {{10, 12}, {34, 36}, {9, 11}, {33, 35}},
    {{16, 18}, {40, 42}, {15, 17}, {39, 41}}, {{22, 24}, {46, 48}, {21, 23}, {45, 47}},
    {{7, 9}, {31, 33}, {6, 8}, {30, 32}},     {{19, 21}, {43, 45}, {18, 20}, {42, 44}},
    {{13, 15}, {37, 39}, {12, 14}, {36, 38}}, {{15, 0}, {39, 0}, {13, 0}, {37, 0}},
    {{22, 0}, {22, 0}, {30, 0}, {30, 0}},     {{26, 0}, {26, 0}, {26, 0}, {26, 0}},
};

}  // namespace

BracketLayout make_bracket_layout() {
  BracketLayout layout;
  for (int r = 1; r <= kRegions; ++r)
    for (int s = 1; s <= kSlots; ++s)
      for (int c = 1; c <= 2; ++c)
        layout.row[r][s][c] = kRows[s - 1][r - 1][c - 1];
  return layout;
}

}  // namespace brackivo
