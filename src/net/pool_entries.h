#pragma once
// The players' own entries, as the server takes them: a new player's name, checked as the
// spreadsheet import checks a row's name (a player is on file once they save picks), and a
// bracket, checked by the import's own check (sheets/pick_import.h) on a one-row form and
// saved through the players file's one writer, under the pool's lock. While another copy
// holds the pool, a bracket waits in the pool's inbox:
//   inbox/NNNNNNNNNNNNNNNNNNNN.csv   the entry's one-row form, in the order taken
// written through a temporary file, flushed and renamed, and saved to PIKRAPLY.DAT in that
// order, then removed, as soon as the pool is free. Re-saving one after a crash between the
// save and the removal changes nothing.
//
// A pool with a tie-breaker (TIEBREAK.DAT in the folder) takes each player's guess with the
// bracket. The guess is checked with the picks before anything is written; when it changes
// the tie-breaker, PIKRAPLY.DAT and TIEBREAK.DAT are saved together under the pool's journal
// (store/field_journal.h): a failure or a kill at any moment leaves the pool reading as the
// old pair or the new one, never the new guess beside the old picks, and "Saved." is said
// only once both are on disk. Every save here, under the lock, first puts back a change of
// several files that a crash left unfinished. In the inbox an entry's guess is a file of its
// own beside the form,
//   inbox/NNNNNNNNNNNNNNNNNNNN.tb    the points as typed ("" takes the guess away)
// written before the form, so that an entry in the inbox (its form) always has its guess.
//
// All of it works in the current folder and is for one thread at a time: the server holds
// one mutex around every call.

#include <optional>
#include <string>
#include <vector>

#include "net/entry_picks.h"
#include "store/server_files.h"

namespace brackivo {

enum class EntryOutcome {
  kSaved,    // on disk in PIKRAPLY.DAT
  kQueued,   // on disk in the inbox, saved as soon as the pool is free
  kRefused,  // the entry itself is wrong: the message says what
  kFailed,   // not saved (a full disk, a players file that cannot be read): the message says
};

struct EntryResult {
  EntryOutcome outcome = EntryOutcome::kFailed;
  std::string message;  // UTF-8, one line or a few
  bool stored() const {
    return outcome == EntryOutcome::kSaved || outcome == EntryOutcome::kQueued;
  }
};

// The names on file (PIKRAPLY.DAT, trimmed, code page 437) and the players with a key: every
// name taken, in that order, each once.
std::vector<std::string> names_taken();

// Whether a new player may take this name (UTF-8 as typed): kSaved when they may (the caller
// then gives them a key), refused when the name breaks the roster's rules, is taken, or the
// pool holds 100 players ("the pool is full"). `name_cp437` is the name as it is kept.
EntryResult join_pool(const std::string& name_utf8, std::string& name_cp437);

// Whether the pool asks for the tie-breaker's guess: TIEBREAK.DAT is in the folder (made by
// `brackivo tiebreak NAME POINTS`).
bool pool_uses_tiebreak();

// The tie-breaker's guess an entry brings, as typed: points (0..999), or "" to take the
// player's guess away; nullopt leaves the tie-breaker as it is. Taken only where the pool
// uses a tie-breaker.
using GuessText = std::optional<std::string>;

// The player's bracket (name in code page 437, trimmed), replacing what is on file, and the
// guess with it.
EntryResult save_entry(const std::string& name_cp437, const Picks& picks,
                       const GuessText& guess = std::nullopt);

// The player's picks as the pool has them: the latest waiting in the inbox, else the
// record on file, else none. nullopt when the players file cannot be read. `guess` gets the
// player's guess the same way ("" for none).
std::optional<Picks> current_picks(const std::string& name_cp437, bool* waiting = nullptr,
                                   std::string* guess = nullptr);

// Saves what waits in the inbox when the pool is free; false while it is held elsewhere or
// a save failed (the entries stay for the next try).
bool drain_inbox();
// True while entries wait.
bool inbox_waiting();

}  // namespace brackivo
