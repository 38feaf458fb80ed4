// Fuzz target for the reading of a field file: any bytes give a plan, a list of problems or a
// refusal, never a crash. A file read without either is written out as the export writes it,
// and that reads back into the same field, the same region names, the same ratings (as the
// export writes them) and no problem.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "model/team_catalogue.h"
#include "model/team_rating.h"
#include "sheets/field_file.h"

namespace {

using namespace brackivo;

void check(bool condition) {
  if (!condition) std::abort();
}

std::map<std::string, std::string> as_written(const std::map<std::string, double>& ratings) {
  std::map<std::string, std::string> written;
  for (const auto& [team, rating] : ratings)
    written[team] = rating_text(rating);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TeamCatalogue catalogue = make_team_catalogue();
  static const std::vector<std::string> own = {"Omaha", "Troy"};
  const std::string text(reinterpret_cast<const char*>(data), size);
  const FieldPlan plan = plan_field(text, catalogue, own);
  if (!plan.refusal.empty() || !plan.problems.empty()) return 0;
  BracketSlots results;
  place_field(plan.field, results);
  std::vector<std::string> grown = own;
  for (const AddedTeam& added : plan.added)
    grown.push_back(added.name);
  const std::map<std::string, double> ratings =
      plan.ratings.value_or(std::map<std::string, double>());
  const FieldPlan again = plan_field(field_csv(results, plan.regions, ratings), catalogue, grown);
  check(again.problems.empty());
  check(as_written(again.ratings.value_or(std::map<std::string, double>())) == as_written(ratings));
  check(again.field == plan.field);
  check(again.regions.real == plan.regions.real);
  check(again.added.empty());
  return 0;
}
