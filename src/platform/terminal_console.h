#pragma once
// The real terminal as the console of the emulated PC.

#include <functional>

namespace brackivo {

// Runs body on a machine backed by the terminal, installed as pc(). When standard input or
// output is not a terminal it prints a clear message and returns 2 without running body.
// The terminal is restored on every way out: a normal return, an exception, SIGINT,
// SIGTERM, SIGHUP, SIGQUIT (restored, then the signal is raised again) and a fatal signal.
int run_on_terminal(const std::function<int()>& body);

}  // namespace brackivo
