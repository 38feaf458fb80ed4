// `brackivo prizes [SHARE...] [--fee AMOUNT] [--clear]`: the places the pool pays, kept in
// PRIZES.DAT; the standings then show each player's chances of them and expected payout.
#include <iostream>

#include "app/command_line.h"
#include "app/command_list.h"
#include "model/prizes.h"
#include "store/data_files.h"
#include "store/prizes_file.h"

namespace brackivo {

namespace {

int list(const Prizes& prizes) {
  if (prizes.shares.empty()) {
    tell("prizes", "no places are paid (none set)");
    return 0;
  }
  for (const std::string& line : prize_lines(prizes))
    std::cout << line << "\n";
  return std::cout.flush() ? 0 : command_failure("prizes", "cannot write the standard output");
}

std::string amount_rule() {
  return "a positive number of at most two decimals, at most " + prize_amount_text(kMaxPrizeAmount);
}

}  // namespace

int run_prizes_command(int argc, char** argv) {
  CLI::App app{
      "The places the pool pays, kept in PRIZES.DAT: a share of the pot for each of places 1\n"
      "to 5, place 1 first (brackivo prizes 60 30 10). Without a fee the shares are the\n"
      "payouts themselves, in any unit; with --fee the pot is the fee times the number of\n"
      "players, divided in proportion to the shares. Players tied for places share their\n"
      "payouts equally. The standings then show each player's best and worst place, the\n"
      "chance of each paid place and the expected payout. Without SHARE, lists them, one\n"
      "a line (the place, a tab, the share), then the fee's line.",
      "brackivo prizes"};
  std::vector<std::string> shares_text;
  std::string fee_text;
  bool clear = false;
  auto* shares_option =
      app.add_option("SHARE", shares_text, "the shares of places 1, 2, ... (at most 5)");
  auto* fee_option = app.add_option("--fee", fee_text,
                                    "each player's entry fee: the pot is the fee times the "
                                    "number of players")
                         ->type_name("AMOUNT");
  auto* clear_flag = app.add_flag("--clear", clear, "removes the prizes: no place is paid");
  fee_option->needs(shares_option);
  clear_flag->excludes(shares_option)->excludes(fee_option);
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  if (!clear && shares_text.empty()) {
    Prizes prizes;
    if (CheckedRead read = read_prizes(prizes); !read.problem.empty())
      return command_failure("prizes", read.problem);
    return list(prizes);
  }
  Prizes prizes;
  if (!clear) {
    if (shares_text.size() > size_t(kMaxPaidPlaces))
      return usage_failure("prizes", std::to_string(shares_text.size()) +
                                         " shares: a pool pays at most " +
                                         std::to_string(kMaxPaidPlaces) + " places");
    for (const std::string& text : shares_text) {
      const std::optional<double> share = parse_prize_amount(text);
      if (!share) return usage_failure("prizes", "SHARE \"" + text + "\": " + amount_rule());
      prizes.shares.push_back(*share);
    }
    if (fee_option->count()) {
      prizes.fee = parse_prize_amount(fee_text);
      if (!prizes.fee)
        return usage_failure("prizes", "--fee \"" + fee_text + "\": " + amount_rule());
    }
  }

  auto lock = take_pool_lock("prizes");
  if (!lock) return 1;
  Prizes on_file;
  const CheckedRead read = read_prizes(on_file);
  if (!read.problem.empty())
    return command_failure("prizes", read.problem + "; nothing was written");
  if (clear && read.result == ReadResult::kMissing) {
    tell("prizes", "no places were paid; nothing was changed");
    return 0;
  }
  SaveStatus status = save_prizes(
      prizes, read.result == ReadResult::kRead ? std::optional(read.identity) : std::nullopt);
  if (auto failed = failed_single_save("prizes", kPrizesFile, status)) return *failed;
  if (clear) {
    tell("prizes", "cleared: no place is paid");
    return 0;
  }
  std::string said;
  for (double share : prizes.shares)
    said += (said.empty() ? "" : ", ") + prize_amount_text(share);
  tell("prizes", std::to_string(prizes.shares.size()) +
                     (prizes.shares.size() == 1 ? " place paid: " : " places paid: ") + said +
                     (prizes.fee ? "; entry fee " + prize_amount_text(*prizes.fee) : ""));
  return 0;
}

}  // namespace brackivo
