// The baseline of the benchmarks: the least a menu on the terminal library costs. A plain
// menu as the peers draw one: a caption and five one-line items on a coloured screen, the
// current one lit; Up and Down move the highlight, q quits; it waits in getch.
// With --doors it first opens the screen as the program's title does: 39 frames, each two
// more columns of the screen from the centre outwards, the k-th after k/44 of a PC clock
// tick (k = 40 down to 2), each sent in one write: the floor of the title's effect, its
// wake-ups and writes with next to no work between them.
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>

namespace {

void draw_item(int i, bool lit) {
  attron(COLOR_PAIR(lit ? 2 : 1) | (lit ? A_BOLD : 0));
  mvprintw(10 + i, 30, "   Menu item %d    ", i + 1);
  attroff(COLOR_PAIR(lit ? 2 : 1) | (lit ? A_BOLD : 0));
}

void open_doors() {
  const double tick_ms = 65536.0 * 1000.0 / 1193182.0;
  char frame[8192];
  for (int k = 40; k >= 2; --k) {
    napms(int(k * tick_ms / 44.0 + 0.5));
    // Columns k and 81 - k (1-based) show, as the least a program must send for them: a
    // move and a character for every cell, in one write.
    int n = k == 40 ? snprintf(frame, sizeof frame, "\033[30;46m") : 0;
    for (int row = 1; row <= LINES; ++row)
      for (int col : {k, 81 - k})
        n += snprintf(frame + n, sizeof frame - size_t(n), "\033[%d;%dH%c", row, col,
                      row % 4 == 1 ? '=' : ' ');
    if (write(STDOUT_FILENO, frame, size_t(n)) != n) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(1, COLOR_BLACK, COLOR_CYAN);
  init_pair(2, COLOR_WHITE, COLOR_RED);
  init_pair(3, COLOR_BLACK, COLOR_BLUE);
  if (argc > 1 && strcmp(argv[1], "--doors") == 0) open_doors();
  bkgd(COLOR_PAIR(3));
  mvprintw(8, 35, "MAIN MENU");
  int current = 0;
  for (int i = 0; i < 5; ++i)
    draw_item(i, i == current);
  refresh();
  for (int key; (key = getch()) != 'q';) {
    int next = current;
    if (key == KEY_DOWN) next = (current + 1) % 5;
    if (key == KEY_UP) next = (current + 4) % 5;
    if (next == current) continue;
    draw_item(current, false);
    draw_item(next, true);
    current = next;
    refresh();
  }
  endwin();
  return 0;
}
