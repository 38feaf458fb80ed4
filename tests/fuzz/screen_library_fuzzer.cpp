// Fuzz target for the screen-library reader and the packed-screen decoders. The first byte
// of an input picks what is fed and how the machine is set up:
//   bit 7 set:   the rest is a packed image, fed to show_packed_screen and unpack_screen;
//   bit 7 clear: the rest is a library file, displayed by name.
// Bits 0-6 choose the adapter, the line count, the colour mode and the buffer height.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/scripted_console.h"
#include "ui/screen_display.h"
#include "ui/screen_library.h"
#include "ui/text_screen.h"

namespace {

// The library file lives in a folder of its own; the fuzzer keeps the current directory,
// where its corpus paths point.
const std::string& scratch_library() {
  static const std::string path = [] {
    char folder[] = "/tmp/brackivo-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    static std::string made = folder;
    // Leave no scratch folder behind when the run ends.
    std::atexit([] {
      std::remove((made + "/FUZZ.QSL").c_str());
      rmdir(made.c_str());
    });
    return made + "/FUZZ";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brackivo;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;

  ScriptedConsole console;
  Machine machine(console);
  MachineScope scope(machine);
  machine.video.set_rows((mode & 1) ? 25 : 50);
  machine.adapter_code = (mode >> 1) % 12;  // 0: detected
  const int colour_mode = (mode >> 4) & 7;

  try {
    if (mode & 0x80) {
      std::vector<uint8_t> packed(data, data + size);
      show_packed_screen(packed, colour_mode);
      CellBuffer buffer(size_t(kColumns) * size_t(1 + (mode & 0x3F) % 50));
      unpack_screen(packed, buffer, colour_mode);
      return 0;
    }
    if (FILE* f = std::fopen((scratch_library() + ".QSL").c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
    // Ask for the first entry's name so that inputs get past the directory search.
    std::string name = "A";
    if (size >= 7 + 14 + 14) {
      name.assign(reinterpret_cast<const char*>(data) + 7 + 14 + 6, 8);
      name.resize(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
    }
    std::string library = scratch_library();
    int16_t word = 0, error = 0;
    display_screen(library, name, colour_mode, word, error);
    if (error != -1 && error != 1 && error != 2) std::abort();
  } catch (const ScriptExhausted&) {
  }
  return 0;
}
