#pragma once
// Builds the bytes of one presented frame: what differs between the page and what the
// terminal shows, as cursor moves, attribute changes and glyphs, in one buffer that goes out
// in one write. The sequences come from the terminal's description; building is pure.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal_console_cells.h"

namespace brackivo {

struct TerminalCapabilities {
  Rendering rendering = Rendering::kSixteenColours;
  bool utf8 = true;
  // The sequence that puts the cursor at a 0-based row and column.
  std::function<std::string(int row, int col)> move;
  // `move` is the usual "CSI row;col H" (1-based): the encoder writes it itself, without a
  // call through `move` and a string for every move of every frame.
  bool ansi_move = false;
  std::string clear;  // clears the screen and homes the cursor
  std::string normal, bold, dim, underline, reverse, blink;
  std::array<std::string, 16> foreground;  // by ANSI number; empty without colour
  std::array<std::string, 8> background;
  std::string enter_line_drawing, leave_line_drawing;
  // Makes the line-drawing set the one the enter sequence selects (where that is a shift to
  // a second set, as in tmux and screen); sent with every whole frame, so that a terminal
  // reset meanwhile (a suspend, another program) draws lines again.
  std::string enable_line_drawing;
  // The terminal's character for each VT100 line-drawing letter, 0 where it has none.
  std::array<char, 128> line_drawing{};
  std::string hide_cursor, show_cursor, show_block_cursor;
  // The terminal repeats the last character written n more times on "CSI n b".
  bool repeats = false;
  // Writing the last cell of the screen scrolls it (automatic margins, no deferred wrap).
  bool last_cell_scrolls = false;
  // Frames wrapped in begin and end are shown at once (synchronized output), when not empty.
  std::string begin_frame, end_frame;
};

struct CursorState {
  int row = 0, col = 0;  // 0-based
  int visibility = 1;    // 0 hidden, 1 normal, 2 block
  bool operator==(const CursorState&) const = default;
};

class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalCapabilities caps);

  // What the terminal shows is unknown (start, resize, after a notice): the next frame
  // clears and paints every cell.
  void invalidate() { whole_ = true; }
  // Wraps every frame in the synchronized-output markers, for a terminal that knows them.
  void synchronize(bool on);

  // Appends to out what brings the terminal from what it shows to `cells` (rows x 80, PC
  // cells of character and attribute) with the cursor as given. Appends nothing when the
  // terminal shows all of it already. With a `budget`, a frame that is not whole stops at
  // the first row that begins past so many bytes (the rest waits for the next frame); false
  // then.
  bool encode(const uint16_t* cells, int rows, CursorState cursor, std::string& out,
              size_t budget = 0);

  // How many cells the next frame would write (all of them when it would be whole).
  int changed_cells(const uint16_t* cells, int rows) const;

  // The look of a cell (character and attribute) as this terminal shows it.
  CellLook look(uint16_t cell) const;
  const TerminalCapabilities& capabilities() const { return caps_; }

 private:
  void set_look(const CellLook& look, std::string& out);
  void put_glyph(uint8_t ch, std::string& out);
  void move_to(int row, int col, std::string& out);

  TerminalCapabilities caps_;
  bool has_dim_;
  std::array<std::string, 256> utf8_glyphs_;
  // The look of each attribute, and of each attribute on a blank, worked out once.
  std::array<CellLook, 256> looks_, blank_looks_;
  std::vector<uint16_t> shown_;
  int shown_rows_ = 0;
  bool whole_ = true;
  CellLook current_{};
  bool look_known_ = false;
  bool in_line_drawing_ = false;
  int row_ = -1, col_ = -1;  // where the terminal's cursor is, -1: not known
  CursorState cursor_{};
  bool cursor_known_ = false;
};

}  // namespace brackivo
