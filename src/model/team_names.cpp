#include "model/team_names.h"

#include <algorithm>

#include "model/edit_distance.h"
#include "model/team_other_names.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

bool is_letter_here(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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

std::string team_name_key(const std::string& name) {
  std::string spaced;
  for (char c : upper_case(name)) {
    if (c == '.' || c == '(' || c == ')' || c == ',') continue;
    spaced += c == '-' || c == '/' ? ' ' : c;
  }
  std::vector<std::string> words;
  std::string word;
  for (char c : spaced + " ") {
    if (c != ' ') {
      word += c;
      continue;
    }
    if (word.empty()) continue;
    if (word.size() > 2 && word.ends_with("'S")) word.resize(word.size() - 2);
    std::erase(word, '\'');
    if (word == "STATE" || word == "SAINT") word = "ST";
    if (word == "MOUNT") word = "MT";
    if (!word.empty()) words.push_back(word);
    word.clear();
  }
  std::string key;
  for (const std::string& w : words)
    key += (key.empty() ? "" : " ") + w;
  return key;
}

namespace {

std::string letters_of(const std::string& key) {
  std::string letters;
  for (char c : key)
    if (c != ' ') letters += c;
  return letters;
}

bool either_shortens(const std::string& a, const std::string& b) {
  return shortened_words(a, b) || shortened_words(b, a);
}

}  // namespace

TeamFinder::TeamFinder(std::vector<std::string> teams) : teams_(std::move(teams)) {
  for (size_t i = 0; i < teams_.size(); ++i) {
    const std::string name = trim_blanks(teams_[i]);
    if (name.empty()) continue;
    keys_.push_back({i, team_name_key(name)});
    for (const OtherName& other : team_other_names())
      if (name == other.builtin) keys_.push_back({i, team_name_key(other.name)});
  }
}

std::optional<TeamMatch> TeamFinder::find(const std::string& name) const {
  const std::string typed = upper_case(trim_blanks(name));
  if (typed.empty()) return std::nullopt;
  for (const std::string& team : teams_)
    if (upper_case(trim_blanks(team)) == typed) return TeamMatch{team, TeamMatchRule::spelling};
  // The teams a rule fits; one of them is the answer, several none.
  auto only = [&](auto fits, TeamMatchRule rule) -> std::optional<std::optional<TeamMatch>> {
    std::optional<size_t> found;
    for (const Entry& e : keys_)
      if (fits(e)) {
        if (found && *found != e.team) return std::optional<TeamMatch>();
        found = e.team;
      }
    if (!found) return std::nullopt;
    return std::optional<TeamMatch>(TeamMatch{teams_[*found], rule});
  };
  const std::string key = team_name_key(typed);
  if (auto m = only([&](const Entry& e) { return e.key == key; }, TeamMatchRule::other_name))
    return *m;
  return std::nullopt;
}

std::optional<TeamHint> TeamFinder::hint(const std::string& name) const {
  const std::string key = team_name_key(trim_blanks(name));
  // A text far longer than any name is no team's misspelling, and not worth measuring.
  if (key.empty() || key.size() > size_t(3 * kTeamNameWidth)) return std::nullopt;
  auto only = [&](auto fits, const char* why) -> std::optional<std::optional<TeamHint>> {
    std::optional<size_t> found;
    for (const Entry& e : keys_)
      if (fits(e)) {
        if (found && *found != e.team) return std::optional<TeamHint>();
        found = e.team;
      }
    if (!found) return std::nullopt;
    return std::optional<TeamHint>(TeamHint{teams_[*found], why});
  };
  const std::string letters = letters_of(key);
  if (auto h =
          only([&](const Entry& e) { return letters_of(e.key) == letters; }, "the same letters"))
    return *h;
  if (auto h = only(
          [&](const Entry& e) {
            if (std::max(letters_of(e.key).size(), letters.size()) < 5) return false;
            const size_t apart =
                e.key.size() > key.size() ? e.key.size() - key.size() : key.size() - e.key.size();
            return apart <= 1 && edit_distance(e.key, key) == 1;
          },
          "one letter off"))
    return *h;
  if (auto h =
          only([&](const Entry& e) { return either_shortens(e.key, key); }, "its words shortened"))
    return *h;
  return std::nullopt;
}

std::string reading_note(const std::string& written, const TeamMatch& match) {
  return "read \"" + trim_blanks(written) + "\" as \"" + trim_blanks(match.team) + "\" (" +
         (match.rule == TeamMatchRule::other_name ? "another name of the team" : "its spelling") +
         ")";
}

std::string hint_words(const TeamHint& hint) {
  return "did you mean \"" + trim_blanks(hint.team) + "\"? (" + hint.why + ")";
}

std::string near_builtin(const TeamCatalogue& catalogue, const std::string& name) {
  const TeamFinder finder(std::vector<std::string>(catalogue.begin() + 1, catalogue.end()));
  if (auto match = finder.find(name)) return match->team;
  if (auto hint = finder.hint(name)) return hint->team;
  return {};
}

std::optional<std::string> builtin_team(const TeamCatalogue& catalogue, const std::string& name) {
  const TeamFinder finder(std::vector<std::string>(catalogue.begin() + 1, catalogue.end()));
  if (auto match = finder.find(name)) return match->team;
  return std::nullopt;
}

std::string own_team_problem(const TeamCatalogue& catalogue, const std::string& name) {
  if (name.empty()) return "no name";
  if (!is_letter_here(name[0]))
    return "does not start with a letter (the team picker finds a name by its first letter)";
  if (auto builtin = builtin_team(catalogue, name)) return "is a built-in team (" + *builtin + ")";
  if (name.size() > size_t(kTeamNameWidth))
    return "has " + std::to_string(name.size()) + " characters; a team's name has at most " +
           std::to_string(kTeamNameWidth) +
           " (what a place of the bracket holds): use a shorter "
           "form";
  return {};
}

}  // namespace brackivo
