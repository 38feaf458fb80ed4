#pragma once
// A rectangle of the text screen: top, left, bottom, right, 1-based and inclusive.

namespace brackivo {

struct Rect {
  int top, left, bottom, right;
  bool contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};

}  // namespace brackivo
