#include "store/ratings_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text_helpers.h"
#include "store/data_files.h"

namespace brackivo {

std::optional<double> parse_rating(const std::string& typed) {
  const std::string text = trim_blanks(typed);
  if (text.empty() || text.size() > 16) return std::nullopt;
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      digits = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return std::nullopt;
  }
  if (!digits) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value) || std::fabs(value) > kRatingLimit) return std::nullopt;
  return value;
}

std::string rating_text(double rating) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", rating);
  std::string text = buffer;
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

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
    problem = "\"" + trim_blanks(line.substr(comma + 1)) +
              "\" is no rating (a number of points between -100 and 100)";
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
