#pragma once
// Times as the pool's messages and pages show them: the local time zone, ISO order.

#include <ctime>
#include <string>

namespace brackivo {

// "2026-03-19 21:05:00" by default; `format` is strftime's.
std::string local_time_text(std::time_t when, const char* format = "%Y-%m-%d %H:%M:%S");

}  // namespace brackivo
