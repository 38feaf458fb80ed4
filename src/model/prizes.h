#pragma once
// The places a pool pays: a share of the pot for each of places 1 to 5, and an entry fee.
// Without a fee the shares are the payouts themselves (in whatever unit the pool counts:
// percent of the pot, dollars); with one the pot is the fee times the number of players,
// divided among the places in proportion to their shares. Players tied for places
// k..k+m-1 share those places' payouts equally.

#include <optional>
#include <string>
#include <vector>

namespace brackivo {

inline constexpr int kMaxPaidPlaces = 5;
// No share or fee beyond this.
inline constexpr double kMaxPrizeAmount = 1000000.0;
// The name of the fee's line in the prizes file.
inline constexpr const char* kFeeLineName = "fee";

struct Prizes {
  std::vector<double> shares;  // place 1 first, at most kMaxPaidPlaces; none: nothing paid
  std::optional<double> fee;
};

// A share or a fee as typed: a positive number of at most two decimals ("60", "33.5"), at
// most kMaxPrizeAmount; nullopt for anything else (zero, a sign, an exponent, a word).
std::optional<double> parse_prize_amount(const std::string& text);
// An amount as the file and the listing write it: at most two decimals, no trailing zeros.
std::string prize_amount_text(double amount);

// One line of the file, less its outer blanks: "" when it is one, else what is wrong with
// it. `places_before`: the place lines above it (they go 1, 2, 3 ... in order, each once).
// A blank line is one (it holds nothing).
std::string prize_line_problem(const std::string& line, int places_before);
// Whether a good, non-blank line is a place's line (not the fee's).
bool is_place_line(const std::string& line);
// Takes one good line into the prizes.
void take_prize_line(Prizes& prizes, const std::string& line);
// The file's lines: "PLACE<TAB>SHARE" for each place in order, then "fee<TAB>AMOUNT".
std::vector<std::string> prize_lines(const Prizes& prizes);

// What each paid place pays, place 1 first: the shares, or with a fee their part of the pot
// of `players` fees.
std::vector<double> place_payouts(const Prizes& prizes, size_t players);
// What each of `tied` players tied for places from `place` (1-based) on receives: the sum of
// the payouts of places place..place+tied-1 (those beyond the paid ones pay nothing),
// divided equally.
double tied_payout(const std::vector<double>& payouts, int place, int tied);

}  // namespace brackivo
