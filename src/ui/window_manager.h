#pragma once
// WINDOMGR: framed pop-up windows on a stack of ten, each restoring exactly what lay under
// it (the window and its shadow) when it closes.

namespace brackivo {

// number 0: the newest level. action 1 open, 0 close. frame_attr 0: no frame.
void manage_window(int number, int action, int top, int left, int bottom, int right,
                   int frame_attr);
int open_window_count();

}  // namespace brackivo
