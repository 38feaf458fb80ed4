#pragma once
// The signals the terminal console answers: a quit request (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT), a resize, a stop request (SIGTSTP) and a continue (SIGCONT) only set flags and wake the
// waiting console through a pipe; a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes
// the precomputed restore string, puts the saved terminal modes back and is raised again.

#include <csignal>
#include <cstddef>
#include <string>

namespace brackivo {

// Thrown out of a wait when a quit signal arrived; unwinds the program to run_on_terminal.
struct QuitSignal {
  int number;
};

// Saves the terminal's modes, opens the wake pipe and installs the handlers. Returns the
// read end of the pipe, or -1 when no pipe could be made (nothing is installed then).
int install_terminal_signals();
// Puts the previous handlers back and closes the pipe.
void remove_terminal_signals();

// What a fatal signal writes to the terminal; active only between arm and disarm.
void arm_fatal_restore(const std::string& restore);
void disarm_fatal_restore();
// The modes saved at installation (raw mode is left by putting them back).
void restore_saved_terminal_modes();
// Keys byte by byte, unechoed, with no signal characters and no flow control.
void enter_raw_mode();

// The quit signal that arrived (0: none), and a way to make one up (the terminal closed).
int pending_quit_signal();
void set_quit_signal(int number);
// True once after each SIGWINCH.
bool take_resize_signal();
// True once after each SIGTSTP (the program is asked to stop) and each SIGCONT (it was
// stopped, by any signal, and goes on: the terminal may have been changed meanwhile).
bool take_stop_signal();
bool take_continue_signal();
// Empties the wake pipe.
void drain_wake_pipe(int read_fd);

// write() until done, retried after EINTR; async-signal-safe. False when the terminal
// refused the bytes.
bool write_all(int fd, const char* p, size_t n);

}  // namespace brackivo
