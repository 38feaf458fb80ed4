#pragma once
// Every file the pool keeps in its folder, in one table: what it is, who reads it, how a
// reading checks it and how an earlier state of it comes back. Whatever needs the list of the
// pool's files takes it from here: the saves (which temporary name, which shape a linked
// target must have), history and restore (which files keep versions, which shape a version
// must have), the checked readers, and the page of `standings -o`, which never takes the
// place of any of them.

#include <span>
#include <string>
#include <string_view>

namespace brackivo {

// The shape a data file's reading checks (ShapeCheck in store/data_files.h).
enum class DataKind {
  kResults,
  kPlayers,
  kScores,
  kOwnTeams,
  kRegionNames,
  kRatings,
  kTiebreak,
  kPrizes
};

enum class PoolFileRole {
  kData,       // a data file: saved through its temporary name, versions kept in history/
  kTemporary,  // a data file's save in progress
  kJournal,    // what a change of several data files at once puts back after a crash
  kLock,       // who has the pool open
  kSettings,   // read, never written
  kScreens,    // the screen library, read, never written
  kPrinted,    // the printed sheets, appended to
  kHistory,    // the folder of the versions
  kServer,     // kept by brackivo serve: its keys, its deadline, the entries that wait
};

inline constexpr const char* kScreenLibraryFile = "NCAA.QSL";

struct PoolFile {
  const char* name;
  PoolFileRole role;
  // Data files: the shape of the file; temporary names: the shape of their data file.
  DataKind kind;
  // Data files: the name a save goes through; temporary names: their data file.
  const char* partner;
  const char* read_by;
  const char* checked;
  const char* restored;
};

// Every row, the data files first.
std::span<const PoolFile> pool_file_table();
// The row of that name (exactly as the table spells it), or nullptr.
const PoolFile* find_pool_file(std::string_view name);
// The row of a data file of that name, or nullptr.
const PoolFile* find_data_file(std::string_view name);

}  // namespace brackivo
