#include "platform/terminal_console_frame.h"

#include <gtest/gtest.h>

#include "platform/video.h"

namespace brackivo {
namespace {

// Readable stand-ins for the sequences, so that a frame can be compared as text.
TerminalCapabilities readable_terminal() {
  TerminalCapabilities caps;
  caps.rendering = Rendering::kSixteenColours;
  caps.move = [](int row, int col) {
    return "<" + std::to_string(row) + "," + std::to_string(col) + ">";
  };
  caps.clear = "[clear]";
  caps.normal = "[0]";
  caps.bold = "[bold]";
  caps.dim = "[dim]";
  caps.underline = "[ul]";
  caps.reverse = "[rev]";
  caps.blink = "[blink]";
  for (int c = 0; c < 16; ++c)
    caps.foreground[size_t(c)] = "[f" + std::to_string(c) + "]";
  for (int c = 0; c < 8; ++c)
    caps.background[size_t(c)] = "[b" + std::to_string(c) + "]";
  caps.enter_line_drawing = "[acs]";
  caps.leave_line_drawing = "[/acs]";
  caps.hide_cursor = "[hide]";
  caps.show_cursor = "[show]";
  caps.show_block_cursor = "[block]";
  return caps;
}

class FrameEncoderTest : public ::testing::Test {
 protected:
  FrameEncoderTest() { page_.fill(make_cell(' ', 0x07)); }
  std::string encode(FrameEncoder& e, int rows = 25, CursorState cursor = {}) {
    std::string out;
    e.encode(page_.data(), rows, cursor, out);
    return out;
  }
  void put(int row, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
      page_[size_t(row * kColumns + col) + i] = make_cell(uint8_t(text[i]), attr);
  }
  Video::Page page_{};
};

TEST_F(FrameEncoderTest, FirstFrameIsWholeThenOnlyWhatChangedInOneBuffer) {
  FrameEncoder e(readable_terminal());
  std::string first = encode(e);
  EXPECT_EQ(first.rfind("[0][f7][b0][clear]", 0), 0u) << first.substr(0, 40);
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 25 * kColumns);
  EXPECT_EQ(encode(e), "") << "nothing changed, nothing sent";

  // A highlight moving from one box to another: only those cells, each row's run once, and
  // only the colours that change.
  put(3, 10, "Item 1", 0x1F);
  put(7, 10, "Item 2", 0x3F);
  EXPECT_EQ(encode(e), "<3,10>[f15][b4]Item 1<7,10>[b6]Item 2<0,0>");
  // A change of attributes starts from the normal ones.
  put(7, 10, "I", 0x87);
  EXPECT_EQ(encode(e), "<7,10>[0][blink][f7][b0]I<0,0>");

  // A short stretch of unchanged cells in the same look is written through, not jumped.
  put(3, 10, "I", 0x1E);
  put(3, 12, "e", 0x1E);
  put(3, 20, "x", 0x1E);
  EXPECT_EQ(encode(e), "<3,10>[0][f11][b4]I<3,12>e<3,20>x<0,0>");
  put(3, 10, "Xt", 0x1E);
  put(3, 13, "Y", 0x1E);
  EXPECT_EQ(encode(e), "<3,10>XteY<0,0>");
}

// Changed cells anywhere in a row, also at the edges of the stretches the encoder skips at
// once, are found and counted; a terminal with the usual cursor move gets the same bytes
// from the encoder's own formatting as from its description.
TEST_F(FrameEncoderTest, EveryChangedCellIsFoundAndTheUsualMoveIsFormattedAlike) {
  TerminalCapabilities described = readable_terminal();
  described.move = [](int row, int col) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  };
  TerminalCapabilities formatted = described;
  formatted.ansi_move = true;
  formatted.move = [](int, int) { return std::string("[not used]"); };
  FrameEncoder a(described), b(formatted);
  EXPECT_EQ(encode(a), encode(b));
  const int columns[] = {0, 3, 4, 7, 8, 41, 76, 78, 79};
  for (int col : columns)
    put(12, col, "x", 0x1E);
  put(24, 0, "y", 0x1E);
  EXPECT_EQ(a.changed_cells(page_.data(), 25), 10);
  const std::string frame = encode(a);
  EXPECT_EQ(frame, encode(b));
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 'x'), 9) << frame;
  EXPECT_NE(frame.find("\033[13;79Hxx"), std::string::npos) << frame;
  EXPECT_NE(frame.find("\033[25;1H"), std::string::npos) << frame;
  EXPECT_EQ(a.changed_cells(page_.data(), 25), 0);
}

// A frame held to a budget stops at a row's start once past it, and the next frame brings
// the rest; a whole frame is never cut.
TEST_F(FrameEncoderTest, AFrameHeldToABudgetLeavesTheRestForTheNext) {
  FrameEncoder e(readable_terminal());
  std::string out;
  EXPECT_TRUE(e.encode(page_.data(), 25, {}, out, 10)) << "a whole frame goes out whole";
  for (int r = 0; r < 4; ++r)
    put(r, 0, "row", 0x07);
  out.clear();
  EXPECT_FALSE(e.encode(page_.data(), 25, {}, out, 10));
  EXPECT_EQ(out, "row<1,0>row<0,0>");
  EXPECT_EQ(e.changed_cells(page_.data(), 25), 6);
  out.clear();
  EXPECT_TRUE(e.encode(page_.data(), 25, {}, out));
  EXPECT_EQ(out, "<2,0>row<3,0>row<0,0>");
}

TEST_F(FrameEncoderTest, CursorMovesAndShapesAloneAreSent) {
  FrameEncoder e(readable_terminal());
  encode(e, 25, {5, 6, 1});
  EXPECT_EQ(encode(e, 25, {5, 7, 1}), "<5,7>");
  EXPECT_EQ(encode(e, 25, {5, 7, 0}), "[hide]");
  EXPECT_EQ(encode(e, 25, {5, 7, 2}), "[block]");
  EXPECT_EQ(encode(e, 25, {5, 7, 2}), "");
}

TEST_F(FrameEncoderTest, SynchronizedFramesAreWrappedAndInvalidationRepaintsAll) {
  FrameEncoder e(readable_terminal());
  encode(e);
  e.synchronize(true);
  put(0, 0, "A", 0x07);
  EXPECT_EQ(encode(e), "\x1b[?2026hA<0,0>\x1b[?2026l");
  EXPECT_EQ(encode(e), "");
  e.invalidate();
  std::string whole = encode(e);
  EXPECT_EQ(whole.rfind("\x1b[?2026h[0][f7][b0][clear]", 0), 0u);
  // A change of rows repaints too.
  EXPECT_NE(encode(e, 50).find("[clear]"), std::string::npos);
}

TEST_F(FrameEncoderTest, ControlBytesAreGlyphsAndLinesUseTheAlternateSetWithoutUtf8) {
  FrameEncoder utf8(readable_terminal());
  encode(utf8);
  put(1, 0, "\x1b\xc4\x07", 0x07);
  EXPECT_EQ(encode(utf8), "<1,0>\u2190\u2500\u2022<0,0>");

  TerminalCapabilities plain = readable_terminal();
  plain.utf8 = false;
  plain.line_drawing[size_t('q')] = 'q';
  FrameEncoder acs(plain);
  encode(acs);
  put(1, 0,
      "\xc4"
      "a\xb3",
      0x07);
  // q is in the terminal's set; x (the vertical line) is not, so an ASCII bar stands in.
  EXPECT_EQ(encode(acs), "<1,0>[acs]q[/acs]a|<0,0>");
}

// Where line drawing is a shift to the second set, every whole frame first makes that set
// the line-drawing one: the terminal may have been reset since the last.
TEST_F(FrameEncoderTest, WholeFramesChooseTheLineDrawingSetFirst) {
  TerminalCapabilities caps = readable_terminal();
  caps.utf8 = false;
  caps.line_drawing[size_t('q')] = 'q';
  caps.enable_line_drawing = "[enacs]";
  FrameEncoder e(caps);
  put(1, 0, "\xc4", 0x07);
  EXPECT_EQ(encode(e).rfind("[enacs][0][f7][b0][clear]", 0), 0u);
  put(1, 1, "\xc4", 0x07);
  EXPECT_EQ(encode(e), "<1,1>[acs]q[/acs]<0,0>");
  e.invalidate();
  EXPECT_EQ(encode(e).rfind("[enacs]", 0), 0u);
}

// A run of one cell as the character and a repeat where the terminal has it and that is
// shorter; never into the last two columns.
TEST_F(FrameEncoderTest, RunsOfOneCellAreRepeated) {
  TerminalCapabilities caps = readable_terminal();
  caps.repeats = true;
  FrameEncoder e(caps);
  encode(e);
  put(2, 10, std::string(12, '\xc4'), 0x07);
  put(2, 30, "aab", 0x07);
  EXPECT_EQ(encode(e), "<2,10>\u2500\x1b[11b<2,30>aab<0,0>");
  put(24, 70, std::string(10, '\xcd'), 0x07);
  EXPECT_EQ(encode(e), "<24,70>\u2550\x1b[7b\u2550\u2550<0,0>");
  put(5, 0, std::string(80, '\xcd'), 0x07);
  EXPECT_EQ(encode(e), "<5,0>\u2550\x1b[77b\u2550\u2550<0,0>");
  // A repeat stops where the terminal shows the cell already.
  put(5, 20, "x", 0x07);
  put(5, 0, std::string(10, '\xc4'), 0x07);
  EXPECT_EQ(encode(e), "<5,0>\u2500\x1b[9b<5,20>x<0,0>");
  put(5, 20, std::string(6, '\xcd'), 0x07);
  EXPECT_EQ(encode(e), "<5,20>\u2550<0,0>");
}

TEST_F(FrameEncoderTest, MonochromeLooksAndTheLastCellOfAScrollingTerminal) {
  TerminalCapabilities caps = readable_terminal();
  caps.rendering = Rendering::kMonochrome;
  caps.last_cell_scrolls = true;
  FrameEncoder e(caps);
  std::string first = encode(e);
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 25 * kColumns - 1);
  put(2, 0, "ab", 0x70);
  put(2, 2, "c", 0x0F);
  put(24, 79, "z", 0x07);
  EXPECT_EQ(encode(e), "<2,0>[0][rev]ab[0][bold]c<0,0>");
}

}  // namespace
}  // namespace brackivo
