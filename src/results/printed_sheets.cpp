#include "results/printed_sheets.h"

#include "platform/machine.h"
#include "platform/text_helpers.h"

namespace brackivo {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kFf = '\f';
constexpr char kRule = char(196);

std::string blanks(int n) {
  return std::string(size_t(n), ' ');
}
std::string rules(int n) {
  return std::string(size_t(n > 0 ? n : 0), kRule);
}

const char* const kPointLines[6] = {
    "                       First Round       =  1 point  each",
    "                       Second Round      =  2 points each",
    "                       Regionals         =  4 points each",
    "                       Regional Champs   =  8 points each",
    "                       Semi Finals       = 16 points each",
    "                       National Champion = 32 points",
};

std::string total_line() {
  return blanks(23) + rules(4) + "Total Possible Points = 192" + rules(4);
}

}  // namespace

std::string lpt1_line(const std::string& text) {
  return text + kCr + kLf;
}

bool lpt1_write(const std::string& lines) {
  return pc().printer().write(lines);
}

std::string points_table_lines(const std::string& suffix) {
  std::string out;
  for (const char* line : kPointLines)
    out += lpt1_line(line + suffix);
  return out;
}

std::string blank_sheet_footer(const std::string& suffix) {
  std::string out = lpt1_line("                       POINT TOTALS FOR TOURNAMENT ROUNDS" + suffix);
  out += lpt1_line(blanks(23) + rules(34) + kCr + suffix);
  out += points_table_lines(suffix);
  out += lpt1_line(total_line() + kCr + suffix);
  out += lpt1_line(std::string(1, kCr));
  out += lpt1_line("  NAME ___________________________________" + suffix);
  out += lpt1_line(std::string(1, kFf));
  return out;
}

std::string results_sheet_heading(const std::string& suffix) {
  std::string out = lpt1_line(kCr + suffix);
  out += lpt1_line("                          NCAA TOURNAMENT MASTER SHEET" + suffix);
  out += lpt1_line(blanks(26) + rules(28) + suffix);
  out += lpt1_line(kCr + suffix);
  return out;
}

std::string results_sheet_footer() {
  return lpt1_line(std::string(1, kFf));
}

std::string pool_scores_sheet(const MenuList& menu, int count, const std::string& suffix) {
  const std::string cr_lf{kCr, kLf};
  std::string out = lpt1_line(cr_lf);
  out += lpt1_line(cr_lf);
  out += lpt1_line(blanks(21) + "NCAA FINAL FOUR NATIONAL CHAMPIONSHIP" + suffix);
  out += lpt1_line(blanks(27) + "TOURNAMENT POOL SCORES" + suffix);
  out += lpt1_line(blanks(21) + rules(37) + suffix);
  out += lpt1_line(cr_lf);
  out += lpt1_line(cr_lf);
  for (int i = 1; i <= count && i < int(menu.size()); ++i)
    out += lpt1_line(blanks(27) + menu[size_t(i)] + suffix);
  out += lpt1_line(std::string(1, kFf));
  return out;
}

std::string player_sheet_heading(const std::string& entry, const std::string& suffix) {
  std::string out = lpt1_line(blanks(30) + entry + suffix);
  out += lpt1_line(blanks(30) + rules(int(trim_blanks(entry).size())) + suffix);
  return out;
}

std::string player_sheet_footer(const std::string& suffix) {
  return points_table_lines(suffix) + lpt1_line(total_line() + kCr + kLf);
}

}  // namespace brackivo
