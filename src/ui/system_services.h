#pragma once
// The lowest layer of the toolkit: adapter detection, the mouse pointer, clock, waits,
// the speaker and the last filled item of a list. File services are in platform/dos_files.h.

#include <cstdint>
#include <string>
#include <vector>

namespace brackivo {

// Adapter codes 1..11. On a terminal: 7 for a colour display, 6 (a monochrome mode that
// still allows 50 rows) for one without colours. Cached after the first call.
int16_t detect_adapter();

// -1 when a mouse driver answers, else 0. Resets the driver.
int16_t mouse_reset();
// Whether mouse_reset has run and found a driver; every mouse operation is a no-op until then.
bool mouse_available();
void mouse_show();
void mouse_hide();

// The 32-bit tick count, about 18.2 a second.
uint32_t read_ticks();
// Waits until the tick count has changed n times; n <= 0 returns at once.
void wait_ticks(int n);
// Passes per tick of the delay loop; here a fixed unit, since delays are timed waits.
uint32_t calibrate_delay();
// Waits n units of 1/44 tick (about 1.25 ms); n <= 0 returns at once.
void delay_units(int n, uint32_t calibration);
// The speaker is silent on a terminal, but a tone still takes its ticks. Below 37 Hz it
// returns at once.
void play_tone(int frequency, int ticks);

// Over items[first] .. items[first + count - 1]: the 1-based position of the last
// non-empty text, 0 if all are empty. Positions beyond the list count as empty.
int last_filled_item(const std::vector<std::string>& items, int first, int count);

// A pause that a key press ends early; the key stays in the keyboard buffer.
void pause_ticks_or_key(int ticks);

}  // namespace brackivo
