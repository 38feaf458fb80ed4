// qsl_dump: shows the screens of a library as text.
//   qsl_dump LIBRARY.QSL            every screen, as screen sources
//   qsl_dump LIBRARY.QSL NAME...    only the named screens
//   qsl_dump -l LIBRARY.QSL         the directory: name, display word, rectangle, size
// The source form packs back to the same screen, so a dump can be edited and re-packed.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "screen_source.h"

int main(int argc, char** argv) {
  bool list = argc > 1 && std::strcmp(argv[1], "-l") == 0;
  int first = list ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: qsl_dump [-l] LIBRARY.QSL [NAME...]\n");
    return 2;
  }
  std::string bytes;
  if (!qsl::read_whole_file(argv[first], bytes)) {
    std::fprintf(stderr, "qsl_dump: cannot read %s\n", argv[first]);
    return 1;
  }
  std::vector<qsl::Screen> screens;
  std::string error;
  if (!qsl::read_library(bytes, screens, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[first], error.c_str());
    return 1;
  }
  std::set<std::string> wanted;
  for (int i = first + 1; i < argc; ++i) {
    std::string n = argv[i];
    for (char& c : n)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    wanted.insert(n);
  }
  int shown = 0;
  for (const qsl::Screen& s : screens) {
    if (!wanted.empty() && !wanted.count(s.name)) continue;
    ++shown;
    if (list) {
      std::printf("%-8s  display %6d (rows %d, effect %d)  area %d %d %d %d  %zu bytes packed\n",
                  s.name.c_str(), s.display_word, s.display_word / 256, s.display_word % 256, s.top,
                  s.left, s.bottom, s.right, qsl::pack_image(s).size());
    } else {
      if (shown > 1) std::printf("\n");
      std::fputs(qsl::write_source(s).c_str(), stdout);
    }
  }
  if (!wanted.empty() && shown < int(wanted.size())) {
    std::fprintf(stderr, "qsl_dump: some named screens are not in the library\n");
    return 1;
  }
  return 0;
}
