#include "app/pool_files.h"

#include "core/data_files.h"
#include "core/pick_import.h"
#include "platform/dos_files.h"

namespace brackivo {

std::string load_complete_field(BracketSlots& field) {
  if (!file_exists(kResultsFile))
    return std::string("no ") + kResultsFile + " in this folder: enter the starting field first";
  load_results(field);
  return field_gap(field);
}

}  // namespace brackivo
