#include "model/tiebreak.h"

#include <cstdlib>

#include "platform/text_helpers.h"

namespace brackivo {

namespace {

// 0 to kMaxTiebreakPoints in digits alone, or nullopt.
std::optional<int> points_of(const std::string& text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::atoi(text.c_str());
}

}  // namespace

std::optional<int> Tiebreak::guess_of(const std::string& name) const {
  const std::string key = trim_blanks(name);
  for (const TiebreakGuess& g : guesses)
    if (g.name == key) return g.points;
  return std::nullopt;
}

GuessLookup::GuessLookup(const Tiebreak& tiebreak) {
  points_.reserve(tiebreak.guesses.size());
  // The first of a name, as guess_of finds it.
  for (const TiebreakGuess& g : tiebreak.guesses)
    points_.emplace(g.name, g.points);
}

std::optional<int> GuessLookup::guess_of(std::string_view name) const {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos)
    name = {};
  else
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  const auto found = points_.find(name);
  if (found == points_.end()) return std::nullopt;
  return found->second;
}

void Tiebreak::set_guess(const std::string& name, int points) {
  const std::string key = trim_blanks(name);
  for (TiebreakGuess& g : guesses)
    if (g.name == key) {
      g.points = points;
      return;
    }
  guesses.push_back({key, points});
}

void Tiebreak::remove_guess(const std::string& name) {
  const std::string key = trim_blanks(name);
  std::erase_if(guesses, [&](const TiebreakGuess& g) { return g.name == key; });
}

std::optional<int> parse_guess(const std::string& text) {
  return points_of(text);
}

std::string tiebreak_line_problem(const std::string& line) {
  const std::string text = trim_blanks(line);
  if (text.empty()) return {};
  const size_t tab = text.rfind('\t');
  if (tab == std::string::npos) return "not a guess (a name, a tab, then the points)";
  const std::string name = trim_blanks(text.substr(0, tab));
  if (name.empty()) return "a guess without a player's name";
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return "a control character in the player's name";
  if (!points_of(trim_blanks(text.substr(tab + 1))))
    return "the points are a whole number from 0 to " + std::to_string(kMaxTiebreakPoints);
  return {};
}

void take_tiebreak_line(Tiebreak& tiebreak, const std::string& line) {
  const std::string text = trim_blanks(line);
  const size_t tab = text.rfind('\t');
  if (text.empty() || tab == std::string::npos) return;
  const std::string name = trim_blanks(text.substr(0, tab));
  const std::optional<int> points = points_of(trim_blanks(text.substr(tab + 1)));
  if (!points || name.empty()) return;
  if (name == kFinalTotalName)
    tiebreak.final_total = *points;
  else
    tiebreak.set_guess(name, *points);
}

std::vector<std::string> tiebreak_lines(const Tiebreak& tiebreak) {
  std::vector<std::string> lines;
  for (const TiebreakGuess& g : tiebreak.guesses)
    lines.push_back(g.name + "\t" + std::to_string(g.points));
  if (tiebreak.final_total)
    lines.push_back(std::string(kFinalTotalName) + "\t" + std::to_string(*tiebreak.final_total));
  return lines;
}

std::optional<int> parse_final_score(const std::string& text) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return points_of(text);
  const std::optional<int> a = points_of(text.substr(0, dash));
  const std::optional<int> b = points_of(text.substr(dash + 1));
  if (!a || !b || *a + *b > kMaxTiebreakPoints) return std::nullopt;
  return *a + *b;
}

std::optional<int> tiebreak_distance(std::optional<int> guess, std::optional<int> total) {
  if (!guess || !total) return std::nullopt;
  return std::abs(*guess - *total);
}

bool closer_guess(std::optional<int> a, std::optional<int> b) {
  if (!a) return false;
  return !b || *a < *b;
}

}  // namespace brackivo
