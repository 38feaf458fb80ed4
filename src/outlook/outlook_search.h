#pragma once
// The exact questions, answered on the forest of undecided games without walking every
// outcome: the most points a player can still reach, and whether some outcome puts the
// player first, also with one result ruled out.

#include <memory>
#include <vector>

#include "outlook/outlook.h"
#include "outlook/outlook_tree.h"

namespace brackivo {

// The most final points player p has in any outcome.
int max_possible_points(const OutlookTree& tree, int p);

struct FirstPlaceFinding {
  FirstPlace first_place = FirstPlace::kNo;
  std::vector<int> winner;  // per node, the winner leaf of an outcome that shows it
};

// A result ruled out: `leaf` does not win node `node`.
struct RuledOut {
  int node = -1;
  int leaf = -1;
};

class FirstPlaceSearch;

// The searches for one player: set up once, then asked with or without a result ruled out.
class FirstPlaceFinder {
 public:
  FirstPlaceFinder(const OutlookTree& tree, int p);
  ~FirstPlaceFinder();
  FirstPlaceFinder(const FirstPlaceFinder&) = delete;
  FirstPlaceFinder& operator=(const FirstPlaceFinder&) = delete;

  // Whether p finishes first alone in some outcome, else level with the best in some
  // outcome, with such an outcome.
  FirstPlaceFinding find(RuledOut without = {});
  // Whether some outcome puts p first, alone or level with the best; its winners if so.
  bool can_share_first(RuledOut without, std::vector<int>& winner);

 private:
  std::unique_ptr<FirstPlaceSearch> search_;
};

}  // namespace brackivo
