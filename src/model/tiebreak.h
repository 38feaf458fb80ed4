#pragma once
// The tie-breaker: each player's guess of the final's total points (both teams' points
// added), and once the final is over, that total. Players equal on points are ordered by how
// far their guess is from the total, closest first.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brackivo {

inline constexpr int kMaxTiebreakPoints = 999;
// The name of the line that holds the final's total in the tie-breaker's file; no player
// may take it.
inline constexpr const char* kFinalTotalName = "*";

struct TiebreakGuess {
  std::string name;  // the player's name as on file (code page 437), trimmed
  int points = 0;
};

struct Tiebreak {
  std::vector<TiebreakGuess> guesses;  // one a player, in the order they were entered
  std::optional<int> final_total;
  // The guess of the player of that (trimmed) name, if any.
  std::optional<int> guess_of(const std::string& name) const;
  // Sets or replaces that player's guess.
  void set_guess(const std::string& name, int points);
  // Takes that player's guess away, if there is one.
  void remove_guess(const std::string& name);
};

// The guesses by name, for a reader that looks up every player's: as guess_of answers, at the
// cost of one look however many guesses there are. It holds views of the tie-breaker's
// names, which must outlive it unchanged.
class GuessLookup {
 public:
  explicit GuessLookup(const Tiebreak& tiebreak);
  std::optional<int> guess_of(std::string_view name) const;

 private:
  std::unordered_map<std::string_view, int> points_;
};

// One line of the file, "NAME<TAB>POINTS", less its outer blanks: "" when it is one, else
// what is wrong with it. A blank line is one (it holds nothing).
std::string tiebreak_line_problem(const std::string& line);
// Takes one good line into the tie-breaker (a later line of a name replaces an earlier one).
void take_tiebreak_line(Tiebreak& tiebreak, const std::string& line);
// The file's lines, the guesses in their order, then the final's total when it is known.
std::vector<std::string> tiebreak_lines(const Tiebreak& tiebreak);
// A guess as typed: a whole number from 0 to kMaxTiebreakPoints, in digits alone.
std::optional<int> parse_guess(const std::string& text);
// "137", "72-65" (the two teams' points): the total, or nullopt when it is neither.
std::optional<int> parse_final_score(const std::string& text);

// How far a guess is from the total: nullopt for no guess, or while the total is not known.
std::optional<int> tiebreak_distance(std::optional<int> guess, std::optional<int> total);
// Whether a player with the first distance goes before one with the second, on equal points:
// the closer guess first, any guess before none; equal distances stay tied.
bool closer_guess(std::optional<int> a, std::optional<int> b);

}  // namespace brackivo
