#pragma once
// The screens lay a bracket out on the data files' grid: region 1..4, slot 1..18, column
// 1..2 (store/bracket_places.h), the grid the screen layout (BracketLayout) gives rows for.
// The painters and the dialogs that walk a bracket place by place reach its values here.

#include <string>

#include "model/tournament.h"
#include "store/bracket_places.h"

namespace brackivo {

struct BracketGrid {
  Bracket& bracket;
  std::string& at(int region, int slot, int column) const {
    return value_at(bracket, GamePlace{region, slot, column});
  }
};

struct ConstBracketGrid {
  const Bracket& bracket;
  const std::string& at(int region, int slot, int column) const {
    return value_at(bracket, GamePlace{region, slot, column});
  }
};

}  // namespace brackivo
