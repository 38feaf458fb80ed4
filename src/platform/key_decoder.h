#pragma once
// Turns the bytes a terminal sends into keystrokes and mouse events. Pure and incremental:
// bytes may arrive in any split, and a lone Esc is told from the start of a sequence only by
// time, which the caller measures (flush_timeout after a short silence).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace brackivo {

struct InputEvent {
  // The terminal's answers: kModeReport to a query of a private mode (mode and its state
  // in col and row: 0 not known, 1 set, 2 reset, 3 always set, 4 always reset), kStatusReport
  // to a status query (the terminal has taken everything sent before it).
  enum class Kind { kKey, kMousePress, kMouseRelease, kMouseMove, kModeReport, kStatusReport };
  Kind kind = Kind::kKey;
  KeyStroke key;   // kKey
  int button = 0;  // presses and releases: 0 left, 1 right, 2 middle (as the mouse driver)
  int col = 0;     // 0-based cell of a mouse event
  int row = 0;

  static InputEvent keystroke(uint8_t ch, uint8_t scan) { return {Kind::kKey, {ch, scan}}; }
  bool operator==(const InputEvent& o) const {
    if (kind != o.kind) return false;
    if (kind == Kind::kKey) return key.ch == o.key.ch && key.scan == o.key.scan;
    if (kind == Kind::kMouseMove || kind == Kind::kModeReport) return col == o.col && row == o.row;
    if (kind == Kind::kStatusReport) return true;
    return button == o.button && col == o.col && row == o.row;
  }
};

class KeyDecoder {
 public:
  // Appends the events that the bytes complete.
  void feed(std::string_view bytes, std::vector<InputEvent>& out);
  std::vector<InputEvent> feed(std::string_view bytes) {
    std::vector<InputEvent> out;
    feed(bytes, out);
    return out;
  }
  // True while the bytes so far could be a lone Esc or the start of a longer sequence.
  bool pending_escape() const { return state_ != State::kGround; }
  // No more bytes came in time: a pending Esc is a lone Esc (ESC O a lone Alt+O); any other
  // unfinished sequence or character is dropped.
  void flush_timeout(std::vector<InputEvent>& out);

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFkey, kString, kStringEscape, kUtf8 };
  void byte(uint8_t b, std::vector<InputEvent>& out);
  void ground(uint8_t b, std::vector<InputEvent>& out);
  void finish_csi(uint8_t final_byte, std::vector<InputEvent>& out);
  void finish_ss3(uint8_t final_byte, std::vector<InputEvent>& out);
  void reset() {
    state_ = State::kGround;
    params_.clear();
    overlong_ = false;
  }

  State state_ = State::kGround;
  std::string params_;  // parameter and intermediate bytes of a CSI or SS3 sequence
  bool overlong_ = false;
  char32_t code_point_ = 0;
  int utf8_needed_ = 0;
  char32_t utf8_min_ = 0;
};

}  // namespace brackivo
