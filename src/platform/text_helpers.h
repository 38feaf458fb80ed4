#pragma once
// The text helpers of the toolkit, of the pool's rules and of the layers above: the values of the
// data files and the typed names are compared without their outer blanks, and upper-cased as the PC
// does it.

#include <string>

namespace brackivo {

// Leading and trailing blanks removed.
std::string trim_blanks(const std::string& s);
// Only the ASCII letters change, as on the PC: the other bytes of code page 437 stay.
std::string upper_case(std::string s);
// UTF-8 text for an HTML page, in an element or a quoted attribute: & < > " ' as entities. Every
// name or team that a page shows goes through this one function.
std::string html_escaped(const std::string& utf8);

}  // namespace brackivo
