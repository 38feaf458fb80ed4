#include "model/team_rating.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text_helpers.h"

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

}  // namespace brackivo
