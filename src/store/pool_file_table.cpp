#include "store/pool_file_table.h"

#include "platform/job_printer.h"
#include "store/data_files.h"
#include "store/field_journal.h"
#include "store/history.h"
#include "store/own_teams.h"
#include "store/pool_lock.h"
#include "store/prizes_file.h"
#include "store/ratings_file.h"
#include "store/region_names_file.h"
#include "store/server_files.h"
#include "store/tiebreak_file.h"

namespace brackivo {

namespace {

constexpr const char* kCommandsCheck =
    "the commands: the whole file against its shape, refused with the file and the line";
constexpr const char* kRestoreVersion =
    "brackivo restore of a version in history/ that reads as this kind of file";
constexpr const char* kTemporaryRestored =
    "nothing: a leftover is taken away by the next save of its file";

constexpr PoolFile kTable[] = {
    {kResultsFile, PoolFileRole::kData, DataKind::kResults, kResultsTempFile,
     "the full-screen program at start-up; every command through load_pool",
     "144 lines (the screens take a short file as it stands)", kRestoreVersion},
    {kPlayersFile, PoolFileRole::kData, DataKind::kPlayers, kPlayersTempFile,
     "the player lists, the pick screens, the scoring; every command through load_pool",
     "whole records of 145 lines (the screens read leniently, rewrite only whole records)",
     kRestoreVersion},
    {kScoresFile, PoolFileRole::kData, DataKind::kScores, kScoresTempFile, "the pool-score sheet",
     "one score line each (a restore checks it)", kRestoreVersion},
    {kOwnTeamsFile, PoolFileRole::kData, DataKind::kOwnTeams, kOwnTeamsTempFile,
     "the team picker, brackivo teams, the field import, every command through load_pool",
     "one name a line (a letter first, at most 10 characters, no control character), at most "
     "300; the screens refuse to start on a bad one",
     kRestoreVersion},
    {kRegionNamesFile, PoolFileRole::kData, DataKind::kRegionNames, kRegionNamesTempFile,
     "the screens' region labels, template, import, standings, every command through load_pool",
     "at most 4 lines, each a region's name of letters and digits or blank; the screens refuse "
     "to start on a bad one",
     kRestoreVersion},
    {kRatingsFile, PoolFileRole::kData, DataKind::kRatings, kRatingsTempFile,
     "brackivo standings (the chances), brackivo odds",
     "one line a team, a name, a comma and a rating of -100 to 100 points, at most 300; "
     "standings and odds refuse a bad one",
     kRestoreVersion},
    {kTiebreakFile, PoolFileRole::kData, DataKind::kTiebreak, kTiebreakTempFile,
     "brackivo tiebreak, won --score, standings (the order of players equal on points)",
     "one guess a line (a name, a tab, 0 to 999 points), a line * and the final's total",
     kRestoreVersion},
    {kPrizesFile, PoolFileRole::kData, DataKind::kPrizes, kPrizesTempFile,
     "brackivo prizes, standings (the paid places, the chances of the money, the payouts)",
     "places 1 to 5 in order (a place, a tab, a positive share), at most one line fee and the "
     "entry fee; prizes and standings refuse a bad one",
     kRestoreVersion},
    {kResultsTempFile, PoolFileRole::kTemporary, DataKind::kResults, kResultsFile, "no reader",
     "never read", kTemporaryRestored},
    {kPlayersTempFile, PoolFileRole::kTemporary, DataKind::kPlayers, kPlayersFile, "no reader",
     "never read", kTemporaryRestored},
    {kScoresTempFile, PoolFileRole::kTemporary, DataKind::kScores, kScoresFile, "no reader",
     "never read", kTemporaryRestored},
    {kOwnTeamsTempFile, PoolFileRole::kTemporary, DataKind::kOwnTeams, kOwnTeamsFile, "no reader",
     "never read", kTemporaryRestored},
    {kRegionNamesTempFile, PoolFileRole::kTemporary, DataKind::kRegionNames, kRegionNamesFile,
     "no reader", "never read", kTemporaryRestored},
    {kRatingsTempFile, PoolFileRole::kTemporary, DataKind::kRatings, kRatingsFile, "no reader",
     "never read", kTemporaryRestored},
    {kTiebreakTempFile, PoolFileRole::kTemporary, DataKind::kTiebreak, kTiebreakFile, "no reader",
     "never read", kTemporaryRestored},
    {kPrizesTempFile, PoolFileRole::kTemporary, DataKind::kPrizes, kPrizesFile, "no reader",
     "never read", kTemporaryRestored},
    {kFieldJournalFile, PoolFileRole::kJournal, DataKind::kResults, kFieldJournalTempFile,
     "every reader of the results, the own teams and the region names while it is there",
     "a header, each file's name and size and bytes, an end line; only a whole one counts",
     "the next writer puts its files back and removes it"},
    {kFieldJournalTempFile, PoolFileRole::kTemporary, DataKind::kResults, kFieldJournalFile,
     "no reader", "never read", kTemporaryRestored},
    {kLockFile, PoolFileRole::kLock, DataKind::kResults, "",
     "a second copy, to say who holds "
     "the pool",
     "a plain file, never a link or a folder", "nothing: it holds no data"},
    {kConfigFile, PoolFileRole::kSettings, DataKind::kResults, "",
     "the printed sheets' line ends, at start-up and by every command",
     "its first line for the printer, a line TITLE=NAME for the pool's name on the page; an "
     "unreadable file is an error",
     "by hand"},
    {kScreenLibraryFile, PoolFileRole::kScreens, DataKind::kResults, "", "the full-screen program",
     "its own format: a library without a main menu stops the program", "the installed copy"},
    {kDefaultPrinterFile, PoolFileRole::kPrinted, DataKind::kResults, "",
     "no reader: the sheets for the printer", "never read", "nothing: only appended to"},
    {kHistoryFolder, PoolFileRole::kHistory, DataKind::kResults, "", "brackivo history and restore",
     "a version is a plain file named FILE.STAMP",
     "nothing: the versions are what restores the others"},
    {kJoinCodeFile, PoolFileRole::kServer, DataKind::kResults, kJoinCodeTempFile, "brackivo serve",
     "one line of 32 hexadecimal digits; any other makes a new code",
     "nothing: serve --new-code makes a new one"},
    {kJoinCodeTempFile, PoolFileRole::kServer, DataKind::kResults, kJoinCodeFile, "no reader",
     "never read", kTemporaryRestored},
    {kPlayerKeysFile, PoolFileRole::kServer, DataKind::kResults, kPlayerKeysTempFile,
     "brackivo serve and invite", "pairs of lines: a name, the hash of its link",
     "nothing: brackivo invite gives a player a new link"},
    {kPlayerKeysTempFile, PoolFileRole::kServer, DataKind::kResults, kPlayerKeysFile, "no reader",
     "never read", kTemporaryRestored},
    {kKeysLockFile, PoolFileRole::kServer, DataKind::kResults, "",
     "brackivo serve and invite, while they change the keys", "a plain file",
     "nothing: it holds no data"},
    {kDeadlineFile, PoolFileRole::kServer, DataKind::kResults, kDeadlineTempFile, "brackivo serve",
     "one line, YYYY-MM-DD HH:MM; serve refuses to start on another", "by serve --close"},
    {kDeadlineTempFile, PoolFileRole::kServer, DataKind::kResults, kDeadlineFile, "no reader",
     "never read", kTemporaryRestored},
    {kInboxFolder, PoolFileRole::kServer, DataKind::kResults, "", "brackivo serve",
     "each entry a one-row form that the import's check reads",
     "nothing: an entry is saved as soon as the pool is free, then removed"},
};

}  // namespace

std::span<const PoolFile> pool_file_table() {
  return kTable;
}

const PoolFile* find_pool_file(std::string_view name) {
  for (const PoolFile& f : kTable)
    if (name == f.name) return &f;
  return nullptr;
}

const PoolFile* find_data_file(std::string_view name) {
  const PoolFile* f = find_pool_file(name);
  return f && f->role == PoolFileRole::kData ? f : nullptr;
}

}  // namespace brackivo
