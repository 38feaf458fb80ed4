#pragma once
// Values that the toolkit keeps from one use to the next for the whole run of the program.
// They live on the machine, so that each test starts afresh. What the dialogs remember is
// in the pool (core/pool.h).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brackivo {

struct ProgramMemory {
  // Pop-up list: the last release over an item (tick and item) for double clicks.
  uint32_t list_last_release_tick = 0;
  int16_t list_last_release_item = 0;
  bool list_has_release = false;
  // Screen library: the delay calibrations of the two paced effects.
  uint32_t door_calibration = 0;
  uint32_t wipe_calibration = 0;
  // Line editor: the field of the last fresh start, for resumed edits.
  struct LineField {
    bool set_up = false;
    int row = 0, left = 0, length = 0, page = 0;
    bool upper_case = false, insert = false;
    uint8_t shape_start = 6, shape_end = 7;  // the cursor shape found at the fresh start
    int exit_col = 0;                        // where the last edit ended
  } line_field;
  // Window manager: how many windows are open (levels past ten are only counted) and, for
  // each drawn level, its rectangle and the cells it covers.
  struct WindowLevel {
    int top = 0, left = 0, bottom = 0, right = 0;
    std::vector<uint16_t> saved;
  };
  int window_depth = 0;
  std::array<WindowLevel, 10> windows;
  // Print jobs: how many PrintJob objects are making the sheet now (one sheet, one job).
  int print_job_depth = 0;
};

}  // namespace brackivo
