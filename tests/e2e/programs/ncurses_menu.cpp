// The baseline of the benchmarks: the least a menu on the terminal library costs. A plain
// menu as the peers draw one: a caption and five one-line items on a coloured screen, the
// current one lit; Up and Down move the highlight, q quits; it waits in getch.
#include <curses.h>
#include <locale.h>

namespace {

void draw_item(int i, bool lit) {
  attron(COLOR_PAIR(lit ? 2 : 1) | (lit ? A_BOLD : 0));
  mvprintw(10 + i, 30, "   Menu item %d    ", i + 1);
  attroff(COLOR_PAIR(lit ? 2 : 1) | (lit ? A_BOLD : 0));
}

}  // namespace

int main() {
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
