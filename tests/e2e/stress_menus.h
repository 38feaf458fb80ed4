#pragma once
// What the crash, stress and signal tests share: a pool folder of their own, and walking the
// real program's box menus in the pseudo-terminal (a menu drops keys typed while it redraws,
// so each key waits for the menu to take it).

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/pty_harness.h"

namespace brackivo::e2e {

using Boxes = std::vector<std::pair<int, int>>;  // the top left cell of every box
inline const Boxes kMainMenuBoxes = {{10, 29}, {18, 29}, {26, 29}, {34, 29}, {42, 29}};
inline const Boxes kSetMenuBoxes = {{15, 48}, {22, 48}, {29, 48}};
inline const Boxes kPlayerMenuBoxes = {{15, 48}, {22, 48}, {29, 48}, {36, 48}};
inline const Boxes kUpdateMenuBoxes = {{2, 30},  {9, 30},  {16, 30}, {23, 30},
                                       {30, 30}, {37, 30}, {44, 30}};
inline const Boxes kChooserBoxes = {{9, 29}, {16, 29}, {23, 29}, {30, 29}, {37, 29}, {37, 43}};

// The lit box (its corner in bright white), 0 while none or more than one is.
inline int lit_box(const PtyProcess& p, const Boxes& boxes) {
  int found = 0;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (p.cell(boxes[i].first, boxes[i].second).fg == 15) {
      if (found) return 0;
      found = int(i) + 1;
    }
  return found;
}

// Waits for the menu's screen (its caption shown, then the drawing over, one box lit) and
// walks to the item; true when it stands there. The Enter that carries it out is the
// caller's, so that it can be timed.
inline bool walk_to(PtyProcess& p, const char* caption, const Boxes& boxes, int item,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(8000)) {
  using std::chrono::milliseconds;
  if (!p.wait_for_text(caption, timeout)) return false;
  // A screen is drawn in steps a clock tick apart: it is done when the output rests.
  do {
    if (!p.wait_until([&] { return lit_box(p, boxes) != 0; }, timeout)) return false;
    p.settle(milliseconds(70), timeout);
  } while (lit_box(p, boxes) == 0);
  for (int guard = 0; lit_box(p, boxes) != item; ++guard) {
    if (guard > 10) return false;
    const int before = lit_box(p, boxes);
    p.down();
    if (!p.wait_until([&] { return lit_box(p, boxes) != 0 && lit_box(p, boxes) != before; },
                      timeout))
      return false;
    // The redraw that lit the box ends before the menu looks for the next key.
    p.settle(milliseconds(5), timeout);
  }
  return true;
}

inline bool choose(PtyProcess& p, const char* caption, const Boxes& boxes, int item) {
  if (!walk_to(p, caption, boxes, item)) return false;
  p.enter();
  return true;
}

// The captions of the menus.
// The characters of `len` cells from (row, col), as UTF-8.
inline std::string cells_text(const PtyProcess& p, int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; ++c)
    s += p.cell(row, c).utf8;
  return s;
}

// One pick on a pick screen: Enter opens the two-line pop-up, Home or End takes the line,
// Enter picks it; true once the winner shows at its place (a 10-character name fills it).
inline bool pick_from_pop_up(PtyProcess& p, int row, int col, int line, const std::string& winner) {
  p.enter();
  p.key(line == 1 ? VTERM_KEY_HOME : VTERM_KEY_END);
  p.enter();
  return p.wait_until([&] {
    return cells_text(p, row, col, int(winner.size()) + 1) == winner + " " ||
           (winner.size() == 10 && cells_text(p, row, col, 10) == winner);
  });
}

inline constexpr const char* kMainMenuCaption = "MAIN MENU";
inline constexpr const char* kSetMenuCaption = "SET UP TOURNAMENT";
inline constexpr const char* kPlayerMenuCaption = "PLAYERS";
inline constexpr const char* kUpdateMenuCaption = "ROUNDS";
inline constexpr const char* kChooserCaption = "CHOOSE A REGION";

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void put_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Told of every pool folder fresh_pool makes, when set: the end-to-end tests remove a
// test's folders when it passes and keep them, saying where, when it fails
// (pool_folders.cpp); a benchmark keeps its folder.
inline std::function<void(const std::filesystem::path&)>& on_pool_made() {
  static std::function<void(const std::filesystem::path&)> note;
  return note;
}

// A pool folder under the build folder, emptied first, with the screen library in it.
inline std::filesystem::path fresh_pool(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path pool = fs::path(BRACKIVO_BUILD_DIR) / "e2e-pools" / name;
  fs::remove_all(pool);
  fs::create_directories(pool);
  fs::copy_file(fs::path(BRACKIVO_BUILD_DIR) / "NCAA.QSL", pool / "NCAA.QSL");
  if (on_pool_made()) on_pool_made()(pool);
  return pool;
}

// The real program started in the pool folder, its sheets thrown away.
inline LaunchOptions in_pool(const std::filesystem::path& pool) {
  LaunchOptions options;
  options.path = BRACKIVO_BINARY;
  options.working_dir = pool.string();
  options.env.push_back({"BRACKIVO_PRINTER", "/dev/null"});
  return options;
}

// The starting field of every region ("East 01".."Mid 16") and one value a line with bare
// LF ends: a form the program reads but never writes, so that any save changes the bytes.
inline std::string field_results_lf() {
  const char* prefix[5] = {"", "East", "West", "South", "Mid"};
  std::string out;
  for (int r = 1; r <= 4; ++r)
    for (int s = 1; s <= 18; ++s)
      for (int c = 1; c <= 2; ++c) {
        if (s <= 8) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "%s %02d", prefix[r], (s - 1) * 2 + c);
          out += buf;
        }
        out += "\n";
      }
  return out;
}

// Players with the starting field and no picks yet, in the same LF form.
inline std::string players_lf(int count) {
  std::string out;
  const std::string field = field_results_lf();
  for (int i = 1; i <= count; ++i) {
    std::string name = "Player " + std::to_string(i);
    // Line 37 of a record (region 1, slot 18, column 2) holds the name again.
    std::string record = field;
    size_t at = 0;
    for (int line = 1; line < 36; ++line)
      at = record.find('\n', at) + 1;
    record.insert(at, name);
    out += name + "\n" + record;
  }
  return out;
}

// A fresh pool folder with the field and three players in the LF form.
inline std::filesystem::path stocked_pool(const std::string& name) {
  std::filesystem::path pool = fresh_pool(name);
  put_file(pool / "PIKRATMS.DAT", field_results_lf());
  put_file(pool / "PIKRAPLY.DAT", players_lf(3));
  return pool;
}

}  // namespace brackivo::e2e

namespace brackivo::e2e {

// The terminal as the program found it: main screen, cursor shown, no mouse reports.
inline std::string terminal_left_unrestored(const PtyProcess& p) {
  std::string why;
  if (p.alt_screen()) why += " alternate screen still on;";
  if (!p.cursor_visible()) why += " cursor hidden;";
  if (p.mouse_mode() != VTERM_PROP_MOUSE_NONE) why += " mouse reports still on;";
  return why;
}

// Whether a data file is one the program could have written whole: CR LF after every line
// and a line count its format allows. "" when it is, else why not.
inline std::string torn_data_file(const std::string& name, const std::string& bytes) {
  if (bytes.empty()) return name + " is empty";
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
    return name + " does not end with CR LF";
  size_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      if (i == 0 || bytes[i - 1] != '\r') return name + " has a bare LF";
      ++lines;
    }
  if (name == "PIKRATMS.DAT" && lines != 144) return name + " has " + std::to_string(lines);
  if (name == "PIKRAPLY.DAT" && lines % 145 != 0) return name + " has " + std::to_string(lines);
  return "";
}

}  // namespace brackivo::e2e
