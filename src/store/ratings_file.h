#pragma once
// The teams' ratings: a points scale on which the difference of two teams' ratings is the
// margin expected between them (model/seed_odds.h turns it into a chance). They live in
// RATINGS.DAT of the pool folder, one line a team, "NAME,RATING"; a pool without the file has
// none, and its chances come from the seeds.

#include <map>
#include <optional>
#include <string>

#include "model/team_rating.h"
#include "platform/save_status.h"
#include "store/data_files.h"

namespace brackivo {

inline constexpr const char* kRatingsFile = "RATINGS.DAT";
inline constexpr const char* kRatingsTempFile = "RATINGS.TMP";
// More lines are refused: no field holds as many teams.
inline constexpr int kMaxRatings = 300;

struct RatingLine {
  std::string team;  // outer blanks removed
  double rating = 0;
};
// One line "NAME,RATING" (blanks around either allowed); `problem` gets what is wrong with it
// otherwise.
std::optional<RatingLine> parse_rating_line(const std::string& line, std::string& problem);

// The ratings on file by team, each line checked as ShapeCheck checks a ratings file; none
// without the file. `problem` says what is wrong with a file that is there, and then no rating
// is taken from it.
CheckedRead read_ratings(std::map<std::string, double>& ratings,
                         const std::string& path = kRatingsFile);
// Writes the ratings through the pool's writer, in the order of the team names; none removes
// the file.
SaveStatus save_ratings(const std::map<std::string, double>& ratings);

}  // namespace brackivo
