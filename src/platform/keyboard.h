#pragma once
// A BIOS-like type-ahead ring of 15 keystrokes, each a character byte and a scan code.

#include <array>
#include <cstdint>
#include <optional>

namespace brackivo {

struct KeyStroke {
  uint8_t ch = 0;    // 0 for a key without a character
  uint8_t scan = 0;  // the scan code; only read when ch is 0
  // The toolkit's key code: the character, or minus the scan code.
  int16_t code() const { return ch != 0 ? int16_t(ch) : int16_t(-int(scan)); }
  static KeyStroke from_code(int16_t code) {
    return code > 0 ? KeyStroke{uint8_t(code), 0} : KeyStroke{0, uint8_t(-code)};
  }
};

class KeyboardRing {
 public:
  static constexpr int kCapacity = 15;
  // False when the ring is full (the keystroke is lost, as on a PC).
  bool push(KeyStroke k) {
    if (count_ == kCapacity) return false;
    ring_[(head_ + count_) % kCapacity] = k;
    ++count_;
    return true;
  }
  std::optional<KeyStroke> peek() const {
    if (count_ == 0) return std::nullopt;
    return ring_[head_];
  }
  std::optional<KeyStroke> pop() {
    if (count_ == 0) return std::nullopt;
    KeyStroke k = ring_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return k;
  }
  void flush() { head_ = count_ = 0; }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  std::array<KeyStroke, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace brackivo
