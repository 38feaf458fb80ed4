#include "store/ratings_file.h"

#include "platform/text_helpers.h"
#include "store/data_files.h"

namespace brackivo {

std::optional<RatingLine> parse_rating_line(const std::string& line, std::string& problem) {
  const size_t comma = line.rfind(',');
  if (comma == std::string::npos) {
    problem = "not a rating line (a team's name, a comma, then its rating)";
    return std::nullopt;
  }
  RatingLine parsed;
  parsed.team = trim_blanks(line.substr(0, comma));
  if (parsed.team.empty()) {
    problem = "no team's name before the comma";
    return std::nullopt;
  }
  std::optional<double> rating = parse_rating(line.substr(comma + 1));
  if (!rating) {
    problem = "\"" + trim_blanks(line.substr(comma + 1)) + "\" " + kNoRatingWhy;
    return std::nullopt;
  }
  parsed.rating = *rating;
  return parsed;
}

CheckedRead read_ratings(std::map<std::string, double>& ratings, const std::string& path) {
  ratings.clear();
  std::vector<std::string> values;
  CheckedRead read = read_values_checked(DataKind::kRatings, values, path);
  for (const std::string& value : values) {
    std::string problem;
    if (auto line = parse_rating_line(value, problem)) ratings[line->team] = line->rating;
  }
  return read;
}

SaveStatus save_ratings(const std::map<std::string, double>& ratings) {
  if (ratings.empty()) return remove_data_file(kRatingsFile);
  std::string bytes;
  for (const auto& [team, rating] : ratings)
    append_value(bytes, team + "," + rating_text(rating));
  return write_data_file(kRatingsFile, bytes);
}

}  // namespace brackivo
