#include "platform/terminal_console_frame.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/cp437.h"
#include "platform/video.h"

namespace brackivo {

namespace {

// A run of unchanged cells this short, in the look already set, is cheaper written again
// than jumped over with a cursor move.
constexpr int kRewriteGap = 3;

// Line drawing for a terminal without the alternate character set.
char plain_line_drawing(char letter) {
  switch (letter) {
    case 'q':
    case 'o':
    case 'p':
    case 'r':
    case 's':
      return '-';
    case 'x':
      return '|';
    case 'a':
    case '0':
    case 'h':
    case 'g':
      return '#';
    case '~':
      return 'o';
    case ',':
      return '<';
    case '+':
      return '>';
    case '.':
      return 'v';
    case '-':
      return '^';
    case 'y':
      return '<';
    case 'z':
      return '>';
    case 'f':
      return '\'';
    default:
      return '+';
  }
}

// The first column from `c` on where the two rows differ, kColumns when none: four cells at
// a time, since most of a changed row is mostly unchanged.
int next_difference(const uint16_t* a, const uint16_t* b, int c) {
  for (; c + 4 <= kColumns; c += 4) {
    uint64_t x, y;
    std::memcpy(&x, a + c, sizeof x);
    std::memcpy(&y, b + c, sizeof y);
    if (x != y) break;
  }
  while (c < kColumns && a[c] == b[c])
    ++c;
  return c;
}

}  // namespace

FrameEncoder::FrameEncoder(TerminalCapabilities caps)
    : caps_(std::move(caps)), has_dim_(!caps_.dim.empty()) {
  for (int b = 0; b < 256; ++b) {
    utf8_glyphs_[size_t(b)] = utf8_encode(cp437_to_unicode(uint8_t(b)));
    looks_[size_t(b)] = cell_look(uint8_t(b), 'A', caps_.rendering, has_dim_);
    blank_looks_[size_t(b)] = cell_look(uint8_t(b), ' ', caps_.rendering, has_dim_);
  }
}

void FrameEncoder::synchronize(bool on) {
  caps_.begin_frame = on ? "\033[?2026h" : "";
  caps_.end_frame = on ? "\033[?2026l" : "";
}

CellLook FrameEncoder::look(uint16_t cell) const {
  return (is_blank_glyph(cell_char(cell)) ? blank_looks_ : looks_)[cell_attr(cell)];
}

int FrameEncoder::changed_cells(const uint16_t* cells, int rows) const {
  if (whole_ || rows != shown_rows_) return rows * kColumns;
  int n = 0;
  for (size_t i = 0; i < size_t(rows) * kColumns; ++i)
    n += shown_[i] != cells[i];
  return n;
}

void FrameEncoder::set_look(const CellLook& look, std::string& out) {
  if (look_known_ && look == current_) return;
  if (look_known_ && look.bold == current_.bold && look.dim == current_.dim &&
      look.underline == current_.underline && look.reverse == current_.reverse &&
      look.blink == current_.blink && look.fg >= 0 && look.bg >= 0) {
    // Only the colours differ: no reset needed.
    if (look.fg != current_.fg) out += caps_.foreground[size_t(look.fg)];
    if (look.bg != current_.bg) out += caps_.background[size_t(look.bg)];
    current_ = look;
    return;
  }
  out += caps_.normal;
  // The normal-attributes sequence may leave the line-drawing set too.
  if (!caps_.leave_line_drawing.empty() &&
      caps_.normal.find(caps_.leave_line_drawing) != std::string::npos)
    in_line_drawing_ = false;
  if (look.bold) out += caps_.bold;
  if (look.dim) out += caps_.dim;
  if (look.underline) out += caps_.underline;
  if (look.reverse) out += caps_.reverse;
  if (look.blink) out += caps_.blink;
  if (look.fg >= 0) out += caps_.foreground[size_t(look.fg)];
  if (look.bg >= 0) out += caps_.background[size_t(look.bg)];
  current_ = look;
  look_known_ = true;
}

void FrameEncoder::put_glyph(uint8_t ch, std::string& out) {
  if (caps_.utf8) {
    out += utf8_glyphs_[ch];
    return;
  }
  AsciiFallback f = cp437_ascii_fallback(ch);
  char shown = f.ascii;
  bool line = false;
  if (f.acs) {
    char terminal_char = caps_.line_drawing[size_t(uint8_t(f.acs)) & 127];
    if (terminal_char && !caps_.enter_line_drawing.empty()) {
      shown = terminal_char;
      line = true;
    } else {
      shown = plain_line_drawing(f.acs);
    }
  }
  if (line != in_line_drawing_) {
    out += line ? caps_.enter_line_drawing : caps_.leave_line_drawing;
    in_line_drawing_ = line;
  }
  out.push_back(shown);
}

void FrameEncoder::move_to(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  if (caps_.ansi_move) {
    char buf[16] = "\033[";
    char* end = std::to_chars(buf + 2, buf + 8, row + 1).ptr;
    *end++ = ';';
    end = std::to_chars(end, buf + 14, col + 1).ptr;
    *end++ = 'H';
    out.append(buf, size_t(end - buf));
  } else {
    out += caps_.move(row, col);
  }
  row_ = row;
  col_ = col;
}

bool FrameEncoder::encode(const uint16_t* cells, int rows, CursorState cursor, std::string& out,
                          size_t budget) {
  const size_t start = out.size();
  const size_t count = size_t(rows) * kColumns;
  if (rows != shown_rows_) whole_ = true;
  if (whole_) {
    look_known_ = false;
    out += caps_.enable_line_drawing;
    set_look(look(make_cell(' ', 0x07)), out);
    out += caps_.clear;
    row_ = col_ = -1;
    shown_.assign(count, 0);
    cursor_known_ = false;
  }
  bool drawn = whole_;
  bool complete = true;
  for (int r = 0; r < rows; ++r) {
    if (budget > 0 && !whole_ && out.size() - start >= budget) {
      complete = false;
      break;
    }
    const uint16_t* row_cells = cells + size_t(r) * kColumns;
    uint16_t* shown = shown_.data() + size_t(r) * kColumns;
    if (!whole_ && std::equal(row_cells, row_cells + kColumns, shown)) continue;
    for (int c = 0; c < kColumns; ++c) {
      if (!whole_ && shown[c] == row_cells[c]) {
        c = next_difference(row_cells, shown, c) - 1;
        continue;
      }
      if (caps_.last_cell_scrolls && r == rows - 1 && c == kColumns - 1) continue;
      // Write through a short unchanged stretch of the same look instead of moving.
      if (row_ == r && col_ < c && c - col_ <= kRewriteGap && look_known_) {
        bool same = true;
        for (int g = col_; g < c && same; ++g)
          same = look(row_cells[g]) == current_;
        if (same) {
          for (int g = col_; g < c; ++g) {
            CellLook l = look(row_cells[g]);
            put_glyph(l.blank ? ' ' : cell_char(row_cells[g]), out);
          }
          col_ = c;
        }
      }
      move_to(r, c, out);
      CellLook l = look(row_cells[c]);
      set_look(l, out);
      const uint8_t ch = l.blank ? ' ' : cell_char(row_cells[c]);
      put_glyph(ch, out);
      shown[c] = row_cells[c];
      drawn = true;
      if (caps_.repeats && caps_.utf8) {
        // A run of the same cell (a line, a fill) as one character and a repeat, where
        // that is shorter; only over cells that changed, the others the terminal shows
        // already. Never into the last two columns: terminals disagree on where a repeat
        // that reaches them leaves the cursor.
        const int last = kColumns - 3;
        int run = 0;
        while (c + run < last && row_cells[c + run + 1] == row_cells[c] &&
               (whole_ || shown[c + run + 1] != row_cells[c]))
          ++run;
        if (run > 0) {
          char repeat[8] = "\033[";
          char* end = std::to_chars(repeat + 2, repeat + 6, run).ptr;
          *end++ = 'b';
          const size_t repeat_size = size_t(end - repeat);
          if (size_t(run) * utf8_glyphs_[ch].size() > repeat_size) {
            out.append(repeat, repeat_size);
            for (int k = 1; k <= run; ++k)
              shown[c + k] = row_cells[c];
            c += run;
          }
        }
      }
      // Past the last column the cursor's place depends on the terminal: move explicitly.
      col_ = c + 1 < kColumns ? c + 1 : -1;
      if (col_ < 0) row_ = -1;
    }
  }
  shown_rows_ = rows;
  whole_ = false;

  if (drawn && in_line_drawing_) {
    out += caps_.leave_line_drawing;
    in_line_drawing_ = false;
  }
  if (cursor_known_ && cursor == cursor_ && !drawn) return complete;
  if (!cursor_known_ || cursor.visibility != cursor_.visibility) {
    const std::string& show = cursor.visibility == 0 ? caps_.hide_cursor
                              : cursor.visibility == 2 && !caps_.show_block_cursor.empty()
                                  ? caps_.show_block_cursor
                                  : caps_.show_cursor;
    out += show;
  }
  move_to(cursor.row, cursor.col, out);
  cursor_ = cursor;
  cursor_known_ = true;
  if (out.size() > start && !caps_.begin_frame.empty()) {
    out.insert(start, caps_.begin_frame);
    out += caps_.end_frame;
  }
  return complete;
}

}  // namespace brackivo
