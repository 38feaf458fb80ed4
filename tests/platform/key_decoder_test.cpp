/*
 * Feeds terminal byte sequences to KeyDecoder and compares the events it appends, then checks the
 * code page 437 conversions in both directions and their ASCII fallback. Most decoder tests are
 * tables of Case rows handed to check, which runs each row through two fresh decoders. The small
 * builders make the expected events, and the show functions turn bytes and events into text for
 * failure messages. A row whose input stops inside a sequence must set timeout, because check
 * otherwise demands that nothing is left pending.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace brackivo {
namespace {

using Kind = InputEvent::Kind;

// Splits a combined code into character and scan code through KeyStroke::from_code, so rows can
// name keys by their constants. Codes may be negative: key(-72) further down is the same event as
// key(keys::kUp), since both are expected for ESC [ A.
InputEvent key(int16_t code) {
  KeyStroke k = KeyStroke::from_code(code);
  return InputEvent::keystroke(k.ch, k.scan);
}
// Takes both halves as given. Typed text is expected with scan code 0, as in key('a', 0).
InputEvent key(uint8_t ch, uint8_t scan) {
  return InputEvent::keystroke(ch, scan);
}
// The keys with a character come with their scan codes.
InputEvent esc() {
  return key(keys::kEsc, 1);
}
InputEvent enter() {
  return key(keys::kEnter, 28);
}
InputEvent backspace() {
  return key(keys::kBackspace, 14);
}
InputEvent tab() {
  return key(keys::kTab, 15);
}
// Columns and rows are 0-based here, while the terminal's reports count from 1. Buttons are 0
// left, 1 right, 2 middle, so the report's 1 and 2 change places.
InputEvent mouse(Kind kind, int button, int col, int row) {
  InputEvent e;
  e.kind = kind;
  e.button = button;
  e.col = col;
  e.row = row;
  return e;
}
InputEvent press(int button, int col, int row) {
  return mouse(Kind::kMousePress, button, col, row);
}
InputEvent release(int button, int col, int row) {
  return mouse(Kind::kMouseRelease, button, col, row);
}
// The button is 0 even during a drag, so a move event does not tell whether a button is held.
InputEvent move(int col, int row) {
  return mouse(Kind::kMouseMove, 0, col, row);
}

std::string show_bytes(const std::string& s) {
  std::string out;
  char buf[8];
  // The unsigned type matters: where char is signed, 0xC3 would reach %02X as a negative int and
  // print as FFFFFFC3.
  for (unsigned char c : s) {
    if (c == 0x1B) {
      out += "ESC ";
    } else if (c >= 0x21 && c < 0x7F) {
      out += char(c);
      out += ' ';
    } else {
      std::snprintf(buf, sizeof buf, "%02X ", c);
      out += buf;
    }
  }
  return out;
}

std::string show_events(const std::vector<InputEvent>& events) {
  std::string out = "[";
  for (const InputEvent& e : events) {
    // There is no default case, so a kind added later prints nothing until it gets a case here.
    switch (e.kind) {
      case Kind::kKey:
        // Both halves print as numbers: key('a', 0) shows as key(97,0).
        out += " key(" + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan) + ")";
        break;
      case Kind::kMousePress:
      case Kind::kMouseRelease:
        out += std::string(e.kind == Kind::kMousePress ? " press(" : " release(") +
               std::to_string(e.button) + "," + std::to_string(e.col) + "," +
               std::to_string(e.row) + ")";
        break;
      case Kind::kMouseMove:
        out += " move(" + std::to_string(e.col) + "," + std::to_string(e.row) + ")";
        break;
      // A mode report carries its mode number in col and its state in row.
      case Kind::kModeReport:
        out += " mode(" + std::to_string(e.col) + "," + std::to_string(e.row) + ")";
        break;
      case Kind::kStatusReport:
        out += " status";
        break;
    }
  }
  return out + " ]";
}

// An empty expected list means the input must be swallowed without an event. bytes is a
// std::string so that it can hold a NUL; such a row must give the length, as std::string("\0", 1)
// does, or the string would be empty and test nothing.
struct Case {
  std::string bytes;
  std::vector<InputEvent> expected;
  bool timeout = false;  // the input ends with a silence long enough for a lone Esc
};

// Decodes the whole input at once, then byte by byte; both must give the expected events.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    for (bool split : {false, true}) {
      KeyDecoder d;
      std::vector<InputEvent> got;
      if (split) {
        // The view covers the loop's copy of the byte, which is gone at the next iteration, so the
        // decoder must keep what it needs by value.
        for (char b : c.bytes)
          d.feed(std::string_view(&b, 1), got);
      } else {
        d.feed(c.bytes, got);
      }
      // The pending state is checked before the flush: the row is only meaningful if the decoder
      // was really waiting. For a lone ESC the flush then yields Esc.
      if (c.timeout) {
        EXPECT_TRUE(d.pending_escape()) << "input: " << show_bytes(c.bytes);
        d.flush_timeout(got);
      }
      // Holds for rows without a timeout too, so a sequence left open fails here even when the
      // events match.
      EXPECT_FALSE(d.pending_escape()) << "input: " << show_bytes(c.bytes);
      EXPECT_EQ(got, c.expected) << "input: " << show_bytes(c.bytes)
                                 << (split ? " (byte by byte)" : "") << "\n  got "
                                 << show_events(got) << "\n  expected " << show_events(c.expected);
    }
  }
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryCommonForm) {
  using namespace keys;
  check({
      {"\x1b[A", {key(kUp)}},
      {"\x1b[B", {key(kDown)}},
      {"\x1b[C", {key(kRight)}},
      {"\x1b[D", {key(kLeft)}},
      {"\x1bOA", {key(kUp)}},
      {"\x1bOB", {key(kDown)}},
      {"\x1bOC", {key(kRight)}},
      {"\x1bOD", {key(kLeft)}},
      {"\x1b[H", {key(kHome)}},
      {"\x1b[F", {key(kEnd)}},
      {"\x1bOH", {key(kHome)}},
      {"\x1bOF", {key(kEnd)}},
      {"\x1b[1~", {key(kHome)}},
      {"\x1b[4~", {key(kEnd)}},
      {"\x1b[7~", {key(kHome)}},
      {"\x1b[8~", {key(kEnd)}},
      {"\x1b[2~", {key(kIns)}},
      {"\x1b[3~", {key(kDel)}},
      {"\x1b[5~", {key(kPgUp)}},
      {"\x1b[6~", {key(kPgDn)}},
      {"\x1b[Z", {key(keys::kShiftTab)}},
      // Modifiers are reduced to the plain key.
      {"\x1b[1;5A", {key(kUp)}},
      {"\x1b[1;2H", {key(kHome)}},
      {"\x1b[3;5~", {key(kDel)}},
      {"\x1b[5;3~", {key(kPgUp)}},
      // rxvt: Shift+arrow as CSI and a lower-case letter, Ctrl+arrow as SS3 and one.
      {"\x1b[a", {key(kUp)}},
      {"\x1b[b", {key(kDown)}},
      {"\x1b[c", {key(kRight)}},
      {"\x1b[d", {key(kLeft)}},
      {"\x1bOa", {key(kUp)}},
      {"\x1bOb", {key(kDown)}},
      {"\x1bOc", {key(kRight)}},
      {"\x1bOd", {key(kLeft)}},
      {"\x1b[2$", {key(kIns)}},  // rxvt Shift+Ins
  });
}

// The numbers before ~ have gaps: 15 is F5 but 17 is F6, and 21 is F10 but 23 is F11, so a single
// subtraction cannot give the key. In the console's ESC [ [ A the second bracket does not end the
// sequence; one more byte must be read.
TEST(KeyDecoder, FunctionKeys) {
  check({
      {"\x1bOP", {key(keys::kF1)}},     {"\x1bOQ", {key(keys::kF2)}},
      {"\x1bOR", {key(keys::kF3)}},     {"\x1bOS", {key(keys::kF4)}},
      {"\x1b[11~", {key(keys::kF1)}},   {"\x1b[12~", {key(keys::kF2)}},
      {"\x1b[13~", {key(keys::kF3)}},   {"\x1b[14~", {key(keys::kF4)}},
      {"\x1b[15~", {key(keys::kF5)}},   {"\x1b[17~", {key(keys::kF6)}},
      {"\x1b[18~", {key(keys::kF7)}},   {"\x1b[19~", {key(keys::kF8)}},
      {"\x1b[20~", {key(keys::kF9)}},   {"\x1b[21~", {key(keys::kF10)}},
      {"\x1b[23~", {key(keys::kF11)}},  {"\x1b[24~", {key(keys::kF12)}},
      {"\x1b[[A", {key(keys::kF1)}},  // the Linux console
      {"\x1b[[E", {key(keys::kF5)}},    {"\x1b[1;2P", {key(keys::kF1)}},
      {"\x1b[1;5S", {key(keys::kF4)}},  {"\x1bO2P", {key(keys::kF1)}},
      {"\x1b[15;5~", {key(keys::kF5)}}, {"\x1b[21;2~", {key(keys::kF10)}},
      {"\x1b[11^", {key(keys::kF1)}},  // rxvt Ctrl+F1
  });
}

// ESC O is ambiguous, being both Alt+O and the start of a longer sequence. It becomes Alt+O only
// after a silence or a byte that cannot continue it, such as a carriage return, which is then
// decoded as a key itself. ESC before a return or a space gives Esc and then that key.
TEST(KeyDecoder, EscapeAltAndControlKeys) {
  // Some literals are split because a hex escape takes every hex digit that follows: "\x1bc" would
  // be read as the single value 0x1BC. Letters such as r and q are not hex digits and need no
  // split.
  check({
      {"\x1b", {esc()}, true},
      {"\x1b\x1b", {esc(), esc()}, true},
      {"\x1b"
       "c",
       {key(keys::kAltC)}},
      {"\x1b"
       "C",
       {key(keys::kAltC)}},
      {"\x1br", {key(keys::kAltR)}},
      {"\x1bq\x1bm\x1b"
       "a\x1bz",
       {key(keys::alt_key('q')), key(keys::alt_key('m')), key(keys::alt_key('a')),
        key(keys::alt_key('z'))}},
      {"\x1bO", {key(keys::alt_key('o'))}, true},  // Alt+O alone
      {"\x1bO\r", {key(keys::alt_key('o')), enter()}},
      {"\x1b"
       "1\x1b"
       "0",
       {key(keys::alt_key('1')), key(keys::alt_key('0'))}},
      {"\x1b\r", {esc(), enter()}},
      {"\x1b ", {esc(), key(' ', 0)}},
      {"\r", {enter()}},
      {"\n", {enter()}},
      {"\x7f", {backspace()}},
      {"\x08", {backspace()}},
      {"\t", {tab()}},
      {"\x03\x19", {key(3, 0), key(25, 0)}},
      {std::string("\0", 1), {}},
      {"\x1bOM", {enter()}},
      {"\x1bOp\x1bOy\x1bOj", {key('0', 0), key('9', 0), key('*', 0)}},
  });
}

// A byte that breaks a UTF-8 character is decoded afresh, not lost with it: C3 61 gives 'a', and
// C3 followed by ESC [ A gives Up. An unfinished character also counts as pending, as the last row
// shows, and the timeout drops it.
TEST(KeyDecoder, TextBecomesCodePage437) {
  check({
      {"abc", {key('a', 0), key('b', 0), key('c', 0)}},
      {"\xc3\xa9", {key(0x82, 0)}},                        // é
      {"\xe2\x95\x94", {key(0xC9, 0)}},                    // ╔
      {"\xc3\x9f\xce\xb2", {key(0xE1, 0), key(0xE1, 0)}},  // ß and β
      {"\xc2\xa0", {key(0xFF, 0)}},                        // no-break space
      {"\xe2\x82\xac", {}},                                // € has no CP437 form
      {"\xf0\x9f\x98\x80x", {key('x', 0)}},                // neither has an emoji
      {"\xe2\x98\xba", {}},  // ☺ sits at a control position: not typed as Ctrl+A
      // Broken UTF-8: stray continuation, cut short, overlong, surrogate, out of range.
      {"\x80"
       "a",
       {key('a', 0)}},
      {"\xc3"
       "a",
       {key('a', 0)}},
      {"\xc0\xaf"
       "a",
       {key('a', 0)}},
      {"\xe0\x80\xaf"
       "a",
       {key('a', 0)}},
      {"\xed\xa0\x80"
       "a",
       {key('a', 0)}},
      {"\xf4\x90\x80\x80"
       "a",
       {key('a', 0)}},
      {"\xff\xfe"
       "a",
       {key('a', 0)}},
      {"\xc3\x1b[A", {key(keys::kUp)}},
      {"\xe2\x95", {}, true},
  });
}

// The first number is a sum of bits: 4, 8 and 16 are modifiers, 32 is motion and 64 the wheel. So
// 24 = 16 + 8 leaves button 0, and 35 = 32 + 3 is motion with no button. A final M is a press and
// m a release. Malformed reports must vanish whole, with no digits left over as typed keys.
TEST(KeyDecoder, SgrMouseReports) {
  check({
      {"\x1b[<0;1;1M", {press(0, 0, 0)}},
      {"\x1b[<0;10;20m", {release(0, 9, 19)}},
      {"\x1b[<2;5;6M", {press(1, 4, 5)}},  // right button
      {"\x1b[<1;5;6M", {press(2, 4, 5)}},  // middle button
      {"\x1b[<32;12;3M", {move(11, 2)}},   // drag with the left button
      {"\x1b[<35;12;3M", {move(11, 2)}},   // motion with no button
      {"\x1b[<4;3;4M\x1b[<24;3;4m", {press(0, 2, 3), release(0, 2, 3)}},  // with modifiers
      {"\x1b[<64;3;4M\x1b[<65;3;4M", {}},                                 // the wheel is ignored
      {"\x1b[<0;300;50M", {press(0, 299, 49)}},
      {"\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<0;3;1m",
       {press(0, 0, 0), move(1, 0), move(2, 0), release(0, 2, 0)}},
      {"\x1b[<0;0;5M", {}},  // no cell 0 in a 1-based report
      {"\x1b[<0;5M", {}},
      {"\x1b[<0;1;1X", {}},
  });
}

TEST(KeyDecoder, UnknownAndOverlongSequencesAreDropped) {
  // The whole run must be discarded up to and including its ~, so that just the q after it comes
  // out.
  std::string overlong = "\x1b[" + std::string(200, '1') + "~";
  // ESC [ 2 A is dropped although ESC [ 1;5A is Up, so the first parameter counts for arrows. A
  // control byte abandons an open sequence and still acts: ESC [ 1 followed by a return gives
  // Enter.
  check({
      {"\x1b[99~x", {key('x', 0)}},
      {"\x1b[?1;2c", {}},                                    // a device attributes report
      {"\x1b[200~hi\x1b[201~", {key('h', 0), key('i', 0)}},  // bracketed paste markers
      {"\x1b[I\x1b[O", {}},                                  // focus reports
      {"\x1b[27;5;13~", {}},                                 // modifyOtherKeys
      {"\x1b[2A", {}},
      {"\x1b[E", {}},
      {overlong + "q", {key('q', 0)}},
      {"\x1b]11;rgb:0000/0000/0000\x07z", {key('z', 0)}},
      {"\x1b]0;title\x1b\\z", {key('z', 0)}},
      {"\x1b[12", {}, true},  // cut short by the silence: nothing, not Esc and letters
      {"\x1b[<0;1", {}, true},
      {"\x1b[1\x1b[B", {key(keys::kDown)}},
      {"\x1b[1\r", {enter()}},
  });
}

// The terminal's answers to the console's queries are told apart from keys: a status
// answer must not become F3 or a letter, and a mode report is read whatever its state.
TEST(KeyDecoder, AnswersToQueriesAreReportsNotKeys) {
  // Builds the event for ESC [ ? number ; state $ y. State 0 is reported like the others, while a
  // report without a state gives no event.
  auto mode = [](int number, int state) {
    InputEvent e;
    e.kind = Kind::kModeReport;
    e.col = number;
    e.row = state;
    return e;
  };
  InputEvent status;
  status.kind = Kind::kStatusReport;
  check({
      {"\x1b[?2026;2$y", {mode(2026, 2)}},
      {"\x1b[?2026;0$yq", {mode(2026, 0), key('q', 0)}},
      {"\x1b[0n", {status}},
      {"\x1b[3n", {}},  // a terminal in trouble: not a key either
      {"\x1b[?2026$y", {}},
      {"\x1b[0n\x1b[A", {status, key(-72)}},
  });
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsOpen) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.feed("a", out);
  EXPECT_FALSE(d.pending_escape());
  d.feed("\x1b", out);
  EXPECT_TRUE(d.pending_escape());
  d.feed("[", out);
  EXPECT_TRUE(d.pending_escape());
  d.feed("A", out);
  EXPECT_FALSE(d.pending_escape());
  d.flush_timeout(out);  // nothing open: nothing added
  // One vector collects the events of all the calls, so this also shows that feed appends and does
  // not clear.
  EXPECT_EQ(out, (std::vector<InputEvent>{key('a', 0), key(keys::kUp)}));
}

TEST(Cp437, EveryByteHasAGlyphAndTheGlyphsMapBack) {
  EXPECT_EQ(cp437_to_unicode(0x00), U' ');
  EXPECT_EQ(cp437_to_unicode(0x01), U'\u263A');
  EXPECT_EQ(cp437_to_unicode(0x0A), U'\u25D9');
  EXPECT_EQ(cp437_to_unicode(0x1B), U'\u2190');
  EXPECT_EQ(cp437_to_unicode(0x7F), U'\u2302');
  EXPECT_EQ(cp437_to_unicode(0xB0), U'\u2591');
  EXPECT_EQ(cp437_to_unicode(0xC9), U'\u2554');
  EXPECT_EQ(cp437_to_unicode(0xDB), U'\u2588');
  // The decoder accepts both ß and β as this byte, but the way back to Unicode gives ß.
  EXPECT_EQ(cp437_to_unicode(0xE1), U'\u00DF');
  EXPECT_EQ(cp437_to_unicode(0xFF), U'\u00A0');
  // Byte 0 is left out because it shows as a space, as 0x20 does, and a space can map back to just
  // one of them.
  for (int b = 1; b < 256; ++b) {
    char32_t u = cp437_to_unicode(uint8_t(b));
    // Rules out the C0 controls, DEL and the C1 range, which a terminal may obey instead of
    // drawing. 0xA0 passes, as byte 0xFF needs it.
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "byte " << b << " shows as a control";
    EXPECT_EQ(unicode_to_cp437(u), std::optional<uint8_t>(uint8_t(b))) << "byte " << b;
  }
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), std::nullopt);
  // A control code is no glyph: newline is 0x0A, yet byte 0x0A shows as U+25D9, so newline must
  // not map to it.
  EXPECT_EQ(unicode_to_cp437(U'\n'), std::nullopt);
  EXPECT_EQ(unicode_to_cp437(0x85), std::nullopt);
}

TEST(Cp437, AsciiFallbackKeepsLinesAndLetters) {
  // The acs values are letters of the terminal's line-drawing set, in which double lines share the
  // single-line letters.
  auto acs = [](uint8_t b) { return cp437_ascii_fallback(b).acs; };
  auto ascii = [](uint8_t b) { return cp437_ascii_fallback(b).ascii; };
  EXPECT_EQ(acs(0xC9), 'l');  // ╔
  EXPECT_EQ(acs(0xBB), 'k');  // ╗
  EXPECT_EQ(acs(0xC8), 'm');  // ╚
  EXPECT_EQ(acs(0xBC), 'j');  // ╝
  EXPECT_EQ(acs(0xCD), 'q');  // ═
  EXPECT_EQ(acs(0xB3), 'x');  // │
  EXPECT_EQ(acs(0xC5), 'n');  // ┼
  EXPECT_EQ(acs(0xB1), 'a');  // ▒
  EXPECT_EQ(acs(0xDB), '0');  // █
  EXPECT_EQ(acs(0x18), '-');  // ↑
  EXPECT_EQ(ascii('A'), 'A');
  EXPECT_EQ(ascii(0x82), 'e');  // é
  EXPECT_EQ(ascii(0x00), ' ');
  EXPECT_EQ(ascii(0x10), '>');
  for (int b = 0; b < 256; ++b) {
    AsciiFallback f = cp437_ascii_fallback(uint8_t(b));
    // Comparing the two tests with != is an exclusive or: exactly one field is set, and 0 marks
    // the unused one.
    EXPECT_TRUE((f.acs != 0) != (f.ascii != 0)) << "byte " << b;
    EXPECT_TRUE(f.acs == 0 || (f.acs > 0x20 && f.acs < 0x7F)) << "byte " << b;
    EXPECT_TRUE(f.ascii == 0 || (f.ascii >= 0x20 && f.ascii < 0x7F)) << "byte " << b;
  }
}

}  // namespace
}  // namespace brackivo
