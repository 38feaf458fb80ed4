#include "app/pool_files.h"

#include "core/pick_import.h"
#include "platform/dos_files.h"

namespace brackivo {

std::string field_problem(const Pool& pool) {
  if (!file_exists(kResultsFile))
    return std::string("no ") + kResultsFile + " in this folder: enter the starting field first";
  return field_gap(pool.results);
}

}  // namespace brackivo
