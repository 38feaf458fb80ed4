// The terminal console seen from a real terminal: toolkit_demo runs in a pseudo-terminal
// and libvterm shows what a user would see.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include "e2e/pty_harness.h"
#include "platform/keys.h"

namespace brackivo::e2e {
namespace {

constexpr char kTitle[] = "Terminal console demo";

LaunchOptions demo(std::vector<std::pair<std::string, std::optional<std::string>>> env = {},
                   std::vector<std::string> args = {}) {
  LaunchOptions o;
  o.path = TOOLKIT_DEMO;
  o.args = std::move(args);
  o.env = std::move(env);
  return o;
}

// Starts the demo and waits for its first screen.
void start(PtyProcess& p) {
  ASSERT_TRUE(p.wait_for_text(kTitle)) << p.screen_dump();
  ASSERT_TRUE(p.wait_for_text("q quits")) << p.screen_dump();
}

// The demo's card: row 3 + background, column 1 + 2 * foreground.
Cell colour_cell(const PtyProcess& p, int fg, int bg) {
  return p.cell(3 + bg, 1 + 2 * fg);
}

TEST(TerminalConsole, ShowsPcColoursGlyphsAndBlink) {
  PtyProcess p(demo());
  start(p);
  EXPECT_TRUE(p.alt_screen());
  EXPECT_EQ(p.output().find("\x1b[8;50;80t"), std::string::npos)
      << "a large enough window is left alone";
  // PC order (blue 1, red 4) arrives as the ANSI colours of the same name.
  EXPECT_EQ(colour_cell(p, 1, 0).fg, 4);   // blue
  EXPECT_EQ(colour_cell(p, 4, 0).fg, 1);   // red
  EXPECT_EQ(colour_cell(p, 6, 0).fg, 3);   // brown as dark yellow
  EXPECT_EQ(colour_cell(p, 3, 0).fg, 6);   // cyan
  EXPECT_EQ(colour_cell(p, 9, 0).fg, 12);  // bright blue
  EXPECT_EQ(colour_cell(p, 12, 0).fg, 9);  // bright red
  EXPECT_EQ(colour_cell(p, 15, 0).fg, 15);
  EXPECT_FALSE(colour_cell(p, 9, 0).bold);
  EXPECT_EQ(colour_cell(p, 0, 1).bg, 4);
  EXPECT_EQ(colour_cell(p, 0, 4).bg, 1);
  EXPECT_EQ(colour_cell(p, 0, 0).bg, 0);  // black, not the terminal's default
  EXPECT_EQ(colour_cell(p, 7, 0).fg, 7);
  EXPECT_EQ(colour_cell(p, 0, 0).utf8, "A");
  Cell blink = p.cell(11, 1);
  EXPECT_TRUE(blink.blink);
  EXPECT_EQ(blink.fg, 11);
  EXPECT_EQ(blink.bg, 0);
  // Every byte shows as its glyph and maps back; none reached the terminal as a control.
  for (int b = 1; b < 32; ++b)
    EXPECT_EQ(p.cell(12, 1 + b).cp437, b) << "byte " << b << "\n" << p.screen_dump();
  EXPECT_EQ(p.cell(12, 1).utf8, " ");
  EXPECT_EQ(p.cell(12, 33).utf8, "\u2302");
  for (int b = 0x80; b < 0x100; ++b)
    EXPECT_EQ(p.cell(13 + (b - 0x80) / 64, 1 + (b - 0x80) % 64).cp437, b) << "byte " << b;
  EXPECT_EQ(p.cell(16, 1).utf8, "\u2554");
  EXPECT_EQ(p.cell(50, 1).utf8, "q");
}

TEST(TerminalConsole, EightColourTerminalShowsIntensityAsBold) {
  PtyProcess p(demo({{"TERM", "xterm"}}));
  start(p);
  Cell bright_blue = colour_cell(p, 9, 0);
  EXPECT_EQ(bright_blue.fg, 4);
  EXPECT_TRUE(bright_blue.bold);
  Cell blue = colour_cell(p, 1, 2);
  EXPECT_EQ(blue.fg, 4);
  EXPECT_EQ(blue.bg, 2);
  EXPECT_FALSE(blue.bold);
  EXPECT_EQ(colour_cell(p, 14, 7).bg, 7);
}

// NO_COLOR set, or a terminal without colours.
class Monochrome : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Monochrome, AttributesStayReadable) {
  PtyProcess p(demo({{GetParam().first, GetParam().second}}));
  start(p);
  Cell rev = p.cell(24, 1), bold = p.cell(24, 10), uline = p.cell(24, 20), norm = p.cell(24, 30);
  EXPECT_EQ(rev.utf8, "R");
  EXPECT_TRUE(rev.reverse);
  EXPECT_TRUE(bold.bold);
  EXPECT_FALSE(bold.reverse);
  EXPECT_TRUE(uline.underline);
  EXPECT_FALSE(norm.bold || norm.reverse || norm.underline);
  EXPECT_EQ(norm.fg, -1);  // the terminal's own colours
  EXPECT_EQ(norm.bg, -1);
  EXPECT_EQ(colour_cell(p, 0, 0).utf8, " ");  // black on black stays invisible
}

INSTANTIATE_TEST_SUITE_P(NoColour, Monochrome,
                         ::testing::Values(std::make_pair("NO_COLOR", "1"),
                                           std::make_pair("TERM", "vt100")));

TEST(TerminalConsole, NonUtf8LocaleDrawsLinesWithTheAlternateCharacterSet) {
  PtyProcess p(demo({{"LC_ALL", "C"}, {"LANG", "C"}}));
  start(p);
  EXPECT_EQ(p.cell(16, 1).utf8, "\u250c") << p.screen_dump();  // ╔ as a corner
  EXPECT_EQ(p.cell(16, 2).utf8, "\u2500");
  EXPECT_EQ(p.cell(17, 1).utf8, "\u2502");
  EXPECT_EQ(p.cell(20, 20).utf8, "\u2518");
  EXPECT_EQ(p.cell(13, 3).utf8, "e");  // é
  EXPECT_EQ(p.cell(18, 3).utf8, "F");
}

// The key table under the terminal types people use: the bytes each sends for the key.
class KeyTable : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyTable, KeysReachTheKeyboardBuffer) {
  PtyProcess p(demo({{"TERM", GetParam()}}));
  start(p);
  struct {
    const char* bytes;
    int code;
  } table[] = {
      {"\x1b[A", keys::kUp},
      {"\x1bOB", keys::kDown},
      {"\x1b[D", keys::kLeft},
      {"\x1bOC", keys::kRight},
      {"\x1b[H", keys::kHome},
      {"\x1b[1~", keys::kHome},
      {"\x1bOF", keys::kEnd},
      {"\x1b[4~", keys::kEnd},
      {"\x1b[2~", keys::kIns},
      {"\x1b[3~", keys::kDel},
      {"\x1b[5~", keys::kPgUp},
      {"\x1b[6~", keys::kPgDn},
      {"\x1bOP", keys::kF1},
      {"\x1b[11~", keys::kF1},
      {"\x1b[21~", keys::kF10},
      {"\x1b[Z", keys::kShiftTab},
      {"\x1b"
       "c",
       keys::kAltC},
      {"\x1b"
       "r",
       keys::kAltR},
      {"\x1b", keys::kEsc},
      {"\r", keys::kEnter},
      {"\x7f", keys::kBackspace},
      {"\t", keys::kTab},
      {"\xc3\xa9", 130},
      {"\x1b[1;5A", keys::kUp},
  };
  int n = 0;
  for (const auto& k : table) {
    p.send(k.bytes);
    ++n;
    std::string expected = "Key " + std::to_string(n) + ": " + std::to_string(k.code);
    ASSERT_TRUE(p.wait_for_text(expected))
        << "after sending " << testing::PrintToString(std::string(k.bytes)) << "\n"
        << p.screen_dump();
  }
  // libvterm's own encoding of keys.
  p.key(VTERM_KEY_HOME);
  EXPECT_TRUE(p.wait_for_text("Key " + std::to_string(++n) + ": " + std::to_string(keys::kHome)))
      << p.screen_dump();
  p.key(VTermKey(VTERM_KEY_FUNCTION(1)));
  EXPECT_TRUE(p.wait_for_text("Key " + std::to_string(++n) + ": " + std::to_string(keys::kF1)))
      << p.screen_dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyTable,
                         ::testing::Values("xterm-256color", "screen-256color", "tmux-256color"));

TEST(TerminalConsole, PasteLongerThanTheTypeAheadRingLosesNoKey) {
  PtyProcess p(demo());
  start(p);
  p.send(std::string(40, 'a') + "z");
  EXPECT_TRUE(p.wait_for_text("Key 41: 122")) << p.screen_dump();
}

TEST(TerminalConsole, CursorFollowsTheShapeAndPosition) {
  PtyProcess p(demo());
  start(p);
  ASSERT_TRUE(p.cursor_visible());
  p.send("i");  // scan lines 3-7: the tall cursor, which xterm's terminfo shows blinking
  ASSERT_TRUE(p.wait_until([&] { return p.cursor_blink(); })) << p.screen_dump();
  p.send("o");
  ASSERT_TRUE(p.wait_until([&] { return !p.cursor_blink(); })) << p.screen_dump();
  p.send("h");
  ASSERT_TRUE(p.wait_until([&] { return !p.cursor_visible(); })) << p.screen_dump();
  p.send("h");
  ASSERT_TRUE(p.wait_until([&] { return p.cursor_visible(); })) << p.screen_dump();
  EXPECT_TRUE(p.wait_until([&] { return p.cursor_position() == std::make_pair(22, 41); }))
      << p.cursor_position().first << "," << p.cursor_position().second;
}

TEST(TerminalConsole, MousePressDragAndReleaseReachTheDriver) {
  PtyProcess p(demo());
  start(p);
  EXPECT_EQ(p.mouse_mode(), VTERM_PROP_MOUSE_DRAG);
  p.mouse_press(5, 10);
  ASSERT_TRUE(p.wait_for_text("Mouse 5,10 buttons 1 presses 1 releases 0 press 5,10"))
      << p.screen_dump();
  p.mouse_drag(6, 12);
  ASSERT_TRUE(p.wait_for_text("Mouse 6,12 buttons 1 presses 1")) << p.screen_dump();
  p.mouse_release(7, 13);
  ASSERT_TRUE(p.wait_for_text("Mouse 7,13 buttons 0 presses 1 releases 1 press 5,10 release 7,13"))
      << p.screen_dump();
  // A burst of reports in one read keeps every event in order.
  p.send("\x1b[<0;2;2M\x1b[<32;3;3M\x1b[<0;4;4m\x1b[<0;5;5M\x1b[<0;6;6m");
  ASSERT_TRUE(p.wait_for_text("Mouse 6,6 buttons 0 presses 3 releases 3 press 5,5 release 6,6"))
      << p.screen_dump();
  p.mouse_press(50, 80, 3);  // right button
  ASSERT_TRUE(p.wait_for_text("Mouse 50,80 buttons 2")) << p.screen_dump();
  p.mouse_release(50, 80, 3);
  ASSERT_TRUE(p.wait_for_text("right 1")) << p.screen_dump();

  // libvterm's own encoder sends only what the modes asked for: a drag needs 1002, the
  // SGR form 1006.
  p.vterm_mouse_move(30, 40);
  p.vterm_mouse_button(1, true);
  ASSERT_TRUE(p.wait_for_text("Mouse 30,40 buttons 1 presses 4")) << p.screen_dump();
  p.vterm_mouse_move(31, 44);
  ASSERT_TRUE(p.wait_for_text("Mouse 31,44 buttons 1")) << p.screen_dump();
  p.vterm_mouse_button(1, false);
  ASSERT_TRUE(p.wait_for_text("releases 4 press 30,40 release 31,44")) << p.screen_dump();
}

TEST(TerminalConsole, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PtyProcess p(demo());
  start(p);
  p.resize(30, 70);
  ASSERT_TRUE(p.wait_for_text("Please make the terminal at least 80 columns wide."))
      << p.screen_dump();
  EXPECT_TRUE(p.wait_for_text("It is 70 x 30 now.")) << p.screen_dump();
  EXPECT_FALSE(p.screen_contains(kTitle));
  EXPECT_TRUE(p.screen_contains("Press q to quit.")) << p.screen_dump();
  // Keys typed at the notice are not acted on unseen.
  p.send("\x1b[Ax");
  p.settle();
  p.resize(50, 80);
  ASSERT_TRUE(p.wait_for_text("q quits")) << p.screen_dump();
  EXPECT_TRUE(p.screen_contains(kTitle)) << p.screen_dump();
  EXPECT_FALSE(p.screen_contains("Please make"));
  EXPECT_FALSE(p.screen_contains("Key 1")) << p.screen_dump();
  EXPECT_EQ(colour_cell(p, 1, 0).fg, 4);
  EXPECT_EQ(p.cell(50, 1).utf8, "q");
  // Larger than needed is fine.
  p.resize(60, 100);
  p.send("b");
  ASSERT_TRUE(p.wait_for_text("Key 1: 98")) << p.screen_dump();
  EXPECT_FALSE(p.screen_contains("Please make"));
  EXPECT_GE(p.bells(), 1);
}

TEST(TerminalConsole, StartingTooNarrowAsksForTheSizeAndShowsTheNotice) {
  LaunchOptions o = demo();
  o.rows = 24;
  o.cols = 72;
  PtyProcess p(o);
  ASSERT_TRUE(p.wait_for_text("Please make the terminal at least 80 columns wide."))
      << p.screen_dump();
  EXPECT_NE(p.output().find("\x1b[8;50;80t"), std::string::npos);
  p.resize(50, 80);
  ASSERT_TRUE(p.wait_for_text(kTitle)) << p.screen_dump();
}

// The notice's own way out: each quit key ends the program at once, the terminal restored.
TEST(TerminalConsole, QuitKeyOnTheSizeNoticeEndsTheProgramCleanly) {
  for (const char* quit : {"q", "\x1b", "\x03"}) {
    LaunchOptions o = demo();
    o.rows = 24;
    o.cols = 72;
    PtyProcess p(o);
    ASSERT_TRUE(p.wait_for_text("Press q to quit.")) << p.screen_dump();
    p.send(quit);
    auto status = p.wait_exit();
    ASSERT_TRUE(status) << "still running after " << quit[0] + 0 << "\n" << p.screen_dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_FALSE(p.alt_screen());
    EXPECT_TRUE(p.cursor_visible());
    EXPECT_EQ(p.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  }
}

// The toolkit's box menu and window on the real terminal: keys, a mouse press, and the
// window putting back what lay under it.
TEST(TerminalConsole, BoxMenuAndWindowWorkThroughTheTerminal) {
  PtyProcess p(demo({}, {"--menu"}));
  ASSERT_TRUE(p.wait_for_text("Quit")) << p.screen_dump();
  auto highlighted = [&](int item) { return p.cell(2 + 4 * item, 27).fg == 15; };
  ASSERT_TRUE(p.wait_until([&] { return highlighted(1); })) << p.screen_dump();
  EXPECT_EQ(p.cell(10, 27).fg, 8);  // item 2 in its normal dark grey on cyan
  EXPECT_EQ(p.cell(10, 27).bg, 6);
  std::string under = p.row_text(32);

  // One key at a time: the menu drops keys typed ahead during an action.
  p.down();
  ASSERT_TRUE(p.wait_until([&] { return highlighted(2) && !highlighted(1); })) << p.screen_dump();
  p.down();
  ASSERT_TRUE(p.wait_until([&] { return highlighted(3) && !highlighted(2); })) << p.screen_dump();
  p.enter();
  ASSERT_TRUE(p.wait_for_text("Item 3 chosen; Esc closes")) << p.screen_dump();
  Cell text = p.cell(32, 23), frame = p.cell(30, 20);
  EXPECT_EQ(text.fg, 11);  // yellow on red
  EXPECT_EQ(text.bg, 1);
  EXPECT_EQ(frame.fg, 15);  // bright white on red
  EXPECT_EQ(frame.bg, 1);
  p.esc();
  ASSERT_TRUE(p.wait_for_text("Closed with " + std::to_string(keys::kEsc))) << p.screen_dump();
  EXPECT_EQ(p.row_text(32), under);

  p.mouse_press(18, 40);  // inside item 4
  p.mouse_release(18, 40);
  ASSERT_TRUE(p.wait_for_text("Item 4 chosen")) << p.screen_dump();
  p.send("x");
  ASSERT_TRUE(p.wait_for_text("Closed with 120")) << p.screen_dump();
  EXPECT_TRUE(p.wait_until([&] { return highlighted(4); })) << p.screen_dump();

  p.down();
  ASSERT_TRUE(p.wait_until([&] { return highlighted(5); })) << p.screen_dump();
  p.enter();
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_FALSE(p.alt_screen());
}

// What every way out must leave: the normal screen, a visible cursor, mouse reports off.
void expect_restored(const PtyProcess& p) {
  EXPECT_FALSE(p.alt_screen());
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_EQ(p.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  const std::string& out = p.output();
  size_t off = out.rfind("\x1b[?1006l");
  ASSERT_NE(off, std::string::npos);
  std::string tail = out.substr(off);
  for (const char* seq : {"\x1b[?1002l", "\x1b[?1000l", "\x1b[?1036l", "\x1b[?1049l"})
    EXPECT_NE(tail.find(seq), std::string::npos) << testing::PrintToString(std::string(seq));
}

TEST(TerminalConsole, QuitKeyRestoresTheTerminal) {
  PtyProcess p(demo());
  start(p);
  p.send("h");
  ASSERT_TRUE(p.wait_until([&] { return !p.cursor_visible(); }));
  p.send("q");
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  expect_restored(p);
}

TEST(TerminalConsole, SigtermRestoresTheTerminalAndEndsBySignal) {
  PtyProcess p(demo());
  start(p);
  p.send("h");
  ASSERT_TRUE(p.wait_until([&] { return !p.cursor_visible(); }));
  p.kill(SIGTERM);
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  expect_restored(p);
}

TEST(TerminalConsole, SighupRestoresTheTerminal) {
  PtyProcess p(demo());
  start(p);
  p.kill(SIGHUP);
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
  expect_restored(p);
}

TEST(TerminalConsole, AbortRestoresTheTerminal) {
  PtyProcess p(demo());
  start(p);
  p.send("k");
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGABRT) << *status;
  EXPECT_FALSE(p.alt_screen());
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_EQ(p.mouse_mode(), VTERM_PROP_MOUSE_NONE);
}

TEST(TerminalConsole, EscapingExceptionRestoresAndReports) {
  PtyProcess p(demo());
  start(p);
  p.send("x");
  auto status = p.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
  expect_restored(p);
  EXPECT_TRUE(p.screen_contains("brackivo: demo failure")) << p.screen_dump();
}

TEST(TerminalConsole, OutputNotATerminalExitsWithStatus2) {
  PlainRun run = run_without_terminal(TOOLKIT_DEMO, {});
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.status;
  EXPECT_NE(run.output.find("must both be a terminal"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no escape sequences on a pipe";
}

}  // namespace
}  // namespace brackivo::e2e
