#pragma once
// The system's message box: a window framed and painted in 79 (bright white on red), its
// texts in 78 (yellow on red), the bell, and a three-second pause that a key ends early.

#include <string>
#include <vector>

#include "ui/rect.h"

namespace brackivo {

struct MessageLine {
  int row;
  int col;
  std::string text;
};

void message_box(const Rect& box, const std::vector<MessageLine>& lines);

// A question in the same colours: the bell, the window and its lines, then the one-key
// Y/N prompt one cell after the last line, repeated until Enter. Y or N replace `answer`;
// returns whether the answer, in upper case, is "Y".
bool question_box(const Rect& box, const std::vector<MessageLine>& lines, std::string answer);

// The usual box: in the middle of the screen, below the centre menus.
inline constexpr Rect kUsualBox{19, 26, 27, 54};

// The usual box with three lines at rows 21, 23 and 25 from column `col` (27 in the result
// screens, 30 in the rounds).
void message_box3(const std::string& line1, const std::string& line2, const std::string& line3,
                  int col = 27);

}  // namespace brackivo
