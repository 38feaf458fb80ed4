// qsl_pack: builds a screen library from screen sources.
//   qsl_pack OUTPUT.QSL SOURCE.screen...
// The screens go into the library in the order given; the file is written only when every
// source is sound, so a broken design never leaves a half-built library behind.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "screen_source.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qsl_pack OUTPUT.QSL SOURCE.screen...\n");
    return 2;
  }
  std::vector<qsl::Screen> screens;
  std::set<std::string> names;
  for (int i = 2; i < argc; ++i) {
    std::string text;
    if (!qsl::read_whole_file(argv[i], text)) {
      std::fprintf(stderr, "qsl_pack: cannot read %s\n", argv[i]);
      return 1;
    }
    qsl::Screen s;
    std::string error;
    if (!qsl::parse_source(text, s, error)) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      return 1;
    }
    if (!names.insert(s.name).second) {
      std::fprintf(stderr, "%s: screen %s is defined twice\n", argv[i], s.name.c_str());
      return 1;
    }
    screens.push_back(std::move(s));
  }
  std::string bytes, error;
  if (!qsl::write_library(screens, bytes, error)) {
    std::fprintf(stderr, "qsl_pack: %s\n", error.c_str());
    return 1;
  }
  std::string temp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "qsl_pack: cannot write %s\n", temp.c_str());
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "qsl_pack: cannot replace %s\n", argv[1]);
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
