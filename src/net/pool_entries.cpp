#include "net/pool_entries.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/pool_files.h"
#include "net/pool_keys.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/file_layer.h"
#include "platform/input_file.h"
#include "platform/text_helpers.h"
#include "sheets/csv.h"
#include "sheets/pick_import.h"
#include "store/data_files.h"
#include "store/field_journal.h"
#include "store/pool.h"
#include "store/pool_lock.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

namespace fs = std::filesystem;

// An inbox entry is one row of the form: far below this.
constexpr size_t kInboxEntryLimit = 64 * 1024;

struct PoolNow {
  Pool pool;
  std::string problem;
  std::vector<std::string> names;  // on file, trimmed, in file order
  std::optional<FileIdentity> players_read;
};

PoolNow read_pool_now() {
  PoolNow now;
  const PoolReading reading = load_pool(now.pool, false);
  now.problem = field_problem(now.pool, reading);
  if (!now.problem.empty()) return now;
  const CheckedRead players = scan_players_checked([&](PlayerRecord& record) {
    now.names.push_back(trim_blanks(record.name));
    return true;
  });
  now.problem = players.problem;
  now.players_read = players.identity;
  return now;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string problems_text(const ImportPlan& plan) {
  std::string text;
  for (const ImportProblem& problem : plan.problems) {
    if (!text.empty()) text += "\n";
    text += problem.column == "Name" ? problem.message : problem.column + ": " + problem.message;
  }
  return text;
}

ImportPlan plan_entry(const PoolNow& now, const std::string& csv, bool replace,
                      const std::vector<std::string>& names) {
  return plan_import_on_names(csv, now.pool.results, now.pool.regions, names, replace);
}

struct InboxEntry {
  std::string path;
  // The entry's guess file beside its form.
  std::string guess_path() const { return path.substr(0, path.size() - 4) + ".tb"; }
};

// A guess to set (points) or take away (nullopt), for a player (code page 437, trimmed).
struct GuessChange {
  std::string name;
  std::optional<int> points;
};

// The tie-breaker with the guesses changed, when that changes the file.
struct GuessPlan {
  std::string problem;                  // why the tie-breaker cannot be read
  std::optional<Tiebreak> tiebreak;     // the file as it is to be, when it changes
  std::optional<FileIdentity> read_as;  // the file it replaces
};

GuessPlan plan_guesses(const std::vector<GuessChange>& changes) {
  GuessPlan plan;
  if (changes.empty() || !pool_uses_tiebreak()) return plan;
  Tiebreak tiebreak;
  const CheckedRead read = read_tiebreak(tiebreak);
  if (!read.problem.empty()) {
    plan.problem = read.problem;
    return plan;
  }
  const std::vector<std::string> was = tiebreak_lines(tiebreak);
  for (const GuessChange& change : changes)
    if (change.points)
      tiebreak.set_guess(change.name, *change.points);
    else
      tiebreak.remove_guess(change.name);
  if (tiebreak_lines(tiebreak) == was) return plan;
  plan.tiebreak = std::move(tiebreak);
  if (read.result == ReadResult::kRead) plan.read_as = read.identity;
  return plan;
}

// The brackets saved and, when the guesses change, the tie-breaker with them: both files
// change together (a kill at any moment leaves the pool reading as it was or with both), or
// neither does. "" or why not, with what the pool holds.
std::string save_brackets(const std::vector<PlayerBracket>& brackets,
                          const std::optional<FileIdentity>& players_read,
                          const GuessPlan& guesses) {
  auto players = [&] { return save_player_brackets(brackets, players_read); };
  if (!guesses.tiebreak) {
    const SaveStatus status = players();
    return status ? "" : status.full_message();
  }
  const JointOutcome outcome = save_jointly(
      {{kPlayersFile, players},
       {kTiebreakFile, [&] { return save_tiebreak(*guesses.tiebreak, guesses.read_as); }}});
  return outcome ? "" : outcome.failure;
}

// The pool's lock, and with it a change of several files that a crash left unfinished put
// back, before anything is read to be rewritten. `undone` gets why that failed (the lock is
// then let go).
std::optional<PoolLock> take_pool(LockRefusal* refusal, std::string& undone) {
  std::optional<PoolLock> lock = PoolLock::try_take(refusal);
  if (!lock) return lock;
  if (SaveStatus status = undo_joint_change(); !status) {
    undone = status.full_message();
    lock.reset();
  }
  return lock;
}

// The entries waiting: NNNNNNNNNNNNNNNNNNNN.csv (20 digits), in the order they were taken.
std::vector<InboxEntry> inbox_entries() {
  std::vector<InboxEntry> entries;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(pool_path(kInboxFolder), error)) {
    const std::string file = item.path().filename().string();
    if (file.size() != 24 || file.substr(20) != ".csv" ||
        file.find_first_not_of("0123456789") != 20)
      continue;
    entries.push_back({item.path().string()});
  }
  std::sort(entries.begin(), entries.end(),
            [](const InboxEntry& a, const InboxEntry& b) { return a.path < b.path; });
  return entries;
}

// Names in the inbox sort in the order they were taken, also across restarts.
std::string next_inbox_name() {
  static unsigned long long last = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long stamp =
      (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec;
  if (stamp <= last) stamp = last + 1;
  last = stamp;
  char name[64];
  std::snprintf(name, sizeof name, "%s/%020llu.csv", kInboxFolder, stamp);
  return name;
}

EntryResult queue_entry(const std::string& csv, const std::optional<std::string>& guess) {
  std::error_code error;
  fs::create_directory(pool_path(kInboxFolder), error);
  ::chmod(pool_path(kInboxFolder).c_str(), 0700);
  const InboxEntry entry{pool_path(next_inbox_name())};
  const std::string path = entry.path;
  const std::string temp = fs::path(path).filename().string() + ".tmp";
  SaveStatus status;
  if (guess)
    status = write_file_atomically(entry.guess_path(), *guess + "\n",
                                   fs::path(entry.guess_path()).filename().string() + ".tmp");
  if (status) status = write_file_atomically(path, csv, temp);
  if (!status)
    return {EntryOutcome::kFailed, "Not saved: " + status.full_message() + ". Please try again."};
  return {EntryOutcome::kQueued,
          "The pool is open at the administrator's desk: your entry is kept and goes in as "
          "soon as it is free."};
}

std::string read_small(const std::string& path) {
  InputFile input = read_input_file(path, kInboxEntryLimit, "64 KiB");
  return input.error.empty() ? input.bytes : std::string();
}

// The guess an inbox entry brings, as typed; nullopt when it brings none.
std::optional<std::string> read_guess_file(const InboxEntry& entry) {
  std::error_code error;
  if (!fs::exists(entry.guess_path(), error)) return std::nullopt;
  std::string text = read_small(entry.guess_path());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return trim_blanks(text);
}

// With the pool's lock held: every inbox entry saved in one rewrite, then removed.
bool drain_locked(PoolNow& now) {
  const std::vector<InboxEntry> entries = inbox_entries();
  if (entries.empty()) return true;
  if (!now.problem.empty()) return false;
  std::vector<PlayerBracket> brackets;
  std::vector<std::string> names = now.names;
  std::vector<std::string> done;
  std::vector<GuessChange> changes;
  for (const InboxEntry& entry : entries) {
    const std::string csv = read_small(entry.path);
    ImportPlan plan = plan_import_on_names(csv, now.pool.results, now.pool.regions, {}, false);
    if (plan.brackets.size() != 1 || !plan.problems.empty()) {
      // No longer an entry of this field (the field was changed under it): kept aside.
      std::error_code error;
      fs::rename(entry.path, entry.path + ".refused", error);
      if (fs::exists(entry.guess_path(), error))
        fs::rename(entry.guess_path(), entry.guess_path() + ".refused", error);
      continue;
    }
    PlayerBracket& bracket = plan.brackets[0];
    const std::string name = trim_blanks(bracket.player_name);
    done.push_back(entry.path);
    // A guess was checked before it was queued; one that is none now is left out.
    if (std::optional<std::string> guess = read_guess_file(entry))
      if (guess->empty() || guess_points(*guess)) changes.push_back({name, guess_points(*guess)});
    const bool known = contains(names, name);
    auto same = std::find_if(brackets.begin(), brackets.end(), [&](const PlayerBracket& b) {
      return trim_blanks(b.player_name) == name;
    });
    if (same != brackets.end())
      *same = bracket;
    else
      brackets.push_back(bracket);
    if (!known) names.push_back(name);
  }
  if (!brackets.empty()) {
    const GuessPlan guesses = plan_guesses(changes);
    if (!guesses.problem.empty()) return false;
    if (!save_brackets(brackets, now.players_read, guesses).empty()) return false;
    now = read_pool_now();
  }
  for (const std::string& path : done) {
    std::error_code error;
    fs::remove(path, error);
    fs::remove(InboxEntry{path}.guess_path(), error);
  }
  return true;
}

// Saves the one-row form and the guess: under the pool's lock when it is free, else into the
// inbox.
EntryResult store_entry(const std::string& name_utf8, const Picks& picks, GuessText guess) {
  LockRefusal refusal;
  std::string undone;
  std::optional<PoolLock> lock = take_pool(&refusal, undone);
  if (!undone.empty())
    return {EntryOutcome::kFailed,
            "Not saved: a change of several files was left unfinished and cannot be undone (" +
                undone + "). Please tell the administrator."};
  if (!lock && !refusal.held_elsewhere)
    return {EntryOutcome::kFailed, "Not saved: " + refusal.why + "."};
  PoolNow now = read_pool_now();
  if (!now.problem.empty())
    return {EntryOutcome::kFailed, "Not saved: the pool's files cannot be read (" + now.problem +
                                       "). Please tell the administrator."};
  const std::string csv = entry_form_csv(now.pool.results, now.pool.regions, name_utf8, picks);
  const Cp437Text name = utf8_to_cp437(name_utf8);
  const bool replace = contains(now.names, trim_blanks(name.bytes));
  ImportPlan plan = plan_entry(now, csv, replace, now.names);
  if (!plan.problems.empty()) return {EntryOutcome::kRefused, problems_text(plan)};
  if (plan.brackets.size() != 1)
    return {EntryOutcome::kRefused, "That name cannot be used; please choose another."};
  if (guess && !pool_uses_tiebreak()) guess.reset();
  std::vector<GuessChange> changes;
  if (guess) {
    *guess = trim_blanks(*guess);
    const std::optional<int> points = guess_points(*guess);
    if (!guess->empty() && !points)
      return {EntryOutcome::kRefused,
              "Tie-breaker: give the final's total points as a whole number from 0 to " +
                  std::to_string(kMaxTiebreakPoints) + "."};
    changes.push_back({trim_blanks(name.bytes), points});
  }
  if (!lock) return queue_entry(csv, guess);
  if (!drain_locked(now))
    return {EntryOutcome::kFailed, "Not saved: the entries waiting before yours cannot be saved."};
  const GuessPlan guesses = plan_guesses(changes);
  if (!guesses.problem.empty())
    return {EntryOutcome::kFailed, "Not saved: " + std::string(kTiebreakFile) + ": " +
                                       guesses.problem + ". Your picks are as they were before."};
  if (std::string why = save_brackets(plan.brackets, now.players_read, guesses); !why.empty())
    return {EntryOutcome::kFailed, "Not saved: " + why + ". Your picks are as they were before."};
  return {EntryOutcome::kSaved, "Saved."};
}

}  // namespace

std::vector<std::string> names_taken() {
  std::vector<std::string> names = read_player_names(1 << 20);
  auto add = [&](const std::string& name) {
    if (!name.empty() && !contains(names, name)) names.push_back(name);
  };
  for (const PlayerKey& key : read_player_keys())
    add(key.name);
  return names;
}

EntryResult join_pool(const std::string& name_utf8, std::string& name_cp437) {
  const Cp437Text name = utf8_to_cp437(name_utf8);
  name_cp437 = trim_blanks(name.bytes);
  const std::vector<std::string> taken = names_taken();
  if (name.error.empty() && !name_cp437.empty() && contains(taken, name_cp437))
    return {EntryOutcome::kRefused,
            "The name \"" + cp437_to_utf8(name_cp437) + "\" is taken; please choose another."};
  if (int(taken.size()) >= kMaxPlayers)
    return {EntryOutcome::kRefused,
            "Sorry, the pool is full: it holds " + std::to_string(kMaxPlayers) + " players."};
  // The name as the import checks a row's: a row of this name with one pick, so that it is
  // no blank row; what it says of the name is the verdict.
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (std::string why = field_problem(pool, reading); !why.empty())
    return {EntryOutcome::kFailed, "The pool's field cannot be read just now (" + why + ")."};
  Picks one(static_cast<size_t>(kGames));
  one[0] = teams_of(pool.results, one, 0)[0];
  const ImportPlan plan =
      plan_import_on_names(entry_form_csv(pool.results, pool.regions, name_utf8, one), pool.results,
                           pool.regions, taken, false);
  std::string problems;
  for (const ImportProblem& problem : plan.problems)
    if (problem.column == "Name") problems += (problems.empty() ? "" : "\n") + problem.message;
  if (!problems.empty()) return {EntryOutcome::kRefused, problems};
  if (plan.brackets.size() != 1)
    return {EntryOutcome::kRefused, "That name cannot be used; please choose another."};
  return {EntryOutcome::kSaved, ""};
}

bool pool_uses_tiebreak() {
  std::error_code error;
  return fs::exists(pool_path(kTiebreakFile), error);
}

EntryResult save_entry(const std::string& name_cp437, const Picks& picks, const GuessText& guess) {
  return store_entry(cp437_to_utf8(name_cp437), picks, guess);
}

std::optional<Picks> current_picks(const std::string& name_cp437, bool* waiting,
                                   std::string* guess) {
  if (waiting) *waiting = false;
  std::optional<std::string> guess_waiting;
  std::optional<Picks> found;
  Pool pool;
  const PoolReading reading = load_pool(pool, false);
  if (!field_problem(pool, reading).empty()) return std::nullopt;
  for (const InboxEntry& entry : inbox_entries()) {
    ImportPlan plan =
        plan_import_on_names(read_small(entry.path), pool.results, pool.regions, {}, false);
    if (plan.brackets.size() == 1 && trim_blanks(plan.brackets[0].player_name) == name_cp437) {
      found = picks_of(plan.brackets[0]);
      if (waiting) *waiting = true;
      if (std::optional<std::string> g = read_guess_file(entry)) guess_waiting = g;
    }
  }
  if (guess) {
    guess->clear();
    Tiebreak tiebreak;
    if (guess_waiting)
      *guess = *guess_waiting;
    else if (read_tiebreak(tiebreak).problem.empty())
      if (std::optional<int> points = tiebreak.guess_of(name_cp437))
        *guess = std::to_string(*points);
  }
  if (found) return found;
  PlayerBracket bracket;
  const CheckedRead players = scan_players_checked([&](PlayerRecord& record) {
    if (trim_blanks(record.name) != name_cp437) return true;
    found = picks_of(record.bracket);
    return false;
  });
  if (!players.problem.empty()) return std::nullopt;
  if (!found) found = Picks(size_t(kGames));
  return found;
}

bool drain_inbox() {
  if (inbox_entries().empty()) return true;
  std::string undone;
  std::optional<PoolLock> lock = take_pool(nullptr, undone);
  if (!lock) return false;
  PoolNow now = read_pool_now();
  return drain_locked(now);
}

bool inbox_waiting() {
  return !inbox_entries().empty();
}

}  // namespace brackivo
