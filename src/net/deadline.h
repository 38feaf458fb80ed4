#pragma once
// When entries close: "YYYY-MM-DD HH:MM" in local time, given to `serve --close` and kept as
// the pool's setting in DEADLINE.DAT (one line) for the next start.

#include <ctime>
#include <optional>
#include <string>

#include "platform/save_status.h"
#include "store/server_files.h"

namespace brackivo {

// The time the text names; nullopt when it is not "YYYY-MM-DD HH:MM" or no such local time.
std::optional<std::time_t> parse_deadline(const std::string& text);
// The deadline on file ("" when none).
std::string read_deadline();
SaveStatus write_deadline(const std::string& text);

}  // namespace brackivo
