// Fuzz target for the terminal input decoder: keys, UTF-8 text and SGR mouse reports. The
// input is fed whole, then again in pieces whose sizes the input's own bytes choose; the
// decoder is incremental, so both must give the same events. Every mouse event must lie on
// a cell the program can address.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace {

using brackivo::InputEvent;
using brackivo::KeyDecoder;

void check(bool condition) {
  if (!condition) std::abort();
}

std::vector<InputEvent> decode_whole(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed(bytes, out);
  decoder.flush_timeout(out);
  check(!decoder.pending_escape());
  return out;
}

std::vector<InputEvent> decode_in_pieces(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  size_t at = 0, i = 0;
  while (at < bytes.size()) {
    size_t piece = 1 + uint8_t(bytes[i++ % bytes.size()]) % 7;
    if (piece > bytes.size() - at) piece = bytes.size() - at;
    decoder.feed(bytes.substr(at, piece), out);
    at += piece;
  }
  decoder.flush_timeout(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<InputEvent> whole = decode_whole(bytes);
  check(whole == decode_in_pieces(bytes));
  for (const InputEvent& e : whole) {
    if (e.kind == InputEvent::Kind::kKey) {
      check(e.key.ch != 0 || e.key.scan != 0);
      continue;
    }
    // The terminal's answers (a mode's state, the status) carry numbers, not cells.
    if (e.kind == InputEvent::Kind::kModeReport || e.kind == InputEvent::Kind::kStatusReport)
      continue;
    check(e.col >= 0 && e.row >= 0);
    if (e.kind != InputEvent::Kind::kMouseMove) check(e.button >= 0 && e.button <= 2);
  }
  return 0;
}
