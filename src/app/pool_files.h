#pragma once
// What the command front ends need of the pool folder.

#include <string>

#include "store/pool.h"

namespace brackivo {

// Empty when PIKRATMS.DAT was read (load_pool) with all 64 teams of the field, else why not.
std::string field_problem(const Pool& pool, const PoolReading& reading);

// A relative path is taken in the pool folder, as the command writes it.
// Empty when a command may write `path`; else which of the pool's own files it is (any file
// of the table of the pool's files, store/pool_file_table.h, or anything in history/), found by
// what the path leads to (links followed, any spelling of the folder) and by the file it names when
// there is one, so that a second name of a pool file counts.
std::string pool_file_at(const std::string& path);

// Empty when `path` names nothing yet or a plain file (through links); else what it is ("a
// device", "a pipe (FIFO)", "a folder", ...), which a command's output never replaces.
std::string not_a_plain_file(const std::string& path);

}  // namespace brackivo
