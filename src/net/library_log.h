#pragma once
// The HTTP library's own messages (a connection refused at a limit, a socket that failed) as
// lines of the server's log: one tidy line each, "brackivo serve: libmicrohttpd: ...", with
// anything shaped like a secret cut, and at most a few in a window of time, so that a flood
// of refused connections does not flood the log. The rest are counted, and one line says how
// many were left out once their window is over. Safe to call from the library's threads.

#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brackivo {

// The message on one line: controls and runs of blanks made one space, outer blanks gone,
// bytes outside printable ASCII as \xHH, runs of 16 or more hexadecimal digits (a link's
// secret, a join code) cut to "...", at most 200 characters.
std::string tidy_library_message(std::string_view message);

class LibraryLog {
 public:
  explicit LibraryLog(int lines_per_window = 5, int window_seconds = 10);
  // The lines to write for a message given at `now`: the message's tidy line unless the same
  // message was written in this window or the window's share of lines is spent, preceded by
  // the count of those left out in the window before.
  std::vector<std::string> take(std::string_view message, std::time_t now);
  // The count of those left out, once their window is over (nothing before, or when none was).
  std::vector<std::string> flush(std::time_t now);
  // The count of those left out so far, the window over or not: when the server stops.
  std::vector<std::string> finish();

 private:
  std::vector<std::string> close_window(std::time_t now, bool over);

  const int lines_per_window_;
  const int window_seconds_;
  std::mutex mutex_;
  std::time_t window_start_ = 0;
  int written_ = 0;
  long left_out_ = 0;
  std::set<std::string> seen_;
};

}  // namespace brackivo
