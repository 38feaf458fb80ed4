#pragma once
// Screen copies to the printer.

namespace brackivo {

// Sends the characters of the page to the printer, CR LF after every row; on a refused
// character printing stops and printer becomes -1.
void print_screen(int& printer, int page);

}  // namespace brackivo
