#include "store/prizes_file.h"

namespace brackivo {

CheckedRead read_prizes(Prizes& prizes, const std::string& path) {
  prizes = Prizes();
  std::vector<std::string> values;
  CheckedRead read = read_values_checked(DataKind::kPrizes, values, path);
  if (!read.problem.empty()) return read;
  for (const std::string& line : values)
    take_prize_line(prizes, line);
  return read;
}

SaveStatus save_prizes(const Prizes& prizes, std::optional<FileIdentity> read_as) {
  if (prizes.shares.empty()) return remove_data_file(kPrizesFile, read_as);
  std::string bytes;
  for (const std::string& line : prize_lines(prizes))
    append_value(bytes, line);
  return write_data_file(kPrizesFile, bytes, read_as);
}

}  // namespace brackivo
