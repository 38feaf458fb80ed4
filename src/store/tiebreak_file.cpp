#include "store/tiebreak_file.h"

namespace brackivo {

CheckedRead read_tiebreak(Tiebreak& tiebreak, const std::string& path) {
  tiebreak = Tiebreak();
  std::vector<std::string> values;
  CheckedRead read = read_values_checked(DataKind::kTiebreak, values, path);
  for (const std::string& line : values)
    take_tiebreak_line(tiebreak, line);
  return read;
}

SaveStatus save_tiebreak(const Tiebreak& tiebreak, std::optional<FileIdentity> read_as) {
  std::string bytes;
  for (const std::string& line : tiebreak_lines(tiebreak))
    append_value(bytes, line);
  return write_data_file(kTiebreakFile, bytes, read_as);
}

}  // namespace brackivo
