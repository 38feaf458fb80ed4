#pragma once
// The notice shown while the terminal is smaller than the text mode, and the keys that end
// the program from it.

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace brackivo {

// The notice's lines, word-wrapped to the width there is: the least size that works (80
// columns, and rows_needed rows where the terminal has fewer) and the size it has.
std::vector<std::string> size_notice_lines(int rows_needed, int cols, int rows);

// q, Esc and Ctrl+C: the program can be left without making the terminal larger.
bool is_notice_quit_key(const KeyStroke& key);

}  // namespace brackivo
