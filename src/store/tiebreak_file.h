#pragma once
// The tie-breaker on file.

#include "model/tiebreak.h"
#include "platform/save_status.h"
#include "store/data_files.h"

namespace brackivo {

// TIEBREAK.DAT keeps it: one line a guess, "NAME<TAB>POINTS", and once the final is over a
// line "*<TAB>POINTS" with its total. A pool without the file has no tie-breaker.
inline constexpr const char* kTiebreakFile = "TIEBREAK.DAT";
inline constexpr const char* kTiebreakTempFile = "TIEBREAK.TMP";
// The tie-breaker on file, checked as ShapeCheck checks a tie-breaker file. No file: none.
// `problem` says what is wrong with a file that is there, and then nothing is taken from it.
CheckedRead read_tiebreak(Tiebreak& tiebreak, const std::string& path = kTiebreakFile);
// Writes it through the pool's writer; refused when the file was replaced since `read_as`.
SaveStatus save_tiebreak(const Tiebreak& tiebreak,
                         std::optional<FileIdentity> read_as = std::nullopt);

}  // namespace brackivo
