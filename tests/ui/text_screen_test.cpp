/*
 * Checks the drawing, saving, scrolling, unpacking and printing of text screens against the cells
 * of a simulated display. Most tests first put down a known background, run one operation, and
 * then look both at the cells it should change and at neighbours it should not. Rows and columns
 * count from 1, while saved buffers are plain arrays of cells, row after row, counted from 0. The
 * printer tests read the finished jobs back from memory.
 */
#include "ui/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/printer.h"
#include "support/test_pc.h"
#include "ui/print_screen.h"
#include "ui/system_services.h"

namespace brackivo {
namespace {

using testing::PcTest;

class TextScreenTest : public PcTest {
 protected:
  // Fills the page with distinct cells so that every move shows.
  void pattern() {
    // Fills all 50 rows even when the display is set to 25, so that writes below the visible part
    // can be noticed. The attribute is the row number, which tells where a cell came from.
    for (int r = 1; r <= 50; ++r)
      for (int c = 1; c <= 80; ++c)
        pc().video.at(r, c) = make_cell(uint8_t('A' + (r + c) % 26), uint8_t(r));
  }
  // Puts the four bytes of the rectangle before the cell data. Nothing is checked, so the tests
  // can build broken images with it too.
  std::vector<uint8_t> packed(int top, int left, int bottom, int right,
                              std::initializer_list<uint8_t> words) {
    std::vector<uint8_t> p(4 + words.size());
    p[0] = uint8_t(top);
    p[1] = uint8_t(left);
    p[2] = uint8_t(bottom);
    p[3] = uint8_t(right);
    std::copy(words.begin(), words.end(), p.begin() + 4);
    return p;
  }
};

TEST_F(TextScreenTest, AttributeTwoFiftyFiveIsPaintedByPaintRectButMeansCharactersOnlyElsewhere) {
  print_at("HELLO", 3, 10, 0x1E);
  paint_rect(3, 10, 3, 11, 255);
  EXPECT_EQ(attr_at(3, 10), 255);
  EXPECT_EQ(attr_at(3, 11), 255);
  EXPECT_EQ(char_at(3, 10), 'H');
  // The last argument is the page, where 255 stands for the one on display; the 255 before it is
  // an ordinary attribute.
  paint_rect_page(3, 12, 3, 12, 255, 255);
  EXPECT_EQ(attr_at(3, 12), 255);

  fill_rect(3, 13, 3, 14, 255, '*', 255);
  EXPECT_EQ(text_at(3, 10, 5), "HEL**");
  EXPECT_EQ(attr_at(3, 13), 0x1E);
  // With attribute 255 only the characters are blanked, so the 1Eh from the first print is still
  // there; 31h below replaces it.
  clear_rect(3, 10, 3, 14, 255, 255);
  EXPECT_EQ(text_at(3, 10, 5), "     ");
  EXPECT_EQ(attr_at(3, 14), 0x1E);
  clear_rect(3, 10, 3, 14, 0x31, 255);
  EXPECT_EQ(attr_at(3, 14), 0x31);

  print_at("xy", 3, 10, 255);
  EXPECT_EQ(text_at(3, 10, 2), "xy");
  EXPECT_EQ(attr_at(3, 10), 0x31);
}

TEST_F(TextScreenTest, FrameStylesAndTheOrderOfTheirCells) {
  clear_rect(1, 1, 10, 20, 7, 255);
  // The frame is 5 cells wide and 4 high, with its corners on the given coordinates.
  draw_frame(2, 2, 5, 6, 2, 0x4F, -1);
  EXPECT_EQ(text_at(2, 2, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(text_at(3, 2, 5), "\xBA   \xBA");
  EXPECT_EQ(text_at(5, 2, 5), "\xC8\xCD\xCD\xCD\xBC");
  EXPECT_EQ(attr_at(4, 6), 0x4F);
  EXPECT_EQ(attr_at(4, 4), 7);  // interior untouched

  // Styles 1 to 4 have their own line characters; 5 and 0 use the style number itself as the
  // character for every frame cell. The strings for style 0 are built with a length, because a
  // plain literal would end at its first zero byte.
  struct Case {
    int style;
    std::string top, middle, bottom;
  } cases[] = {
      {1, "\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"},
      {3, "\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE"},
      {4, "\xD6\xC4\xB7", "\xBA \xBA", "\xD3\xC4\xBD"},
      {5, "\x05\x05\x05", "\x05 \x05", "\x05\x05\x05"},
      {0, std::string(3, '\0'), std::string("\0 \0", 3), std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Every style is drawn on the same 3 x 3 cells inside the area cleared above, so each one must
    // overwrite the one before it, and the middle cell stays blank.
    draw_frame(7, 10, 9, 12, c.style, 255, -1);  // characters only
    EXPECT_EQ(text_at(7, 10, 3), c.top);
    EXPECT_EQ(text_at(8, 10, 3), c.middle);
    EXPECT_EQ(text_at(9, 10, 3), c.bottom);
    EXPECT_EQ(attr_at(7, 10), 7);
  }
}

TEST_F(TextScreenTest, PrintingAtTheCursorAndInLines) {
  // Three cells are left in the row from column 78, so "ABCDE" loses its last two letters and does
  // not wrap to row 5. The cursor stays where it was after both prints.
  locate(4, 78);
  print_at_cursor("", 0x70);
  print_at_cursor("ABCDE", 0x70);  // cut at the row's end
  EXPECT_EQ(text_at(4, 78, 3), "ABC");
  EXPECT_EQ(char_at(5, 1), ' ');
  EXPECT_EQ(attr_at(4, 80), 0x70);
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_EQ(cursor_col(), 78);

  std::vector<std::string> items = {"zero", "Alpha", "Be", "", "Delta"};
  locate(10, 5);
  // Takes five items from index 1 and shows three characters of each, beginning at the second:
  // "Alpha" becomes "lph", and "Be" becomes "e" padded with blanks to erase what was there.
  print_lines(items, 1, 5, 2, 3, 0x1F, -1);  // the fifth line is past the list: blanks
  EXPECT_EQ(text_at(10, 5, 4), "lph ");
  EXPECT_EQ(text_at(11, 5, 3), "e  ");
  EXPECT_EQ(text_at(12, 5, 3), "   ");
  EXPECT_EQ(text_at(13, 5, 3), "elt");
  EXPECT_EQ(attr_at(14, 7), 0x1F);
  EXPECT_EQ(attr_at(14, 8), 7);
  EXPECT_EQ(cursor_row(), 10);
}

TEST_F(TextScreenTest, RectCellsTakesEachSideAsEightBits) {
  // Rows 13 to 44 and columns 46 to 76 are 32 * 31 = 992 cells. A width of 256 does not fit in
  // eight bits and becomes 0, so the whole product is 0.
  EXPECT_EQ(rect_cells(13, 46, 44, 76), 992);
  EXPECT_EQ(rect_cells(6, 27, 45, 57), 1240);
  EXPECT_EQ(rect_cells(1, 1, 1, 256), 0);
}

TEST_F(TextScreenTest, SaveRestoreAndStrideCopyWholeCells) {
  pattern();
  CellBuffer saved;
  save_rect(5, 70, 8, 80, saved);
  ASSERT_EQ(saved.size(), size_t(rect_cells(5, 70, 8, 80)));
  EXPECT_EQ(saved[0], pc().video.at(5, 70));
  // The rectangle is 11 columns wide, 70 to 80, so index 11 is the first cell of its second row.
  EXPECT_EQ(saved[11], pc().video.at(6, 70));
  // Taken while the full pattern is still on the screen; the last restore of the page is compared
  // with it.
  std::string before = screen_text() + screen_attrs();
  clear_rect(1, 1, 50, 80, 0, 255);
  restore_rect(5, 70, 8, 80, saved);
  EXPECT_EQ(pc().video.at(8, 80), make_cell(uint8_t('A' + 88 % 26), 8));
  // Row 4 is just above the rectangle and must keep the attribute 0 from the clearing.
  EXPECT_EQ(attr_at(4, 70), 0);

  // A full-screen buffer 80 cells wide copied back in part.
  pattern();
  CellBuffer full;
  save_rect_page(1, 1, 50, 80, full, 255);
  clear_rect(1, 1, 50, 80, 0, 255);
  // Copies a part of a larger picture: each row starts 80 cells after the one before, and the
  // offset 9 * 80 + 19 = 739 is row 10, column 20 of the full page.
  restore_rect_stride(10, 20, 12, 25, 80, full, size_t(9 * 80 + 19));
  EXPECT_EQ(pc().video.at(10, 20), full[9 * 80 + 19]);
  EXPECT_EQ(pc().video.at(12, 25), full[11 * 80 + 24]);
  EXPECT_EQ(attr_at(13, 20), 0);
  restore_rect_page(1, 1, 50, 80, full, -1);
  EXPECT_EQ(screen_text() + screen_attrs(), before);

  // A buffer that is too short restores only what it holds.
  restore_rect_stride(1, 1, 50, 80, 80, full, full.size() - 5);
  restore_rect(1, 1, 3, 3, CellBuffer(2, make_cell('!', 7)));
  EXPECT_EQ(text_at(1, 1, 3), "!!" + std::string(1, char_at(1, 3)));
}

TEST_F(TextScreenTest, PagesAreSeparate) {
  fill_rect(1, 1, 1, 5, 0x20, 'p', 1);
  EXPECT_EQ(char_at(1, 1), ' ');
  EXPECT_EQ(cell_char(pc().video.at(1, 1, 3)), 'p');
  CellBuffer b;
  // The buffer holds cells without their page or place, so what was saved from page 1 can be put
  // on the displayed page, one row lower.
  save_rect_page(1, 1, 1, 5, b, 1);
  restore_rect_page(2, 1, 2, 5, b, -1);
  EXPECT_EQ(text_at(2, 1, 5), "ppppp");
}

TEST_F(TextScreenTest, ScrollsMoveWholeCellsAndBlankTheRestKeepingAttributes) {
  auto rows = [&](int top, int left, int n, int width) {
    std::string s;
    for (int r = top; r < top + n; ++r)
      s += text_at(r, left, width) + "|";
    return s;
  };
  // Each row has its own letters and its own attribute, so a check can tell a cell that moved from
  // one that was only blanked.
  auto setup = [&] {
    clear_rect(1, 1, 10, 10, 7, 255);
    print_at("abcd", 1, 1, 0x11);
    print_at("efgh", 2, 1, 0x22);
    print_at("ijkl", 3, 1, 0x33);
    print_at("mnop", 4, 1, 0x44);
  };
  setup();
  // A distance of 0 changes nothing; it does not mean clearing the rectangle.
  scroll_rect_up(1, 1, 4, 4, 0, 255);
  EXPECT_EQ(rows(1, 1, 4, 4), "abcd|efgh|ijkl|mnop|");
  scroll_rect_up(1, 1, 4, 4, 1, 255);
  EXPECT_EQ(rows(1, 1, 4, 4), "efgh|ijkl|mnop|    |");
  EXPECT_EQ(attr_at(1, 1), 0x22);
  EXPECT_EQ(attr_at(4, 1), 0x44);  // the emptied row keeps its own attributes

  setup();
  // Only columns 2 and 3 move. "bc" and "fg" go down two rows, while 'a', 'd' and the other outer
  // letters stay, which gives "a  d" in the emptied first row.
  scroll_rect_down(1, 2, 4, 3, 2, 255);
  EXPECT_EQ(rows(1, 1, 4, 4), "a  d|e  h|ibcl|mfgp|");
  EXPECT_EQ(attr_at(3, 2), 0x11);
  EXPECT_EQ(attr_at(1, 2), 0x11);

  setup();
  // Three columns to the left in a width of four leave one letter per row: 'd' arrives in column 1
  // and the rest is blank.
  scroll_rect_left(1, 1, 2, 4, 3, 255);
  EXPECT_EQ(rows(1, 1, 2, 4), "d   |h   |");
  EXPECT_EQ(attr_at(1, 4), 0x11);

  setup();
  scroll_rect_right(3, 1, 4, 4, 1, 255);
  EXPECT_EQ(rows(3, 1, 2, 4), " ijk| mno|");

  setup();
  scroll_rect_up(1, 1, 4, 4, 9, 255);  // more than the height: all blank
  EXPECT_EQ(rows(1, 1, 4, 4), "    |    |    |    |");
}

TEST_F(TextScreenTest, ColourModes) {
  // Mode 4 goes by the low three bits of the foreground: 17h and FFh have 7 there and only lose
  // their background, while 1Eh has 6 and becomes 78h. Mode 9 is not a known mode and returns the
  // attribute unchanged.
  struct Case {
    int mode;
    uint8_t in, out;
  } cases[] = {
      {0, 0x1F, 0x1F}, {1, 0x9C, 0x8F}, {2, 0x1E, 0x78}, {3, 0x1F, 0x0F}, {3, 0x70, 0x70},
      {3, 0x10, 0x70}, {4, 0x1E, 0x78}, {4, 0x17, 0x07}, {4, 0xFF, 0x8F}, {9, 0x1E, 0x1E},
  };
  for (const Case& c : cases)
    EXPECT_EQ(apply_colour_mode(c.in, c.mode), c.out) << c.mode << " " << int(c.in);
}

TEST_F(TextScreenTest, PackedRunsContinueAcrossRowEnds) {
  pattern();
  // 2 x 3 cells: a run of four "A" 1Fh, then "B" and a literal character 7 as a run of one.
  auto image = packed(10, 20, 11, 22, {0x07, 0x03, 'A', 0x1F, 'B', 0x2E, 0x07, 0x00, 0x07, 0x4F});
  EXPECT_TRUE(show_packed_screen(image, 0));
  EXPECT_EQ(text_at(10, 20, 3), "AAA");
  // The fourth 'A' falls on the first column of the second row.
  EXPECT_EQ(text_at(11, 20, 3), "AB\x07");
  EXPECT_EQ(attr_at(11, 21), 0x2E);
  EXPECT_EQ(attr_at(11, 22), 0x4F);
  EXPECT_EQ(char_at(10, 19), char('A' + 29 % 26));  // nothing outside the rectangle

  EXPECT_TRUE(show_packed_screen(image, 4));
  EXPECT_EQ(attr_at(10, 20), 0x0F);  // 1Fh: foreground 7, so AND 8Fh
  EXPECT_EQ(attr_at(11, 21), 0x78);

  // The buffer is a page 80 cells wide, so row 10, column 20 is index 9 * 80 + 19. The cell just
  // before it checks that unpacking leaves the surroundings alone.
  CellBuffer target(80 * 50, make_cell('.', 1));
  EXPECT_TRUE(unpack_screen(image, target, 3));
  EXPECT_EQ(target[9 * 80 + 19], make_cell('A', 0x0F));
  EXPECT_EQ(target[10 * 80 + 21], make_cell(7, 0x0F));
  EXPECT_EQ(target[9 * 80 + 18], make_cell('.', 1));
}

TEST_F(TextScreenTest, BadPackedImagesDrawNothing) {
  pattern();
  std::string before = screen_text() + screen_attrs();
  // Each image breaks one rule. In "run overflows" the rectangle has three cells, but one plain
  // cell and a run of three make four.
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
  } cases[] = {
      {"empty", {}},
      {"header cut", {1, 1, 1}},
      {"reversed rows", packed(5, 1, 4, 1, {'x', 7})},
      {"reversed columns", packed(1, 5, 1, 4, {'x', 7})},
      {"row 0", packed(0, 1, 1, 1, {'x', 7, 'x', 7})},
      {"below the screen", packed(50, 1, 51, 1, {'x', 7, 'x', 7})},
      {"right of the screen", packed(1, 80, 1, 81, {'x', 7, 'x', 7})},
      {"cells cut short", packed(1, 1, 1, 3, {'x', 7, 'y', 7})},
      {"odd byte", packed(1, 1, 1, 2, {'x', 7, 'y'})},
      {"run overflows", packed(1, 1, 1, 3, {'x', 7, 0x07, 0x02, 'r', 7})},
      {"run without its cell", packed(1, 1, 1, 3, {'x', 7, 0x07, 0x00})},
  };
  CellBuffer target(80 * 50, make_cell('.', 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(show_packed_screen(c.image, 0));
    EXPECT_FALSE(unpack_screen(c.image, target, 0));
  }
  // Several images begin with good cells, so an unchanged screen shows that the whole image is
  // checked before the first cell is drawn.
  EXPECT_EQ(screen_text() + screen_attrs(), before);
  EXPECT_EQ(target, CellBuffer(80 * 50, make_cell('.', 1)));

  // On a 25-row screen a 50-row image is refused; a buffer too small for it too.
  set_screen_rows(25);
  // One cell on row 26 is enough: the display ends at row 25, and the small buffer has 2000 cells
  // while the cell would go to index 2000.
  auto tall = packed(26, 1, 26, 1, {'x', 7});
  EXPECT_FALSE(show_packed_screen(tall, 0));
  CellBuffer small(80 * 25);
  EXPECT_FALSE(unpack_screen(tall, small, 0));
  // Unpacking is limited by the size of the buffer, not by the display, so the 50-row target takes
  // the image even now.
  EXPECT_TRUE(unpack_screen(tall, target, 0));
}

TEST_F(TextScreenTest, OperationsOutsideTheScreenTouchNothingOutsideIt) {
  set_screen_rows(25);
  pattern();
  scroll_rect_up(20, 70, 60, 90, 2, 255);
  paint_rect(24, 79, 30, 90, 0x70);
  // Of this rectangle only cell (1,1) lies on the screen, and it must still be filled.
  fill_rect(-3, -3, 1, 1, 0x70, '#', 255);
  draw_frame(24, 78, 27, 82, 2, 0x70, -1);
  print_at("overflow", 0, 75, 0x70);
  EXPECT_EQ(attr_at(25, 80), 0x70);
  EXPECT_EQ(text_at(1, 1, 1), "#");
  // The frame reaches past the right and bottom edges, but its upper left corner is visible and is
  // drawn.
  EXPECT_EQ(char_at(24, 78), char(0xC9));
  EXPECT_EQ(attr_at(26, 80), 26);  // beyond the 25 rows, untouched
  CellBuffer b;
  save_rect(24, 79, 26, 80, b);
  // A saved rectangle keeps its full size, 3 rows by 2 columns, even though row 26 is below the
  // display; otherwise a later restore would find its cells in the wrong places.
  EXPECT_EQ(b.size(), 6u);
}

TEST_F(TextScreenTest, ScreenCopiesSendEveryRowWithCrLfAndStopAtARefusal) {
  // The cast is not checked at run time; it holds only while the fixture installs a MemoryPrinter.
  MemoryPrinter& port = static_cast<MemoryPrinter&>(pc().printer());
  print_at("TOP", 1, 1, 0x1F);
  print_at("END", 50, 78, 0x1F);
  fill_rect(1, 1, 1, 2, 0x20, 'q', 2);
  // A printed row is 80 characters padded with blanks, then CR and LF, which makes 82 bytes.
  auto row = [](const std::string& text) {
    return text + std::string(size_t(80) - text.size(), ' ') + "\r\n";
  };

  // Adapter 3 prints 25 rows and adapter 7 prints 50. Page -1 is the page on display; page 2 has
  // only the "qq" written above.
  struct Case {
    int adapter, page, rows;
    std::string first;
  } cases[] = {{7, -1, 50, "TOP"}, {3, -1, 25, "TOP"}, {7, 2, 50, "qq"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter * 10 + c.page);
    pc().adapter_code = c.adapter;
    int printer = 1;
    size_t jobs = port.jobs.size();
    print_screen(printer, c.page);
    EXPECT_EQ(printer, 1);
    ASSERT_EQ(port.jobs.size(), jobs + 1);  // one copy, one job
    const std::string& job = port.jobs.back();
    ASSERT_EQ(job.size(), size_t(c.rows) * 82);
    EXPECT_EQ(job.substr(0, 82), row(c.first));
    EXPECT_EQ(job.substr(82, 82), row(""));
    if (c.rows == 50 && c.page == -1) {
      EXPECT_EQ(job.substr(49 * 82), std::string(77, ' ') + "END\r\n");
    }
  }

  // A printer that goes off: printing stops at the refused character, and a copy asked for
  // with the printer already reported off sends nothing.
  pc().adapter_code = 7;
  // Row one takes 82 of the 100 accepted characters, which leaves 18 blanks of row two in the job.
  // The refusal turns the printer variable to -1, and with that value the next call opens no job
  // at all.
  port.refuse_after(100);
  int printer = 1;
  print_screen(printer, -1);
  EXPECT_EQ(printer, -1);
  EXPECT_EQ(port.jobs.back(), row("TOP") + std::string(18, ' '));
  size_t jobs = port.jobs.size();
  print_screen(printer, -1);
  EXPECT_EQ(printer, -1);
  EXPECT_EQ(port.jobs.size(), jobs);
}

TEST_F(TextScreenTest, ScreenCopiesSendLookAlikesForTheGlyphsThatPrintersTakeAsControls) {
  MemoryPrinter& port = static_cast<MemoryPrinter&>(pc().printer());
  pc().adapter_code = 7;
  // The cells are written directly, one code per column, so codes 0 to 31 land in columns 1 to 32
  // of the first row.
  for (int b = 0; b < 32; ++b)
    pc().video.at(1, 1 + b) = uint16_t(0x0700 | b);
  pc().video.at(1, 33) = 0x077F;
  pc().video.at(1, 34) = 0x0720;
  pc().video.at(1, 35) = 0x07FE;  // glyphs from 32 up go as they are
  pc().video.at(1, 36) = 0x0741;
  int printer = 1;
  print_screen(printer, -1);
  ASSERT_EQ(printer, 1);
  const std::string& job = port.jobs.back();
  ASSERT_EQ(job.size(), 50u * 82);
  // Each glyph is replaced by exactly one character, so the columns stay aligned on paper. The
  // literal is split before the final "A", which would otherwise be read as another digit of the
  // hex escape.
  EXPECT_EQ(job.substr(0, 36),
            " oo****\xF9\xDBo\xDBoo***><|!PS\xDC|^v><\xC0-^v^ \xFE"
            "A");
  // Positions 80 and 81 of every 82 bytes are the CR and LF that end a row; all others must be
  // printable.
  for (size_t i = 0; i < job.size(); ++i)
    if (i % 82 < 80) {
      ASSERT_GE(uint8_t(job[i]), 32) << "byte " << i;
    }
  // The ▼ of the region labels and the arrows of the hints read as such on paper.
  EXPECT_EQ(job[31], 'v');
  EXPECT_EQ(job[24], '^');
}

TEST_F(TextScreenTest, ScreenRowsCursorAndMouseHiddenDrawing) {
  // The reset has to come first, because showing the pointer has no effect before it, and the hide
  // level checked near the end would not be 0.
  mouse_reset();
  mouse_show();
  set_screen_rows(25);
  EXPECT_EQ(get_video_state().rows, 25);
  // The range of the pointer follows the line count: 24 * 8 = 192 for 25 rows, and 392 again for
  // 50.
  EXPECT_EQ(pc().mouse.max_y, 24 * 8);
  set_screen_rows(50);
  EXPECT_EQ(get_video_state().rows, 50);
  EXPECT_EQ(get_video_state().columns, 80);
  EXPECT_EQ(pc().mouse.max_y, 49 * 8);  // the pointer reaches the new rows

  int start, end;
  set_cursor_shape(3, 7);
  get_cursor_shape(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);

  print_at("junk", 1, 1, 0x4F);
  locate(9, 9);
  // Clearing also sends the cursor to the first cell and sets attribute 7 down to the last row.
  clear_screen();
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_EQ(text_at(1, 1, 4), "    ");
  EXPECT_EQ(attr_at(50, 80), 7);

  // The pointer is shown again after every operation that hides it.
  paint_rect(1, 1, 1, 1, 7);
  CellBuffer one;
  save_rect(1, 1, 1, 1, one);
  EXPECT_EQ(pc().mouse.hide_level, 0);

  ring_bell();
  // The console counts its bells, so this also shows that none of the calls before it rang one.
  EXPECT_EQ(console_.bells(), 1);
}

}  // namespace
}  // namespace brackivo
