// One record in memory at a time: the bytes go through a small buffer and straight into the
// caller's name and bracket.
#include "core/player_stream.h"

#include <unistd.h>

#include <cerrno>

#include "core/data_files.h"
#include "platform/dos_files.h"
#include "ui/text_helpers.h"

namespace brackivo {

namespace {

// A line longer than this keeps its first characters only, so that a damaged file cannot
// make one value take unbounded memory; no value the program writes comes near it.
constexpr size_t kLongestValue = 64 * 1024;

// Hands each line of the file, less its outer blanks, to the record it belongs to. A line
// ends at CR LF, a bare LF or a bare CR; a last line without an ending counts too.
class RecordFiller {
 public:
  RecordFiller(std::string& name, PlayerBracket& bracket, const std::function<bool(int)>& each)
      : name_(name), bracket_(bracket), each_(each) {}

  // False once the caller has asked to stop.
  bool take(const char* bytes, size_t n) {
    for (size_t i = 0; i < n && !stopped_; ++i) {
      char c = bytes[i];
      if (c == '\n' && after_cr_) {
        after_cr_ = false;
        continue;
      }
      after_cr_ = c == '\r';
      if (c == '\r' || c == '\n')
        end_line();
      else {
        open_line_ = true;
        if (line_.size() < kLongestValue) line_.push_back(c);
      }
    }
    return !stopped_;
  }

  void finish() {
    if (stopped_) return;
    if (open_line_) end_line();
    // A record cut short still counts, with "" for the values it lacks.
    if (!stopped_ && value_ > 0) end_record();
  }
  bool any_record() const { return position_ > 0; }

 private:
  void end_line() {
    open_line_ = false;
    std::string value = trim_blanks(line_);
    line_.clear();
    if (value_ == 0) {
      name_ = std::move(value);
      bracket_.clear();
    } else {
      // The 144 values in file order: region, then slot, then column.
      int place = value_ - 1;
      bracket_.at(1 + place / 36, 1 + place % 36 / 2, 1 + place % 2) = std::move(value);
    }
    if (++value_ == 1 + kBracketValues) end_record();
  }
  void end_record() {
    value_ = 0;
    if (!each_(++position_)) stopped_ = true;
  }

  std::string& name_;
  PlayerBracket& bracket_;
  const std::function<bool(int)>& each_;
  std::string line_;
  int value_ = 0;  // the next line's place in its record: 0 the name, 1..144 the values
  int position_ = 0;
  bool open_line_ = false;
  bool after_cr_ = false;
  bool stopped_ = false;
};

// One read(), retried when a signal cut it short.
ssize_t read_some(int fd, char* buffer, size_t size) {
  ssize_t n;
  while ((n = ::read(fd, buffer, size)) < 0 && errno == EINTR) {
  }
  return n;
}

}  // namespace

PlayersRead read_players_in_turn(std::string& name, PlayerBracket& bracket,
                                 const std::function<bool(int position)>& each) {
  if (!file_exists(kPlayersFile)) return PlayersRead::kNoFile;
  int fd = open_file(kPlayersFile);
  if (fd < 0) return PlayersRead::kUnreadable;
  RecordFiller filler(name, bracket, each);
  char buffer[16384];
  ssize_t n;
  while ((n = read_some(fd, buffer, sizeof buffer)) > 0 && filler.take(buffer, size_t(n))) {
  }
  close_file(fd);
  if (n < 0) return PlayersRead::kUnreadable;
  filler.finish();
  return filler.any_record() ? PlayersRead::kRead : PlayersRead::kNoFile;
}

bool read_player_at(int position, std::string& name, PlayerBracket& bracket) {
  if (position < 1) return false;
  std::string found_name;
  PlayerBracket found;
  bool there = false;
  read_players_in_turn(found_name, found, [&](int at) {
    there = at == position;
    return !there;
  });
  if (!there) return false;
  name = std::move(found_name);
  bracket = std::move(found);
  return true;
}

}  // namespace brackivo
