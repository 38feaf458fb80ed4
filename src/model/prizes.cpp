#include "model/prizes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "platform/text_helpers.h"

namespace brackivo {

std::optional<double> parse_prize_amount(const std::string& typed) {
  const std::string text = trim_blanks(typed);
  if (text.empty() || text.size() > 12) return std::nullopt;
  size_t digits = 0, decimals = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || decimals > 2) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!(value > 0) || value > kMaxPrizeAmount) return std::nullopt;
  return value;
}

std::string prize_amount_text(double amount) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", amount);
  std::string text = buffer;
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

namespace {

// The line's two halves at its tab, each less its blanks; false without a tab.
bool halves(const std::string& line, std::string& name, std::string& amount) {
  const std::string text = trim_blanks(line);
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return false;
  name = trim_blanks(text.substr(0, tab));
  amount = trim_blanks(text.substr(tab + 1));
  return true;
}

}  // namespace

std::string prize_line_problem(const std::string& line, int places_before) {
  if (trim_blanks(line).empty()) return {};
  std::string name, amount;
  if (!halves(line, name, amount))
    return "not a prize line (a place or \"fee\", a tab, then the amount)";
  if (!parse_prize_amount(amount))
    return "\"" + amount + "\" is no amount (a positive number of at most two decimals, at most " +
           prize_amount_text(kMaxPrizeAmount) + ")";
  if (name == kFeeLineName) return {};
  const std::string next = std::to_string(places_before + 1);
  if (places_before >= kMaxPaidPlaces)
    return "a pool pays at most " + std::to_string(kMaxPaidPlaces) + " places";
  if (name != next) return "\"" + name + "\" where place " + next + "'s line was expected";
  return {};
}

bool is_place_line(const std::string& line) {
  std::string name, amount;
  return halves(line, name, amount) && name != kFeeLineName;
}

void take_prize_line(Prizes& prizes, const std::string& line) {
  std::string name, amount;
  if (!halves(line, name, amount)) return;
  const std::optional<double> value = parse_prize_amount(amount);
  if (!value) return;
  if (name == kFeeLineName)
    prizes.fee = value;
  else if (int(prizes.shares.size()) < kMaxPaidPlaces)
    prizes.shares.push_back(*value);
}

std::vector<std::string> prize_lines(const Prizes& prizes) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < prizes.shares.size(); ++i)
    lines.push_back(std::to_string(i + 1) + "\t" + prize_amount_text(prizes.shares[i]));
  if (prizes.fee)
    lines.push_back(std::string(kFeeLineName) + "\t" + prize_amount_text(*prizes.fee));
  return lines;
}

std::vector<double> place_payouts(const Prizes& prizes, size_t players) {
  if (!prizes.fee) return prizes.shares;
  const double pot = *prizes.fee * double(players);
  const double whole = std::accumulate(prizes.shares.begin(), prizes.shares.end(), 0.0);
  std::vector<double> payouts;
  for (double share : prizes.shares)
    payouts.push_back(whole > 0 ? pot * share / whole : 0.0);
  return payouts;
}

double tied_payout(const std::vector<double>& payouts, int place, int tied) {
  if (tied <= 0) return 0;
  double sum = 0;
  for (int k = place; k < place + tied; ++k)
    if (k >= 1 && size_t(k) <= payouts.size()) sum += payouts[size_t(k - 1)];
  return sum / tied;
}

}  // namespace brackivo
