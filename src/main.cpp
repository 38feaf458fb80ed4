// The brackivo program: an office pool on the 64-team basketball tournament.
#include <cstdio>

int main() {
  std::puts("brackivo: not built yet");
  return 0;
}
