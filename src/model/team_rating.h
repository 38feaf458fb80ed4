#pragma once
// A team's rating as a person types it and as the files write it: a margin in points
// (model/seed_odds.h turns two of them into a chance).

#include <optional>
#include <string>

namespace brackivo {

// A rating beyond this either way is no rating.
inline constexpr double kRatingLimit = 100.0;

// A rating typed by a person ("7.5", "-3", "+12", blanks around it); nullopt for anything else
// or beyond the limit.
std::optional<double> parse_rating(const std::string& text);
// A rating as the files and the listings write it: at most two decimals, no trailing zeros.
std::string rating_text(double rating);
// What is wrong with a rating that parse_rating refused, after its text in quotes.
inline constexpr const char* kNoRatingWhy =
    "is no rating (a number of points between -100 and 100)";

}  // namespace brackivo
