#include "store/score_file.h"

#include <algorithm>

#include "model/scoring.h"
#include "store/data_files.h"

namespace brackivo {

SaveStatus score_players(const BracketSlots& results, PlayerBracket& bracket) {
  return write_data_file(kScoresFile, [&](const DataFileSink& put, std::optional<FileIdentity>&) {
    std::string bytes;
    SaveStatus status;
    ReadResult read = scan_players([&](PlayerRecord& record) {
      append_value(bytes, make_score_line(record.name, score_bracket(record.bracket, results)));
      bracket = std::move(record.bracket);
      // A players file of any size is scored in pieces.
      if (bytes.size() >= 64 * 1024) {
        status = put(bytes);
        bytes.clear();
      }
      return bool(status);
    });
    // The players are there but cannot be read: keep the last calculation.
    if (read == ReadResult::kUnreadable)
      return SaveStatus::failure("Cannot read " + std::string(kPlayersFile));
    if (!status) return status;
    return put(bytes);
  });
}

std::vector<RankedScore> load_ranked_scores() {
  std::vector<RankedScore> ranked;
  auto lines = read_values(kScoresFile);
  if (!lines) return ranked;
  ranked.reserve(lines->size());
  for (std::string& line : *lines)
    ranked.push_back({std::move(line), int(ranked.size()) + 1});
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedScore& a, const RankedScore& b) {
    return score_line_ranks_above(a.line, b.line);
  });
  return ranked;
}

}  // namespace brackivo
