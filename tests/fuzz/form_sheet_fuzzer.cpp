// Fuzz target for the import's reading of a filled form: whatever the bytes (CSV in any
// separator and encoding, or a zip that may be a workbook), planning the import on a fixed
// field must end with either problems, a refusal, or brackets that the pool can take: one
// per player counted, each named, no name longer than the name field.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/tournament.h"
#include "sheets/pick_import.h"

namespace {

using namespace brackivo;

void check(bool condition) {
  if (!condition) std::abort();
}

const BracketSlots& field() {
  static const BracketSlots table = [] {
    BracketSlots f;
    const char* prefix[5] = {"", "East", "West", "South", "Mid"};
    for (int t = 0; t < kFieldTeams; ++t)
      f.team[size_t(t)] = std::string(prefix[t / 16 + 1]) + " " + std::to_string(t % 16 + 1);
    return f;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ImportPlan plan = plan_import(bytes, field(), RegionNames{}, {}, false);
  if (!plan.refusal.empty() || !plan.problems.empty()) return 0;
  check(plan.brackets.size() == size_t(plan.added + plan.replaced));
  check(plan.replaced == 0);
  for (const PlayerBracket& b : plan.brackets) {
    const std::string& name = b.player_name;
    check(name.size() == size_t(kNameWidth) && name.find_first_not_of(' ') != std::string::npos);
  }
  return 0;
}
