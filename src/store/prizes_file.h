#pragma once
// The places the pool pays, on file.

#include "model/prizes.h"
#include "platform/save_status.h"
#include "store/data_files.h"

namespace brackivo {

// PRIZES.DAT keeps them: one line a paid place in order, "PLACE<TAB>SHARE" (place 1 first),
// then, when there is an entry fee, a line "fee<TAB>AMOUNT". A pool without the file pays no
// places, and its standings show none of it.
inline constexpr const char* kPrizesFile = "PRIZES.DAT";
inline constexpr const char* kPrizesTempFile = "PRIZES.TMP";
// The prizes on file, checked as ShapeCheck checks a prizes file. No file: none. `problem`
// says what is wrong with a file that is there, and then nothing is taken from it.
CheckedRead read_prizes(Prizes& prizes, const std::string& path = kPrizesFile);
// Writes them through the pool's writer; no paid place removes the file (its last version
// kept in history/). Refused when the file was replaced since `read_as`.
SaveStatus save_prizes(const Prizes& prizes, std::optional<FileIdentity> read_as = std::nullopt);

}  // namespace brackivo
