#include "store/bracket_places.h"

#include <array>
#include <cassert>

namespace brackivo {

namespace {

// What stands at a place: which of the bracket's values, and its index there.
enum class Held { kTeam, kWinner, kPlayerName, kBesideRegionalFinal, kSemiFinalRow, kFinalRow };
struct Holder {
  Held held = Held::kTeam;
  int index = 0;
};

const std::array<Holder, kBracketValues>& holders() {
  static const std::array<Holder, kBracketValues> table = [] {
    std::array<Holder, kBracketValues> t{};
    for (int team = 0; team < kFieldTeams; ++team)
      t[size_t(file_position(team_place(team)))] = {Held::kTeam, team};
    for (const Game& g : games())
      t[size_t(g.file_position)] = {Held::kWinner, g.index};
    t[size_t(file_position({1, 18, 2}))] = {Held::kPlayerName, 0};
    for (int r = 1; r <= kRegions; ++r) {
      t[size_t(file_position({r, 16, 2}))] = {Held::kBesideRegionalFinal, r - 1};
      if (r == 1) continue;
      for (int c = 1; c <= 2; ++c) {
        const int i = (r - 2) * 2 + (c - 1);
        t[size_t(file_position({r, 17, c}))] = {Held::kSemiFinalRow, i};
        t[size_t(file_position({r, 18, c}))] = {Held::kFinalRow, i};
      }
    }
    return t;
  }();
  return table;
}

template <typename B>
auto& value_in(B& b, const GamePlace& place) {
  assert(place.region >= 1 && place.region <= kRegions && place.slot >= 1 && place.slot <= kSlots &&
         place.column >= 1 && place.column <= 2);
  const Holder& h = holders()[size_t(file_position(place))];
  const size_t i = size_t(h.index);
  switch (h.held) {
    case Held::kTeam:
      return b.team[i];
    case Held::kWinner:
      return b.winner[i];
    case Held::kPlayerName:
      return b.player_name;
    case Held::kBesideRegionalFinal:
      return b.unfilled.beside_regional_final[i];
    case Held::kSemiFinalRow:
      return b.unfilled.semi_final_row[i];
    case Held::kFinalRow:
      break;
  }
  return b.unfilled.final_row[i];
}

}  // namespace

const std::string& value_at(const Bracket& bracket, const GamePlace& place) {
  return value_in(bracket, place);
}

std::string& value_at(Bracket& bracket, const GamePlace& place) {
  return value_in(bracket, place);
}

}  // namespace brackivo
