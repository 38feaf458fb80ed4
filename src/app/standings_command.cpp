// `brackivo standings`: the pool outlook of the folder it is started in. It only reads the
// data files (whole files: every save is a rename) and writes nothing but its output, so
// it can run beside the full-screen program, from a script or from cron.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/command_line.h"
#include "app/command_list.h"
#include "app/pool_files.h"
#include "app/standings_formats.h"
#include "app/standings_page.h"
#include "app/standings_prizes.h"
#include "app/standings_tiebreak.h"
#include "model/local_time.h"
#include "model/results_damage.h"
#include "outlook/outlook_model.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "store/data_files.h"
#include "store/pool.h"
#include "store/prizes_file.h"
#include "store/ratings_file.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

// Says on standard error how far the outlook has come, when it takes over a second and
// standard error is a terminal: one line, rewritten at each tick, cleared at the end.
class ProgressLine {
 public:
  explicit ProgressLine(const OutlookProgress& progress) : progress_(progress) {
    if (::isatty(STDERR_FILENO)) shower_ = std::thread([this] { show(); });
  }
  ~ProgressLine() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      finished_ = true;
    }
    woken_.notify_all();
    if (shower_.joinable()) shower_.join();
  }

 private:
  void show() {
    using namespace std::chrono_literals;
    std::unique_lock<std::mutex> hold(lock_);
    if (woken_.wait_for(hold, 1s, [this] { return finished_; })) return;
    bool shown = false;
    do {
      const int stage = progress_.stage;
      if (stage == OutlookProgress::kSearching || stage == OutlookProgress::kCounting) {
        const std::string what = stage == OutlookProgress::kSearching
                                     ? "working out each player's chances"
                                     : "counting the outcomes";
        const std::string line =
            "\rbrackivo standings: " + what + ", " + std::to_string(progress_.done.load()) +
            " of " + std::to_string(progress_.total.load()) +
            (stage == OutlookProgress::kSearching ? " players" : " parts") + "\x1b[K";
        std::fputs(line.c_str(), stderr);
        shown = true;
      }
    } while (!woken_.wait_for(hold, 250ms, [this] { return finished_; }));
    if (shown) std::fputs("\r\x1b[K", stderr);
  }

  const OutlookProgress& progress_;
  std::mutex lock_;
  std::condition_variable woken_;
  bool finished_ = false;
  std::thread shower_;
};

// Says each damage of the results table that its reading lets through (a file cut short is
// refused there): the outlook answers the table as it stands.
void say_results_damage(const BracketSlots& results) {
  const std::string file = kResultsFile;
  for (const ResultsDamage& d : find_results_damage(results))
    tell("standings", file + " line " + std::to_string(file_position(d.place) + 1) + " (" +
                          d.label + "): " + cp437_to_utf8(d.what) + "; answered as it stands");
}

}  // namespace

int run_standings_command(int argc, char** argv) {
  CLI::App app{
      "The players ranked as the score list ranks them: points, the most points still\n"
      "possible, whether each can still finish first (alone or shared) and the share of the\n"
      "remaining outcomes each wins (every undecided game a coin toss) beside the chance of\n"
      "finishing first, each outcome weighed by its games' chances from the teams' ratings\n"
      "(brackivo odds) or, without them, the seeds; what each\n"
      "contender needs; then, for the games that can be played next, the contenders whose\n"
      "chance moves most, with the chance either way. Reads the pool folder it is started in\n"
      "and writes no file but the page of -o.",
      "brackivo standings"};
  bool csv = false, json = false, html = false, coin = false;
  std::string output;
  auto* csv_flag = app.add_flag("--csv", csv, "one row a player, with a header row (RFC 4180)");
  auto* json_flag =
      app.add_flag("--json", json, "everything, with a winning outcome per contender");
  auto* html_flag = app.add_flag("--html", html, "a self-contained HTML page");
  app.add_flag("--coin", coin, "every game a coin toss: the shares alone, without the chances");
  auto* output_option =
      app.add_option("-o,--output", output,
                     "write the page to FILE (a plain file or a new name; - is standard output)")
          ->type_name("FILE");
  output_option->needs(html_flag);
  std::string title_text;
  auto* title_option =
      app.add_option("--title", title_text,
                     "the pool's name at the head of the page (instead of BRACKIVO.CNF's "
                     "TITLE= line)")
          ->type_name("NAME");
  title_option->needs(html_flag);
  csv_flag->excludes(json_flag)->excludes(html_flag);
  json_flag->excludes(html_flag);
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  // "-" is the standard output, as when -o is not given.
  if (output == "-") output.clear();
  // The page never takes the place of a file the pool keeps for itself, nor of anything that
  // is no plain file (a device, a pipe): it goes only into a plain file or a new name.
  if (!output.empty()) {
    if (std::string owned = pool_file_at(output); !owned.empty())
      return usage_failure("standings", "-o " + output + ": that is the pool's own " + owned +
                                            "; give the page another name");
    if (std::string what = not_a_plain_file(output); !what.empty())
      return usage_failure("standings", "-o " + output + ": that is " + what +
                                            ", not a plain file; give the page a file's name, or "
                                            "- for the standard output");
  }

  Pool pool;
  const PoolReading reading = load_pool(pool);
  if (!reading.results_found && reading.problem.empty())
    return command_failure("standings", std::string("no results in this folder (") + kResultsFile +
                                            " is missing or empty)");
  if (!reading.problem.empty()) return command_failure("standings", reading.problem);
  if (pool.players.empty())
    return command_failure("standings", std::string("no players in this folder (") + kPlayersFile +
                                            " is missing or empty)");

  // The teams' ratings, when the pool has them, take the seeds' place (not with --coin).
  ChanceSource chances;
  chances.from = coin ? ChancesFrom::kCoin : ChancesFrom::kSeeds;
  if (!coin) {
    if (CheckedRead read = read_ratings(chances.ratings); !read.problem.empty())
      return command_failure("standings", read.problem);
    if (!chances.ratings.empty()) chances.from = ChancesFrom::kRatings;
  }
  Tiebreak tiebreak;
  const CheckedRead tiebreak_read = read_tiebreak(tiebreak);
  if (!tiebreak_read.problem.empty()) return command_failure("standings", tiebreak_read.problem);
  Prizes prizes;
  if (CheckedRead read = read_prizes(prizes); !read.problem.empty())
    return command_failure("standings", read.problem);

  if (const std::string missing = integer_solver_missing(); !missing.empty())
    return command_failure("standings", missing);
  say_results_damage(pool.results);
  OutlookProgress progress;
  PoolOutlook outlook = [&] {
    ProgressLine line(progress);
    return compute_outlook(
        pool.results, pool.players, &progress, chances,
        places_asked(prizes, pool.players,
                     tiebreak_read.result == ReadResult::kRead ? &tiebreak : nullptr));
  }();
  if (tiebreak_read.result == ReadResult::kRead) apply_tiebreak(outlook, tiebreak);
  apply_prizes(outlook, prizes, pool.players.size());
  if (html) {
    std::string page = render_standings_page(
        outlook, pool.results, pool.players, local_time_text(std::time(nullptr), "%Y-%m-%d %H:%M"),
        pool.regions, title_option->count() ? title_text : cp437_to_utf8(pool.title));
    if (output.empty()) {
      std::cout << page << std::flush;
    } else {
      // A hidden name of this run's own beside the page, so that no file of the user's is
      // taken for a leftover and replaced.
      std::string temp = "." + std::filesystem::path(output).filename().string() + "." +
                         std::to_string(getpid()) + ".tmp";
      if (SaveStatus saved = write_file_atomically(pool_path(output), page, temp); !saved)
        return command_failure("standings", "cannot write " + output + ": " + saved.message);
    }
  } else if (csv) {
    std::cout << standings_csv(outlook) << std::flush;
  } else if (json) {
    write_standings_json(std::cout, outlook, pool.regions);
    std::cout << std::flush;
  } else {
    std::cout << standings_text(outlook, pool.regions) << std::flush;
  }
  return std::cout ? 0 : command_failure("standings", "cannot write the standard output");
}

}  // namespace brackivo
