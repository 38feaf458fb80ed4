#include "model/team_names.h"

#include <algorithm>

#include "model/edit_distance.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

bool is_letter_here(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::vector<std::string> words_of(const std::string& s) {
  std::vector<std::string> words;
  std::string word;
  for (char c : s + " ") {
    if (c == ' ' || c == '-') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else if (c != '.') {
      word += c;
    }
  }
  return words;
}

// The catalogue shortens a word by leaving letters out: "Mich" for "Michigan", "Wshngtn" for
// "Washington", "St" for "State" or "Saint"; the first letter always stays.
bool shortens(const std::string& short_form, const std::string& word) {
  if (short_form.empty() || word.empty() || short_form[0] != word[0]) return false;
  size_t at = 0;
  for (char c : word)
    if (at < short_form.size() && c == short_form[at]) ++at;
  return at == short_form.size();
}

bool shortened_words(const std::string& builtin, const std::string& name) {
  const auto short_words = words_of(upper_case(builtin));
  const auto long_words = words_of(upper_case(name));
  if (short_words.size() != long_words.size()) return false;
  bool shorter = false;
  for (size_t i = 0; i < short_words.size(); ++i) {
    if (!shortens(short_words[i], long_words[i])) return false;
    shorter = shorter || short_words[i] != long_words[i];
  }
  return shorter;
}

}  // namespace

std::optional<std::string> builtin_spelling(const TeamCatalogue& catalogue,
                                            const std::string& name) {
  const std::string key = upper_case(trim_blanks(name));
  for (size_t i = 1; i < catalogue.size(); ++i)
    if (upper_case(catalogue[i]) == key) return catalogue[i];
  return std::nullopt;
}

std::optional<std::string> listed_spelling(const std::vector<std::string>& names,
                                           const std::string& name) {
  const std::string key = upper_case(trim_blanks(name));
  for (const std::string& listed : names)
    if (upper_case(listed) == key) return listed;
  return std::nullopt;
}

std::string near_builtin(const TeamCatalogue& catalogue, const std::string& name) {
  const std::string key = upper_case(trim_blanks(name));
  // A text far longer than any name is no team's misspelling, and not worth measuring.
  if (key.empty() || key.size() > size_t(3 * kTeamNameWidth)) return {};
  const std::string bare = without_blanks(key);
  // Short names are close to many others: one character off is as far as they go.
  const size_t reach = key.size() <= 5 ? 1 : 2;
  std::string best;
  size_t best_distance = reach + 1;
  for (size_t i = 1; i < catalogue.size(); ++i) {
    const std::string& builtin = catalogue[i];
    const std::string other = upper_case(builtin);
    if (without_blanks(other) == bare) return builtin;
    // Lengths further apart than the reach are further apart in edits too.
    const size_t apart =
        key.size() > other.size() ? key.size() - other.size() : other.size() - key.size();
    if (apart > reach) continue;
    const size_t d = edit_distance(key, other);
    if (d < best_distance) {
      best_distance = d;
      best = builtin;
    }
  }
  if (!best.empty()) return best;
  for (size_t i = 1; i < catalogue.size(); ++i)
    if (shortened_words(catalogue[i], name)) return catalogue[i];
  return {};
}

std::string own_team_problem(const TeamCatalogue& catalogue, const std::string& name) {
  if (name.empty()) return "no name";
  if (!is_letter_here(name[0]))
    return "does not start with a letter (the team picker finds a name by its first letter)";
  if (name.size() > size_t(kTeamNameWidth))
    return "has " + std::to_string(name.size()) + " characters; a team's name has at most " +
           std::to_string(kTeamNameWidth) +
           " (what a place of the bracket holds): use a shorter "
           "form";
  if (auto builtin = builtin_spelling(catalogue, name))
    return "is a built-in team (" + *builtin + ")";
  return {};
}

}  // namespace brackivo
