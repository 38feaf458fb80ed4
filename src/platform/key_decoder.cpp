#include "platform/key_decoder.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace brackivo {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr size_t kMaxParams = 32;  // longer sequences are consumed and dropped

// PC scan codes of keys without a character.
constexpr uint8_t kScanUp = keys::scan_code(keys::kUp), kScanDown = keys::scan_code(keys::kDown);
constexpr uint8_t kScanLeft = keys::scan_code(keys::kLeft);
constexpr uint8_t kScanRight = keys::scan_code(keys::kRight);
constexpr uint8_t kScanHome = keys::scan_code(keys::kHome), kScanEnd = keys::scan_code(keys::kEnd);
constexpr uint8_t kScanPgUp = keys::scan_code(keys::kPgUp);
constexpr uint8_t kScanPgDn = keys::scan_code(keys::kPgDn);
constexpr uint8_t kScanIns = keys::scan_code(keys::kIns), kScanDel = keys::scan_code(keys::kDel);
constexpr uint8_t kScanF1 = keys::scan_code(keys::kF1), kScanF6 = keys::scan_code(keys::kF6);
constexpr uint8_t kScanF11 = keys::scan_code(keys::kF11), kScanF12 = keys::scan_code(keys::kF12);
constexpr uint8_t kScanShiftTab = keys::scan_code(keys::kShiftTab);
// The scan codes that come with the characters of Esc, Backspace, Tab and Enter.
constexpr uint8_t kScanEsc = 1, kScanBackspace = 14, kScanTab = 15, kScanEnter = 28;

InputEvent scan_key(uint8_t scan) {
  return InputEvent::keystroke(0, scan);
}
InputEvent alt_key_event(char c) {
  return scan_key(keys::scan_code(keys::alt_key(c)));
}

bool is_letter(uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// The numbers of a parameter string "1;5" (sub-parameters after ':' are ignored); -1 where
// a number is missing.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;
  bool sub = false;
  for (char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 100000) value = 100000;
    }
  }
  out.push_back(value);
  return out;
}

// Keys of the form CSI n ~ (also rxvt's CSI n ^ and CSI n $ with Ctrl or Shift held).
int tilde_key_scan(int n) {
  switch (n) {
    case 1:
    case 7:
      return kScanHome;
    case 2:
      return kScanIns;
    case 3:
      return kScanDel;
    case 4:
    case 8:
      return kScanEnd;
    case 5:
      return kScanPgUp;
    case 6:
      return kScanPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kScanF1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kScanF6 + (n - 17);
    case 23:
      return kScanF11;
    case 24:
      return kScanF12;
    default:
      return 0;
  }
}

// Final bytes shared by CSI and SS3: arrows (rxvt's lower-case forms too), Home, End, F1-F4.
int letter_key_scan(uint8_t f) {
  switch (f) {
    case 'A':
    case 'a':
      return kScanUp;
    case 'B':
    case 'b':
      return kScanDown;
    case 'C':
    case 'c':
      return kScanRight;
    case 'D':
    case 'd':
      return kScanLeft;
    case 'H':
      return kScanHome;
    case 'F':
      return kScanEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kScanF1 + (f - 'P');
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
  for (char c : bytes)
    byte(uint8_t(c), out);
}

void KeyDecoder::flush_timeout(std::vector<InputEvent>& out) {
  if (state_ == State::kEscape) out.push_back(InputEvent::keystroke(keys::kEsc, kScanEsc));
  if (state_ == State::kSs3 && params_.empty()) out.push_back(alt_key_event('o'));
  reset();
}

void KeyDecoder::ground(uint8_t b, std::vector<InputEvent>& out) {
  reset();
  if (b == kEscByte) {
    state_ = State::kEscape;
  } else if (b == '\r' || b == '\n') {
    out.push_back(InputEvent::keystroke(keys::kEnter, kScanEnter));
  } else if (b == 0x7F || b == 0x08) {
    out.push_back(InputEvent::keystroke(keys::kBackspace, kScanBackspace));
  } else if (b == '\t') {
    out.push_back(InputEvent::keystroke(keys::kTab, kScanTab));
  } else if (b == 0) {
    // Ctrl+Space: no keystroke a program here expects.
  } else if (b < 0x80) {
    out.push_back(InputEvent::keystroke(b, 0));
  } else if (b >= 0xC2 && b <= 0xDF) {
    state_ = State::kUtf8;
    code_point_ = b & 0x1F;
    utf8_needed_ = 1;
    utf8_min_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    state_ = State::kUtf8;
    code_point_ = b & 0x0F;
    utf8_needed_ = 2;
    utf8_min_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    state_ = State::kUtf8;
    code_point_ = b & 0x07;
    utf8_needed_ = 3;
    utf8_min_ = 0x10000;
  }
  // Any other byte (a stray continuation, C0/C1, F5-FF) is not text: dropped.
}

void KeyDecoder::byte(uint8_t b, std::vector<InputEvent>& out) {
  switch (state_) {
    case State::kGround:
      ground(b, out);
      return;

    case State::kUtf8:
      if ((b & 0xC0) != 0x80) {
        ground(b, out);  // the character was cut short: it is dropped
        return;
      }
      code_point_ = (code_point_ << 6) | (b & 0x3F);
      if (--utf8_needed_ > 0) return;
      reset();
      if (code_point_ >= utf8_min_ && code_point_ <= 0x10FFFF &&
          !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF)) {
        // Glyphs at the control positions would arrive as control keys: not typed text.
        std::optional<uint8_t> ch = unicode_to_cp437(code_point_);
        if (ch && *ch >= 0x20 && *ch != 0x7F) out.push_back(InputEvent::keystroke(*ch, 0));
      }
      return;

    case State::kEscape:
      if (b == '[') {
        state_ = State::kCsi;
      } else if (b == 'O') {
        state_ = State::kSs3;
      } else if (b == ']' || b == '_' || b == '^') {
        state_ = State::kString;  // a terminal's report: consumed up to its terminator
      } else if (is_letter(b)) {
        out.push_back(alt_key_event(char(b)));
        reset();
      } else if ((b >= '0' && b <= '9') || b == '-' || b == '=') {
        out.push_back(alt_key_event(char(b)));
        reset();
      } else {
        // Esc, then a key of its own (another Esc starts a new sequence).
        out.push_back(InputEvent::keystroke(keys::kEsc, kScanEsc));
        ground(b, out);
      }
      return;

    case State::kCsi:
      if (b == '[' && params_.empty() && !overlong_) {
        state_ = State::kLinuxFkey;
      } else if (b == '$' && !overlong_ && !params_.empty() &&
                 params_.find_first_not_of("0123456789") == std::string::npos) {
        finish_csi(b, out);  // rxvt's Shift+key form ends in '$', an intermediate elsewhere
        reset();
      } else if (b >= 0x20 && b <= 0x3F) {
        if (params_.size() < kMaxParams)
          params_.push_back(char(b));
        else
          overlong_ = true;
      } else if (b >= 0x40 && b <= 0x7E) {
        if (!overlong_) finish_csi(b, out);
        reset();
      } else {
        ground(b, out);  // not part of a sequence: the sequence so far is dropped
      }
      return;

    case State::kSs3:
      if ((b >= '0' && b <= '9') || b == ';') {
        if (params_.size() < kMaxParams)
          params_.push_back(char(b));
        else
          overlong_ = true;
      } else if (b >= 0x40 && b <= 0x7E) {
        if (!overlong_) finish_ss3(b, out);
        reset();
      } else {
        if (params_.empty()) out.push_back(alt_key_event('o'));
        ground(b, out);
      }
      return;

    case State::kLinuxFkey:
      if (b >= 'A' && b <= 'E') {
        out.push_back(scan_key(uint8_t(kScanF1 + (b - 'A'))));
        reset();
      } else if (b >= 0x40 && b <= 0x7E) {
        reset();
      } else {
        ground(b, out);
      }
      return;

    case State::kString:
      if (b == 0x07)
        reset();
      else if (b == kEscByte)
        state_ = State::kStringEscape;
      return;

    case State::kStringEscape:
      if (b == '\\')
        reset();
      else if (b != kEscByte)
        state_ = State::kString;
      return;
  }
}

void KeyDecoder::finish_csi(uint8_t f, std::vector<InputEvent>& out) {
  if (!params_.empty() && params_[0] == '<') {
    if (f != 'M' && f != 'm') return;
    std::vector<int> n = numbers(std::string_view(params_).substr(1));
    if (n.size() != 3 || n[0] < 0 || n[1] < 1 || n[2] < 1) return;
    int code = n[0];
    if (code & 64) return;  // the wheel has no counterpart on the PC mouse
    InputEvent e;
    e.col = n[1] - 1;
    e.row = n[2] - 1;
    static constexpr int kDriverButton[4] = {0, 2, 1, -1};  // left, middle, right, none
    e.button = kDriverButton[code & 3];
    if (code & 32) {
      e.kind = InputEvent::Kind::kMouseMove;
    } else {
      if (e.button < 0) return;
      e.kind = f == 'M' ? InputEvent::Kind::kMousePress : InputEvent::Kind::kMouseRelease;
    }
    out.push_back(e);
    return;
  }
  if (f == 'y' && params_.size() > 2 && params_[0] == '?' && params_.back() == '$') {
    std::vector<int> n = numbers(std::string_view(params_).substr(1, params_.size() - 2));
    if (n.size() == 2) {
      InputEvent e;
      e.kind = InputEvent::Kind::kModeReport;
      e.col = n[0];
      e.row = n[1];
      out.push_back(e);
    }
    return;
  }
  if (f == 'n' && params_ == "0") {
    InputEvent e;
    e.kind = InputEvent::Kind::kStatusReport;
    out.push_back(e);
    return;
  }
  // Private markers and intermediates belong to reports, not to keys.
  for (char c : params_)
    if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) return;
  std::vector<int> n = numbers(params_);
  int first = n[0];
  int scan = 0;
  if (f == '~' || f == '^' || f == '$') {
    scan = tilde_key_scan(first);
  } else if (f == 'Z') {
    if (first <= 1) scan = kScanShiftTab;
  } else if (first <= 1) {
    // CSI A, CSI 1;5A (Ctrl+Up) and CSI 1;2P (Shift+F1) all mean the plain key here.
    scan = letter_key_scan(f);
  }
  if (scan) out.push_back(scan_key(uint8_t(scan)));
}

void KeyDecoder::finish_ss3(uint8_t f, std::vector<InputEvent>& out) {
  if (f == 'M') {
    out.push_back(InputEvent::keystroke(keys::kEnter, kScanEnter));  // keypad Enter
  } else if (f >= 'j' && f <= 'y') {
    out.push_back(InputEvent::keystroke(uint8_t('*' + (f - 'j')), 0));  // keypad * + , - . / 0-9
  } else if (f == 'X') {
    out.push_back(InputEvent::keystroke('=', 0));
  } else if (int scan = letter_key_scan(f)) {
    out.push_back(scan_key(uint8_t(scan)));
  }
}

}  // namespace brackivo
