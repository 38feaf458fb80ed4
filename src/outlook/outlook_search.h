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
  enum class Probe { kYes, kNo, kOpen };
  // kYes when p's own best outcome, the ruled-out result replaced by its other side carried
  // as far up as it went, leaves p `needed` ahead of every rival; kNo when one of the
  // rivals that outscore p there does so in every outcome; else kOpen.
  Probe probe(RuledOut without, int needed, std::vector<int>& winner);
  // The most p can end ahead of q in an outcome without `without`.
  int best_margin(int q, RuledOut without) const;
  bool run(RuledOut without, int needed, std::vector<int>& winner);
  // As run, the search and the integer programme kept to the rivals that have spoiled an
  // outcome so far: an outcome they find is checked against every rival, and those that
  // spoil it join them. (Its outcome may not be the whole search's: it answers where only
  // the answer is shown.)
  bool run_narrow(RuledOut without, int needed, std::vector<int>& winner);

  const OutlookTree& tree_;
  const int p_;
  std::vector<int> own_;     // per node, the winner of an outcome with p's most points
  std::vector<int> scores_;  // every player's points in it
  int least_ = 0;            // a floor under p's points in every outcome
  std::vector<int> parent_;
  std::unique_ptr<FirstPlaceSearch> search_;  // made at the first question a probe leaves
  // Over p and the rivals that have spoiled one of its outcomes (they join as they do).
  std::unique_ptr<FirstPlaceSearch> narrow_;
};

}  // namespace brackivo
