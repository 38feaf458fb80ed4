#pragma once
// The files `brackivo serve` keeps in the pool folder beside the data files; the screens never
// read them.

namespace brackivo {

inline constexpr const char* kJoinCodeFile = "JOINCODE.KEY";  // the pool's join code
inline constexpr const char* kJoinCodeTempFile = "JOINCODE.TMP";
inline constexpr const char* kPlayerKeysFile = "PLAYERS.KEY";  // the private links' hashes
inline constexpr const char* kPlayerKeysTempFile = "PLAYERS.TMP";
inline constexpr const char* kKeysLockFile = "KEYS.LCK";      // held while they change
inline constexpr const char* kDeadlineFile = "DEADLINE.DAT";  // when entries close
inline constexpr const char* kDeadlineTempFile = "DEADLINE.TMP";
inline constexpr const char* kInboxFolder = "inbox";  // entries that wait

}  // namespace brackivo
