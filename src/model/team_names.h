#pragma once
// Team names as people write them: the built-in spelling of a name in any letter case, the
// team of a list a name means (through the other names of the built-in teams and the usual
// ways of writing a name), the hint for a name that means none, and what a name of the
// pool's own must be.

#include <optional>
#include <string>
#include <vector>

#include "model/tournament.h"

namespace brackivo {

// The catalogue's spelling of a name written in any letter case.
std::optional<std::string> builtin_spelling(const TeamCatalogue& catalogue,
                                            const std::string& name);
// The spelling on the list of a name written in any letter case.
std::optional<std::string> listed_spelling(const std::vector<std::string>& names,
                                           const std::string& name);

// A name as names are compared: capitals, one blank between words, dots, apostrophes,
// brackets and commas aside, a hyphen as a blank, a word's closing "'s" aside, and "St" for
// "State" and "Saint", "Mt" for "Mount".
std::string team_name_key(const std::string& name);

// How a written name was found on a list.
enum class TeamMatchRule {
  spelling,    // the team's own spelling in another letter case
  other_name,  // the same key as the team's name or one of the built-in team's other names
};

struct TeamMatch {
  std::string team;  // as the list spells it
  TeamMatchRule rule = TeamMatchRule::spelling;
};

// A team a name that means none on the list is probably meant to be, and why.
struct TeamHint {
  std::string team;  // as the list spells it
  std::string why;   // "the same letters", "one letter off", "its words shortened"
};

// Finds the team of a list (code page 437 names) a written name means: its spelling in any
// letter case, else the one team with the same key as its name or as one of the other names
// of the built-in team (team_other_names.h). A key that several teams have finds none.
class TeamFinder {
 public:
  explicit TeamFinder(std::vector<std::string> teams);

  std::optional<TeamMatch> find(const std::string& name) const;
  // For a name find() does not find, the rules in turn, the first that fits deciding: the
  // one team with the same letters (blanks and punctuation aside); the one team one letter
  // off where either name has five letters or more; the one team whose words shorten the
  // written ones or the other way round, first letters kept ("Colorado St" for "Colrdo
  // St"). A rule that fits several teams gives no hint: a name as close to several teams is
  // no one team's.
  std::optional<TeamHint> hint(const std::string& name) const;

 private:
  struct Entry {
    size_t team;      // into teams_
    std::string key;  // team_name_key of the name
  };
  std::vector<std::string> teams_;
  std::vector<Entry> keys_;  // every team's own name and other names
};

// `read "UConn" as "Conn U" (another name of the team)`: how a name found by another rule
// than its spelling was read, in code page 437.
std::string reading_note(const std::string& written, const TeamMatch& match);

// `did you mean "Gonzaga"? (one letter off)`, the name in code page 437.
std::string hint_words(const TeamHint& hint);

// A built-in name the name is probably meant to be: the one the finder finds over the
// catalogue, else its hint. Empty when none.
std::string near_builtin(const TeamCatalogue& catalogue, const std::string& name);
// The built-in team the name is (its spelling in any letter case or one of its other
// names), if any.
std::optional<std::string> builtin_team(const TeamCatalogue& catalogue, const std::string& name);
// Why the name (code page 437, outer blanks removed) cannot be one of the pool's own teams;
// empty when it can.
std::string own_team_problem(const TeamCatalogue& catalogue, const std::string& name);

}  // namespace brackivo
