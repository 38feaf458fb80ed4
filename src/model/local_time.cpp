#include "model/local_time.h"

namespace brackivo {

std::string local_time_text(std::time_t when, const char* format) {
  std::tm tm{};
  ::localtime_r(&when, &tm);
  char text[64];
  return std::strftime(text, sizeof text, format, &tm) ? text : "";
}

}  // namespace brackivo
